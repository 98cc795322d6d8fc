#pragma once
// What the new-product screen checks before it writes anything.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace mercalis {

struct NewProductEntry {
  std::array<int64_t, 6> codes{};  // eCodigo, e50 ... e90
  QString nome, tipo, fabricante, unidade, filo;
  QString comissaoText;
  QString ncmText;
};

// Every failed test, in the screen's order; empty when the product may be saved.
QStringList newProductErrors(const NewProductEntry& entry);
// "ERROS: " + CR, then each error followed by CR.
QString newProductErrorsMessage(const QStringList& errors);

}  // namespace mercalis

/*
 * Builds a small in-memory product table from plain row structs, so a test can state its data as a
 * literal list. The fields are declared first, then the rows are appended by field position
 * between beginLoad and endLoad. The caller owns the returned dataset.
 */
#pragma once
// A small product table in memory for the grid tests.
#include <QString>
#include <memory>
#include <vector>

#include "platform/dataset/DataSet.h"

namespace mercalis::test {

struct ProductRow {
  int codigo;
  QString nome;
  double preco;
};

inline std::unique_ptr<DataSet> productTable(const std::vector<ProductRow>& rows) {
  auto ds = std::make_unique<DataSet>(QStringLiteral("CDS"));
  ds->addField(QStringLiteral("CODIGO"), FieldType::Integer).setDisplayLabel(QStringLiteral("Código"));
  ds->addField(QStringLiteral("NOME"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Nome"));
  ds->addField(QStringLiteral("PRECO"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00"));
  ds->beginLoad();
  for (const ProductRow& r : rows) {
    ds->fieldAt(0).appendInteger(r.codigo);
    ds->fieldAt(1).appendText(r.nome);
    ds->fieldAt(2).appendFloat(r.preco);
  }
  ds->endLoad();
  return ds;
}

// The codes ascend but the names do not: sorted by NOME the order becomes 20, 30, 10, so a sort
// visibly moves rows.
inline std::vector<ProductRow> threeProducts() {
  return {{10, QStringLiteral("PNEU"), 120.5}, {20, QStringLiteral("AMORTECEDOR"), 1999.9},
          {30, QStringLiteral("CORRENTE"), 45}};
}

}  // namespace mercalis::test

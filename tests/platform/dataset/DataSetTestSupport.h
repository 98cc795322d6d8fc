#pragma once
// Small product lists loaded the way the data layer loads them, and error capture.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"

namespace mercalis::test {

// The message of the Error that the action raises; empty when it raises none.
inline QString errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.message();
  }
  return {};
}

struct ProductRow {
  int codigo;
  std::optional<QString> nome;
  std::optional<double> preco;
  std::optional<QDate> chegada;
  QString obs;
};

inline void defineProductFields(DataSet& ds) {
  ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
  ds.addField(QStringLiteral("NOME"), FieldType::String, 30);
  ds.addField(QStringLiteral("PRECO"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00"));
  ds.addField(QStringLiteral("CHEGADA"), FieldType::Date);
  ds.addField(QStringLiteral("OBS"), FieldType::Memo);
}

inline void loadProducts(DataSet& ds, const std::vector<ProductRow>& rows) {
  ds.beginLoad();
  for (const ProductRow& r : rows) {
    ds.fieldAt(0).appendInteger(r.codigo);
    if (r.nome) ds.fieldAt(1).appendText(*r.nome);
    else ds.fieldAt(1).appendNull();
    if (r.preco) ds.fieldAt(2).appendFloat(*r.preco);
    else ds.fieldAt(2).appendNull();
    if (r.chegada) ds.fieldAt(3).appendDate(r.chegada->toJulianDay());
    else ds.fieldAt(3).appendNull();
    ds.fieldAt(4).appendText(r.obs);
  }
  ds.endLoad();
}

// Codes of the records in view order, to compare orderings at a glance.
inline std::vector<int> codesInView(const DataSet& ds) {
  std::vector<int> codes;
  for (int i = 0; i < ds.RecordCount(); ++i) codes.push_back(int(ds.fieldAt(0).integerAt(ds.rowAt(i))));
  return codes;
}

}  // namespace mercalis::test

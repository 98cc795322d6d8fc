// The comparison of the branches' rows: which families differ, in which fields, and which
// branches hold the odd value.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "platform/dataset/DataSet.h"
#include "screens/divergence/DivergenceCollector.h"
#include "screens/divergence/DivergenceSql.h"
#include "util/SharedProductFields.h"

namespace mercalis::test {
namespace {

// A product row as a branch holds it: the code, its reference, and the fields that are not the
// family's usual ones (the others take the usual values).
struct Row {
  qint64 code;
  qint64 reference;
  std::map<QString, QVariant> unusual = {};
};

void load(DataSet& rows, const std::vector<Row>& products) {
  rows.addField(QStringLiteral("CODIGO"), FieldType::Integer);
  for (const SharedProductField& f : sharedProductFields()) {
    const QString name = QString::fromLatin1(f.name);
    const bool number = name == QLatin1String("EMBALAGEM") || name == QLatin1String("CODIGO_REFERENCIA");
    rows.addField(name, number ? FieldType::Integer : FieldType::String, number ? 0 : 40);
  }
  rows.beginLoad();
  for (const Row& p : products) {
    rows.fieldAt(0).appendInteger(p.code);
    for (int i = 1; i < rows.fieldCount(); ++i) {
      Field& field = rows.fieldAt(i);
      const auto unusual = p.unusual.find(field.FieldName());
      const QVariant value = unusual != p.unusual.end() ? unusual->second
                             : field.FieldName() == QLatin1String("CODIGO_REFERENCIA") ? QVariant(p.reference)
                             : field.FieldName() == QLatin1String("EMBALAGEM")          ? QVariant(1)
                             : field.FieldName() == QLatin1String("NOME") ? QVariant(QStringLiteral("PRODUTO %1").arg(p.reference))
                                                                          : QVariant(QStringLiteral("X"));
      if (!value.isValid())
        field.appendNull();
      else if (field.DataType() == FieldType::Integer)
        field.appendInteger(value.toLongLong());
      else
        field.appendText(value.toString());
    }
  }
  rows.endLoad();
}

// "reference: fields | branches" per family found.
QStringList found(const std::vector<std::vector<Row>>& branches) {
  DivergenceCollector collector({"DORVAL", "FUNTÁ", "TERMIOLA", "LUMARES"});
  for (size_t b = 0; b < branches.size(); ++b) {
    DataSet rows;
    load(rows, branches[b]);
    collector.addBranch(int(b), rows);
  }
  QStringList lines;
  for (const DivergentFamily& f : collector.families())
    lines << QStringLiteral("%1 %2: %3 | %4").arg(f.reference).arg(f.name, f.fields.join(u','), f.branches.join(u','));
  return lines;
}

TEST(DivergenceCollector, FindsTheFamiliesWhoseSharedFieldsDifferAndTheOddBranches) {
  const std::vector<Row> same = {{100, 100}, {5000100, 100}, {200, 200}};
  struct Case {
    const char* what;
    std::vector<std::vector<Row>> branches;
    QStringList expected;
  };
  const Case cases[] = {
      {"every branch alike", {same, same, same}, {}},
      {"one branch's name differs", {same, {{100, 100, {{"NOME", "OUTRO"}}}, {5000100, 100}, {200, 200}}, same},
       {"100 PRODUTO 100: Nome | FUNTÁ"}},
      {"a promotional copy differs: its family is listed", {same, same, {{100, 100}, {5000100, 100, {{"EAN", "789"}}}, {200, 200}}},
       {"100 PRODUTO 100: EAN | TERMIOLA"}},
      {"a value emptied is a difference", {same, {{100, 100}, {5000100, 100}, {200, 200, {{"CEST", QVariant()}}}}, same},
       {"200 PRODUTO 200: CEST | FUNTÁ"}},
      {"the head office is the odd one", {{{100, 100, {{"EMBALAGEM", 12}}}, {5000100, 100}, {200, 200}}, same, same},
       {"100 PRODUTO 100: Embalagem | DORVAL"}},
      {"two fields in two branches",
       {same, {{100, 100, {{"COR", "AZ"}}}, {200, 200}}, {{100, 100, {{"FILO", "B"}}}, {200, 200}}, same},
       {"100 PRODUTO 100: Cor,Filo | FUNTÁ,TERMIOLA"}},
      {"a copy moved to another family", {same, {{100, 100}, {5000100, 200, {{"NOME", "PRODUTO 100"}}}, {200, 200}}},
       {"100 PRODUTO 100: Código de Referência | FUNTÁ"}},
      {"a product only some branches hold differs from nothing", {same, {{100, 100}, {200, 200}}, {{300, 300}}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.branches), c.expected) << c.what;
}

TEST(DivergenceSql, ReadsTheSameColumnsAsTheComparisonAndNamesFamiliesAsNumbers) {
  EXPECT_EQ(divergenceScanSql(),
            "select CODIGO, NOME, TIPO, COR, CLASSE, FILO, FABRICANTE, UNIDADE, EAN, NCM, CEST, EMBALAGEM, "
            "CODIGO_REFERENCIA from PRODUTOS");
  EXPECT_TRUE(divergenceFamiliesSql({100, 5000200}).endsWith("where CODIGO_REFERENCIA in (100, 5000200)"));
}

}  // namespace
}  // namespace mercalis::test

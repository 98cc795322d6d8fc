/*
 * Runs Locate over five fixed product rows and checks both its result and where the cursor ends.
 * The fixture reloads the rows before each test. One test walks a table of search values against
 * text, integer, float and date fields, and the other searches a view sorted by an index. Records
 * are recognised by CODIGO, so the checks hold whatever the order of the view.
 */
#include <gtest/gtest.h>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

class DataSetLocate : public ::testing::Test {
 protected:
  // Rows 20 and 30 start with the same word in different letter case, row 50 has no name or price,
  // and row 10 alone has an arrival date.
  void SetUp() override {
    defineProductFields(ds);
    loadProducts(ds, {{10, QStringLiteral("PARAFUSO"), 12.5, QDate(2024, 3, 7), {}},
                      {20, QStringLiteral("PNEU ARO 26"), 99.9, {}, {}},
                      {30, QStringLiteral("pneu aro 29"), -3, {}, {}},
                      {40, QStringLiteral("Óleo 2T"), 0, {}, {}},
                      {50, std::nullopt, std::nullopt, {}, {}}});
  }
  DataSet ds;
};

struct LocateCase {
  const char* field;
  QVariant value;
  bool partialKey;
  bool caseInsensitive;
  int expectedCodigo;  // 0: not found
};

TEST_F(DataSetLocate, FindsTheFirstMatchingRecord) {
  const LocateCase cases[] = {
      {"NOME", QStringLiteral("PNEU"), true, false, 20},
      {"NOME", QStringLiteral("pneu"), true, false, 30},  // letter case counts
      {"NOME", QStringLiteral("pneu"), true, true, 20},
      {"NOME", QStringLiteral("óleo"), true, true, 40},   // accented capitals fold too
      {"NOME", QStringLiteral("PNEU"), false, false, 0},  // a whole value must match
      {"NOME", QStringLiteral("PNEU ARO 26"), false, false, 20},
      {"NOME", QString::fromUtf8("\u2603"), true, false, 0},  // no stored text can hold it
      {"NOME", QStringLiteral(""), true, false, 10},
      {"NOME", QVariant(), false, false, 50},  // null finds a null
      {"CODIGO", QStringLiteral(" 30 "), true, false, 30},  // typed text, converted
      {"CODIGO", QStringLiteral("3"), true, false, 0},      // numbers are never prefixes
      {"CODIGO", QStringLiteral("abc"), false, false, 0},
      {"CODIGO", 40, false, false, 40},
      {"CODIGO", 40.0, false, false, 40},
      {"CODIGO", 40.5, false, false, 0},
      {"PRECO", QStringLiteral("12,5"), false, false, 10},
      {"PRECO", QStringLiteral("-3"), false, false, 30},
      {"PRECO", 99.9, false, false, 20},
      {"CHEGADA", QStringLiteral("07/03/2024"), false, false, 10},
      {"CHEGADA", QDate(2024, 3, 7), false, false, 10},
      {"CHEGADA", QStringLiteral("31/02/2024"), false, false, 0},
  };
  for (const LocateCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 = %2").arg(QLatin1String(c.field), c.value.toString()).toStdString());
    // Starting on CODIGO 30 shows that the search begins at the first record: "pneu" without case
    // must give 20, which lies before the cursor. It also fixes the record a failed search has to
    // keep.
    ds.setRecNo(3);
    bool found = ds.Locate(QLatin1String(c.field), c.value, c.partialKey, c.caseInsensitive);
    EXPECT_EQ(found, c.expectedCodigo != 0);
    // Not found keeps the current record.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).AsInteger(), found ? c.expectedCodigo : 30);
  }
}

TEST_F(DataSetLocate, SearchesInViewOrderFromTheFirstRecord) {
  ds.addIndex(QStringLiteral("IDX_NOME"), QStringLiteral("NOME"), true);
  ds.setIndexName(QStringLiteral("IDX_NOME"));
  // The cursor goes to the far end first, so ending on record 1 proves that the search did not
  // start from it.
  ds.Last();
  ASSERT_TRUE(ds.Locate(QStringLiteral("NOME"), QStringLiteral("p"), true, true));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 30);  // "pneu aro 29" sorts first descending
  EXPECT_EQ(ds.RecNo(), 1);
  // An unknown field name is an error, not a search that finds nothing.
  EXPECT_THROW(ds.Locate(QStringLiteral("NADA"), 1), Error);
}

}  // namespace
}  // namespace mercalis::test

/*
 * Checks which records a dataset shows and in what order, by comparing the list of codes in view
 * after each change. The index sets the order and the filter decides which rows appear; both work
 * over rows that keep their loaded positions, so removing them brings the load order back. Indexes
 * are given directly by field names or by the name of a defined index, and a refused one must
 * leave no half-applied order.
 */
#include <gtest/gtest.h>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

// The rows hold the awkward cases for sorting: a null name and price, accents and mixed case,
// negative and very large prices, and codes 1 and 8 alike in both name and price. The calculated
// field has no handler; it is there to be refused as an index.
class DataSetIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    defineProductFields(ds);
    ds.addField(QStringLiteral("Preco_Site"), FieldType::Float, 0, FieldKind::Calculated);
    loadProducts(ds, {{1, QStringLiteral("banana"), 2, {}, {}},
                      {2, QStringLiteral("Zebra"), -1.5, {}, {}},
                      {3, QStringLiteral("Ábaco"), 0, {}, {}},
                      {4, std::nullopt, std::nullopt, {}, {}},
                      {5, QStringLiteral("ação"), 2, {}, {}},
                      {6, QStringLiteral("abacate"), 1e9, {}, {}},
                      {7, QStringLiteral("ACAO"), -1e9, {}, {}},
                      {8, QStringLiteral("banana"), 2, {}, {}}});
  }
  int currentCodigo() const { return ds.FieldByName(QStringLiteral("CODIGO")).AsInteger(); }
  DataSet ds;
};

TEST_F(DataSetIndex, OrdersTextIgnoringCaseAndAccentsNullsFirstStable) {
  ds.setRecNo(2);
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  // The null name leads, and "abacate" precedes "Ábaco" because the accent does not outweigh the
  // later letters. "ACAO" and "ação" are no full tie: 7 comes before 5 although loaded after it,
  // and the descending index below swaps them, while codes 1 and 8 keep their order both ways.
  EXPECT_EQ(codesInView(ds), (std::vector<int>{4, 6, 3, 7, 5, 1, 8, 2}));
  EXPECT_EQ(currentCodigo(), 2);  // the current record stays current
  EXPECT_EQ(ds.RecNo(), 8);

  ds.addIndex(QStringLiteral("IDX_NOME"), QStringLiteral("NOME"), true);
  ds.setIndexName(QStringLiteral("IDX_NOME"));
  EXPECT_EQ(ds.IndexFieldNames(), QString());
  EXPECT_EQ(codesInView(ds), (std::vector<int>{2, 1, 8, 5, 7, 3, 6, 4}));  // equal names keep load order

  ds.setIndexName(QString());
  EXPECT_EQ(codesInView(ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DataSetIndex, OrdersNumbersAndSeveralFields) {
  ds.setIndexFieldNames(QStringLiteral("PRECO"));
  EXPECT_EQ(codesInView(ds), (std::vector<int>{4, 7, 2, 3, 1, 5, 8, 6}));
  // Codes 1, 5 and 8 all cost 2; the second field settles that tie and moves 5, "ação", ahead of
  // the two bananas.
  ds.setIndexFieldNames(QStringLiteral("PRECO;NOME"));
  EXPECT_EQ(codesInView(ds), (std::vector<int>{4, 7, 2, 3, 5, 1, 8, 6}));
  ds.setIndexFieldNames(QString());
  EXPECT_EQ(codesInView(ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DataSetIndex, RefusesFieldsThatCannotBeOrdered) {
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  EXPECT_EQ(errorOf([&] { ds.setIndexFieldNames(QStringLiteral("OBS")); }),
            QStringLiteral("Field 'OBS' is a memo field and cannot be indexed"));
  EXPECT_EQ(ds.IndexFieldNames(), QStringLiteral("NOME"));  // a refused index changes nothing
  EXPECT_EQ(codesInView(ds).front(), 4);

  // Sorting by a title click: the old index is dropped first, so a refusal leaves load order.
  ds.setIndexName(QString());
  ds.setIndexFieldNames(QString());
  // The old definitions go before the new one is added, and no index is active by then, so nothing
  // remains to fall back on but load order.
  ds.IndexDefs().clear();
  ds.addIndex(QStringLiteral("IDX_Preco_Site"), QStringLiteral("Preco_Site"));
  EXPECT_EQ(errorOf([&] { ds.setIndexName(QStringLiteral("IDX_Preco_Site")); }),
            QStringLiteral("Field 'Preco_Site' is a calculated field and cannot be indexed"));
  EXPECT_EQ(ds.IndexName(), QString());
  EXPECT_EQ(codesInView(ds), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(errorOf([&] { ds.setIndexName(QStringLiteral("IDX_X")); }), QStringLiteral("Index 'IDX_X' not found"));
}

TEST_F(DataSetIndex, IndexSetWhileClosedAppliesOnOpen) {
  ds.Close();
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  // The fields are checked even while closed. The refusal leaves the NOME index waiting, which is
  // why "a" comes first after the load.
  EXPECT_THROW(ds.setIndexFieldNames(QStringLiteral("OBS")), Error);
  loadProducts(ds, {{1, QStringLiteral("b"), 0, {}, {}}, {2, QStringLiteral("a"), 0, {}, {}}});
  EXPECT_EQ(codesInView(ds), (std::vector<int>{2, 1}));
  // Opening puts the cursor on the first record of the view, not on the first row loaded.
  EXPECT_EQ(currentCodigo(), 2);
}

TEST_F(DataSetIndex, FilterHidesRowsAndFollowsTheIndex) {
  Field& preco = ds.FieldByName(QStringLiteral("PRECO"));
  // Null needs its own test here. Codes 2 and 7 fall to their negative prices and 4 to its null;
  // code 3 stays, since zero is allowed.
  ds.setFilter([&preco](const DataSet&, int row) { return !preco.isNullAt(row) && preco.floatAt(row) >= 0; });
  EXPECT_EQ(ds.RecordCount(), 8);  // not filtered until switched on
  ds.setFiltered(true);
  EXPECT_TRUE(ds.Filtered());
  EXPECT_EQ(codesInView(ds), (std::vector<int>{1, 3, 5, 6, 8}));
  EXPECT_EQ(ds.RecNo(), 1);
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  EXPECT_EQ(codesInView(ds), (std::vector<int>{6, 3, 5, 1, 8}));
  EXPECT_FALSE(ds.Locate(QStringLiteral("CODIGO"), 2));  // hidden rows are not found

  // Replacing the filter while it is switched on takes effect at once: code 3, priced 0, leaves,
  // and the order by name holds.
  ds.setFilter([&preco](const DataSet&, int row) { return preco.floatAt(row) > 1; });
  EXPECT_EQ(codesInView(ds), (std::vector<int>{6, 5, 1, 8}));
  ds.setFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 8);
}

}  // namespace
}  // namespace mercalis::test

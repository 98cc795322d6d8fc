/*
 * Checks the cursor of a DataSet while it is empty, filled and closed, along with field lookup and
 * the exact error texts. RecNo counts from 1 and is 0 without records, while currentRow counts
 * from 0 and is then -1. A Field follows the cursor, so one reference reads whichever record is
 * current.
 */
#include <gtest/gtest.h>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

TEST(DataSetNavigation, EmptyDataSetIsAtBothEnds) {
  DataSet ds;
  defineProductFields(ds);
  ds.CreateDataSet();
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_EQ(ds.currentRow(), -1);
  // The moves run one after another on the same dataset, so none of them may clear a flag or throw
  // when there is no record.
  for (auto move : {&DataSet::First, &DataSet::Next, &DataSet::Last, &DataSet::Prior}) {
    (ds.*move)();
    EXPECT_TRUE(ds.Eof());
    EXPECT_TRUE(ds.Bof());
  }
  // Without a current record a field reads as null, and as 0 when asked for an integer.
  EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOME")).IsNull());
  EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 0);
}

TEST(DataSetNavigation, WalksWithDelphiEofAndBof) {
  DataSet ds;
  defineProductFields(ds);
  loadProducts(ds, {{1, QStringLiteral("A"), 1, {}, {}}, {2, QStringLiteral("B"), 2, {}, {}}, {3, QStringLiteral("C"), 3, {}, {}}});
  Field& codigo = ds.FieldByName(QStringLiteral("codigo"));  // names are found whatever their case

  EXPECT_EQ(ds.RecNo(), 1);  // loading ends on the first record
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());

  std::vector<int> seen;
  for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(codigo.AsInteger());
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ds.RecNo(), 3);  // Next on the last record sets Eof and stays

  // Eof was set while the cursor stayed on record 3, so a single Prior clears it and lands on
  // record 2.
  ds.Prior();
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(codigo.AsInteger(), 2);
  ds.Prior();
  // There is no record before the first: the cursor stays on 1 and Bof is set.
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(codigo.AsInteger(), 1);

  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(codigo.AsInteger(), 3);

  // A direct jump must also clear the Eof that Last has just set.
  ds.setRecNo(2);
  EXPECT_FALSE(ds.Eof());
  EXPECT_FALSE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).AsString(), QStringLiteral("B"));
  EXPECT_EQ(ds.currentRow(), 1);
}

TEST(DataSetNavigation, FieldLookupAndClosedDataSetErrors) {
  DataSet ds(QStringLiteral("Qry_Produtos"));
  defineProductFields(ds);
  EXPECT_EQ(ds.FindField(QStringLiteral("XYZ")), nullptr);
  EXPECT_EQ(ds.FindField(QStringLiteral("preco")), &ds.fieldAt(2));
  EXPECT_EQ(errorOf([&] { ds.FieldByName(QStringLiteral("XYZ")); }), QStringLiteral("Qry_Produtos: Field 'XYZ' not found"));
  DataSet unnamed;
  EXPECT_EQ(errorOf([&] { unnamed.FieldByName(QStringLiteral("XYZ")); }), QStringLiteral("Field 'XYZ' not found"));

  // A closed dataset still answers questions about its size and ends, but moving its cursor
  // throws.
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(errorOf([&] { ds.First(); }), QStringLiteral("Cannot perform this operation on a closed dataset"));
  EXPECT_EQ(errorOf([&] { ds.addField(QStringLiteral("NOME"), FieldType::String, 10); }),
            QStringLiteral("Duplicate field name 'NOME'"));

  ds.CreateDataSet();
  EXPECT_EQ(errorOf([&] { ds.addField(QStringLiteral("X"), FieldType::Integer); }),
            QStringLiteral("Cannot perform this operation on an open dataset"));
  ds.Close();
  EXPECT_FALSE(ds.Active());
  ds.clearFields();
  EXPECT_EQ(ds.fieldCount(), 0);
}

}  // namespace
}  // namespace mercalis::test

/*
 * Drives a dataset through its editing cycle and checks the values, the state, the cursor and the
 * view after each step. Changes begin with Edit or Append, go into the current record through its
 * fields, and end with Post or Cancel; Delete acts directly from browsing. Posting also
 * recalculates fields, puts the record in its place in the index and tests it against the filter.
 * The last test follows the notifications that these steps send to observers.
 */
#include <gtest/gtest.h>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

// Each test starts on the first of three records, in browse state. The first alone has a date and
// a memo text, so moved or leftover nulls are easy to see; names and prices both rise with the
// code.
class DataSetEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    defineProductFields(ds);
    loadProducts(ds, {{1, QStringLiteral("banana"), 2, QDate(2024, 1, 1), QStringLiteral("obs")},
                      {2, QStringLiteral("caju"), 3, {}, {}},
                      {3, QStringLiteral("damasco"), 4, {}, {}}});
  }
  Field& f(const char* name) { return ds.FieldByName(QLatin1String(name)); }
  DataSet ds{QStringLiteral("CDS")};
};

TEST_F(DataSetEdit, ReadOnlyAndBrowseStateRefuseChanges) {
  ds.setReadOnly(true);
  // The three members share one signature, so they can be called through a pointer. All must
  // refuse before changing anything, which the record count and name below confirm.
  for (auto change : {&DataSet::Edit, &DataSet::Append, &DataSet::Delete})
    EXPECT_EQ(errorOf([&] { (ds.*change)(); }), QStringLiteral("Cannot modify a read-only dataset."));
  ds.setReadOnly(false);
  // With read-only lifted, the state still guards the data: a field can be written, and a record
  // posted, only after Edit or Append.
  EXPECT_EQ(errorOf([&] { f("NOME").setAsString(QStringLiteral("x")); }), QStringLiteral("Dataset not in edit or insert mode"));
  EXPECT_EQ(errorOf([&] { ds.Post(); }), QStringLiteral("Dataset not in edit or insert mode"));
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(f("NOME").AsString(), QStringLiteral("banana"));
}

TEST_F(DataSetEdit, EditPostAndCancel) {
  ds.Edit();
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  f("NOME").setAsString(QStringLiteral("BANANA NANICA"));
  // Text is read in Brazilian notation, with a dot for thousands and a comma for decimals, giving
  // 1234.5.
  f("PRECO").setAsString(QStringLiteral("1.234,5"));
  f("CHEGADA").Clear();
  EXPECT_EQ(f("NOME").AsString(), QStringLiteral("BANANA NANICA"));  // the record shows the edit at once
  ds.Post();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(f("PRECO").AsFloat(), 1234.5);
  EXPECT_TRUE(f("CHEGADA").IsNull());

  // Three kinds of undo at once: a changed text, a value cleared to null, and a null given a date.
  // Cancel has to restore the null marks as well as the values, and return to the posted name, not
  // the loaded one.
  ds.Edit();
  f("NOME").setAsString(QStringLiteral("outra"));
  f("OBS").Clear();
  f("CHEGADA").setAsDate(QDate(2020, 5, 6));
  ds.Cancel();
  EXPECT_EQ(f("NOME").AsString(), QStringLiteral("BANANA NANICA"));
  EXPECT_EQ(f("OBS").AsString(), QStringLiteral("obs"));
  EXPECT_TRUE(f("CHEGADA").IsNull());

  ds.Edit();
  // A refused value raises but does not end the edit, so the assignment further down still works
  // without another Edit.
  EXPECT_EQ(errorOf([&] { f("CODIGO").setAsString(QStringLiteral("abc")); }),
            QStringLiteral("'abc' is not a valid integer value for field 'CODIGO'"));
  // The snowman has no place in Windows-1252. The test asks for some error and leaves its wording
  // open.
  EXPECT_EQ(errorOf([&] { f("NOME").setAsString(QString::fromUtf8("\u2603")); }).isEmpty(), false);
  f("NOME").setAsString(QStringLiteral("movida"));
  ds.Next();  // moving on posts the edit
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(f("NOME").stringAt(0), QStringLiteral("movida"));
}

TEST_F(DataSetEdit, AppendAndDelete) {
  // The new record counts at once, before it is posted, so Cancel has to take it out again and
  // return the cursor to the record it left.
  ds.Append();
  EXPECT_EQ(ds.State(), DataSetState::Insert);
  EXPECT_EQ(ds.RecordCount(), 4);
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(f("CODIGO").AsInteger(), 1);  // back where the cursor was

  ds.Append();
  f("CODIGO").setAsInteger(4);
  f("NOME").setValue(QStringLiteral("ameixa"));
  ds.Post();
  EXPECT_EQ(codesInView(ds), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ds.RecNo(), 4);
  // A field left unassigned in an appended record is null, not zero.
  EXPECT_TRUE(f("PRECO").IsNull());

  ds.setRecNo(2);
  ds.Delete();
  EXPECT_EQ(codesInView(ds), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(f("CODIGO").AsInteger(), 3);  // the next record becomes current
  // Deleting the last record leaves no next one, so the cursor falls back to code 3 and Eof is
  // true. The two deletes after it remove codes 3 and 1 and empty the dataset.
  ds.Last();
  ds.Delete();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(f("CODIGO").AsInteger(), 3);
  ds.Delete();
  ds.Delete();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_TRUE(ds.Eof() && ds.Bof());
  EXPECT_EQ(errorOf([&] { ds.Delete(); }), QStringLiteral("Cannot perform this operation on an empty dataset"));
}

TEST_F(DataSetEdit, RowsLoadedAfterADeleteKeepTheirValues) {
  ds.Delete();  // the last row's null date moves down one place
  // Loading without closing first adds to the rows present. The null dates of codes 2 and 3 have
  // moved from rows 1 and 2 to 0 and 1; a null mark left behind on row 2 would hide the date
  // loaded there.
  loadProducts(ds, {{4, QStringLiteral("figo"), 5, QDate(2024, 2, 2), {}}});
  EXPECT_EQ(codesInView(ds), (std::vector<int>{2, 3, 4}));
  ds.Last();
  EXPECT_EQ(f("CHEGADA").AsDate(), QDate(2024, 2, 2));
}

TEST_F(DataSetEdit, PostedRecordsFollowTheIndexAndFilter) {
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  // By name the last record is "damasco", code 3. Renamed "abacate" it sorts first, giving 3, 1,
  // 2.
  ds.Last();
  ds.Edit();
  f("NOME").setAsString(QStringLiteral("abacate"));
  ds.Post();
  EXPECT_EQ(codesInView(ds), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(ds.RecNo(), 1);  // the cursor moved with the record
  EXPECT_EQ(f("CODIGO").AsInteger(), 3);

  ds.Append();
  f("CODIGO").setAsInteger(9);
  // Sorts between "abacate" and "banana", so the new record lands second in the view instead of
  // staying at the end where it was appended.
  f("NOME").setAsString(QStringLiteral("bacuri"));
  ds.Post();
  EXPECT_EQ(codesInView(ds), (std::vector<int>{3, 9, 1, 2}));
  ds.setRecNo(3);
  ds.Delete();
  EXPECT_EQ(codesInView(ds), (std::vector<int>{3, 9, 2}));
  EXPECT_EQ(f("NOME").AsString(), QStringLiteral("caju"));

  Field& preco = f("PRECO");
  // All three pass at first: the prices are 4 and 3, and code 9 has none, which floatAt must give
  // as something below 10.
  ds.setFilter([&preco](const DataSet&, int row) { return preco.floatAt(row) < 10; });
  ds.setFiltered(true);
  EXPECT_EQ(codesInView(ds), (std::vector<int>{3, 9, 2}));
  // The edit falls on code 3, the first in the view; its new price of 50 fails the filter on
  // posting.
  ds.Edit();
  preco.setAsFloat(50);
  ds.Post();
  EXPECT_EQ(codesInView(ds), (std::vector<int>{9, 2}));  // a record that no longer passes leaves the view
}

TEST_F(DataSetEdit, CalculatedFieldsAreFilledByTheHandler) {
  // The field is added while the dataset is closed, and the rows are then loaded afresh with the
  // column in place.
  ds.Close();
  Field& dobro = ds.addField(QStringLiteral("DOBRO"), FieldType::Float, 0, FieldKind::Calculated);
  Field& preco = f("PRECO");
  // Writes nothing when the price is null, so the result must start out null for each record: the
  // second row has to stay null and not take over the 4 of the first.
  ds.setOnCalcFields([&](DataSet&) {
    if (!preco.IsNull()) dobro.setAsFloat(preco.AsFloat() * 2);
  });
  ds.setReadOnly(true);  // calculating needs no editing rights
  loadProducts(ds, {{1, QStringLiteral("a"), 2, {}, {}}, {2, QStringLiteral("b"), std::nullopt, {}, {}}});
  EXPECT_EQ(dobro.floatAt(0), 4);
  EXPECT_TRUE(dobro.isNullAt(1));
  // Two guards answer in turn. While browsing, the state is what refuses the write; once in edit,
  // the field is refused for being calculated. Inside the handler the same call is allowed.
  EXPECT_EQ(errorOf([&] { dobro.setAsFloat(1); }), QStringLiteral("Dataset not in edit or insert mode"));

  ds.setReadOnly(false);
  ds.Edit();
  EXPECT_EQ(errorOf([&] { dobro.setAsFloat(1); }), QStringLiteral("Field 'DOBRO' cannot be modified"));
  // Posting runs the handler again, so the result follows the new price: 10 * 2 = 20.
  preco.setAsFloat(10);
  ds.Post();
  EXPECT_EQ(dobro.AsFloat(), 20);

  // Assigning a handler to an open dataset recalculates it; a data field cannot be set there.
  EXPECT_EQ(errorOf([&] { ds.setOnCalcFields([&](DataSet&) { preco.setAsFloat(0); }); }),
            QStringLiteral("Field 'PRECO' cannot be modified"));
}

// Keeps the notifications in order of arrival. The hook runs after the event is stored, so a test
// can change the list of observers in the middle of a notification.
struct Recorder : DataSetObserver {
  std::vector<QString> events;
  std::function<void()> onChanged;
  void dataSetChanged() override {
    events.push_back(QStringLiteral("changed"));
    if (onChanged) onChanged();
  }
  void recordChanged(int row) override { events.push_back(QStringLiteral("record %1").arg(row)); }
  void scrolled() override { events.push_back(QStringLiteral("scrolled")); }
};

TEST_F(DataSetEdit, ObserversHearEveryChangeUntilRemoved) {
  Recorder grid, detail;
  ds.addObserver(&grid);
  ds.addObserver(&detail);
  ds.Next();
  ds.Next();
  ds.Next();  // at the end: no move
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  // The edit, the assignment and the post together give one "record 2" event, while appending,
  // cancelling and deleting give a "changed" apiece, as rows come and go.
  ds.Edit();
  f("PRECO").setAsFloat(9);
  ds.Post();
  ds.Append();
  ds.Cancel();
  ds.Delete();
  ds.Locate(QStringLiteral("CODIGO"), 1);
  EXPECT_EQ(grid.events, (std::vector<QString>{QStringLiteral("scrolled"), QStringLiteral("scrolled"), QStringLiteral("changed"),
                                               QStringLiteral("record 2"), QStringLiteral("changed"), QStringLiteral("changed"),
                                               QStringLiteral("changed"), QStringLiteral("scrolled")}));
  EXPECT_EQ(detail.events, grid.events);

  // An observer removed by another during a notification is not called any more.
  grid.events.clear();
  detail.events.clear();
  // The grid was added first and is told first, so the detail is removed while it is still waiting
  // for its turn.
  grid.onChanged = [&] { ds.removeObserver(&detail); };
  ds.Close();
  EXPECT_EQ(grid.events, (std::vector<QString>{QStringLiteral("changed")}));
  EXPECT_TRUE(detail.events.empty());
  ds.removeObserver(&grid);
  // The count stays at the one event from closing, although this load opens the dataset again.
  loadProducts(ds, {});
  EXPECT_EQ(grid.events.size(), 1u);
}

}  // namespace
}  // namespace mercalis::test

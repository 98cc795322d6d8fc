// A load that goes on after the dataset opened: the rows come with the events, whatever needs
// every row takes the rest first, and a failing source leaves the whole rows read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "DataSetTestSupport.h"
#include "platform/dataset/RowFeed.h"

namespace mercalis::test {
namespace {

// Rows 1..total, `perCall` of them each time it is asked; with failAt, the row of that code
// comes cut short (its CODIGO only) and the source raises.
class CountingFeed : public RowFeed {
 public:
  CountingFeed(DataSet& into, int next, int total, int perCall, int failAt, bool* gone)
      : into_(into), next_(next), total_(total), perCall_(perCall), failAt_(failAt), gone_(gone) {}
  ~CountingFeed() override {
    if (gone_) *gone_ = true;
  }
  bool appendRows(std::chrono::milliseconds) override {
    for (int i = 0; i < perCall_ && next_ <= total_; ++i, ++next_) {
      if (next_ == failAt_) {
        into_.fieldAt(0).appendInteger(next_);
        throw Error(QStringLiteral("A conexão caiu."));
      }
      appendProduct(into_, next_);
    }
    return next_ <= total_;
  }
  static void appendProduct(DataSet& into, int code) {
    into.fieldAt(0).appendInteger(code);
    into.fieldAt(1).appendText(QStringLiteral("PRODUTO %1").arg(100000 - code));
    into.fieldAt(2).appendFloat(code / 10.0);
    into.fieldAt(3).appendNull();
    into.fieldAt(4).appendText(QString());
  }

 private:
  DataSet& into_;
  int next_, total_, perCall_, failAt_;
  bool* gone_;
};

struct Heard : DataSetObserver {
  std::vector<std::pair<int, int>> appended;
  int changed = 0, ended = 0;
  void dataSetChanged() override { ++changed; }
  void rowsAppended(int first, int count) override { appended.emplace_back(first, count); }
  void loadEnded() override { ++ended; }
};

class DataSetRowFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    defineProductFields(ds);
    ds.addObserver(&heard);
    ds.setLoadFailureHandler([this](const QString& message, int rows) {
      failures.push_back(message);
      failedAt = rows;
    });
  }
  void TearDown() override { ds.removeObserver(&heard); }
  // Opens on the first `first` rows of `total`; the feed brings `perCall` rows a slice.
  void open(int first, int total, int perCall = 50, int failAt = 0) {
    ds.beginLoad();
    for (int code = 1; code <= first; ++code) CountingFeed::appendProduct(ds, code);
    ds.setRowFeed(std::make_unique<CountingFeed>(ds, first + 1, total, perCall, failAt, &feedGone));
    ds.endLoad();
  }
  void runEvents(int msecs = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (ds.loadingRows() && waited.elapsed() < msecs) QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // what waits for the work under way
  }
  DataSet ds;
  Heard heard;
  std::vector<QString> failures;
  int failedAt = -1;
  bool feedGone = false;
};

TEST_F(DataSetRowFeed, OpensOnTheFirstRowsAndTakesTheRestWithTheEvents) {
  open(10, 1000);
  EXPECT_TRUE(ds.Active());
  EXPECT_TRUE(ds.loadingRows());
  EXPECT_EQ(ds.RecordCount(), 10);
  EXPECT_EQ(ds.RecNo(), 1);
  runEvents();
  EXPECT_FALSE(ds.loadingRows());
  ASSERT_EQ(ds.RecordCount(), 1000);
  EXPECT_TRUE(feedGone) << "the source ends with its last row";
  std::vector<int> expected(1000);
  for (int i = 0; i < 1000; ++i) expected[size_t(i)] = i + 1;
  EXPECT_EQ(codesInView(ds), expected);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).stringAt(999), QStringLiteral("PRODUTO 99000"));
  // The observers heard of every appended record once, in order, and of the end once.
  int told = 10;
  for (const auto& [first, count] : heard.appended) {
    EXPECT_EQ(first, told);
    told += count;
  }
  EXPECT_EQ(told, 1000);
  EXPECT_EQ(heard.ended, 1);
  EXPECT_TRUE(failures.empty());
}

TEST_F(DataSetRowFeed, WhatNeedsEveryRowTakesTheRestFirst) {
  struct Case {
    const char* what;
    std::function<void(DataSet&)> act;
    std::function<void(DataSet&)> check;
  };
  const std::vector<Case> cases = {
      {"an index", [](DataSet& d) { d.setIndexFieldNames(QStringLiteral("NOME")); },
       [](DataSet& d) { EXPECT_EQ(d.FieldByName(QStringLiteral("CODIGO")).integerAt(d.rowAt(0)), 5000); }},
      {"a filter",
       [](DataSet& d) {
         d.setFilter([](const DataSet& s, int row) { return s.fieldAt(0).integerAt(row) % 1000 == 0; });
         d.setFiltered(true);
       },
       [](DataSet& d) { EXPECT_EQ(d.RecordCount(), 5); }},
      {"a Locate beyond the rows read",
       [](DataSet& d) { EXPECT_TRUE(d.Locate(QStringLiteral("CODIGO"), 4321)); },
       [](DataSet& d) { EXPECT_EQ(d.RecNo(), 4321); }},
      {"an insert",
       [](DataSet& d) {
         d.Append();
         d.FieldByName(QStringLiteral("CODIGO")).setAsInteger(9999);
         d.Post();
       },
       [](DataSet& d) { EXPECT_EQ(d.FieldByName(QStringLiteral("CODIGO")).integerAt(d.rowAt(5000)), 9999); }},
      {"a packet", [](DataSet& d) { EXPECT_TRUE(d.saveToXml().contains("CODIGO=\"5000\"")); }, {}},
      {"loadAllRows", [](DataSet& d) { EXPECT_TRUE(d.loadAllRows()); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ds.Close();
    ds.setFiltered(false);
    ds.setIndexFieldNames({});
    ds.setReadOnly(false);
    open(20, 5000);
    c.act(ds);
    EXPECT_FALSE(ds.loadingRows());
    if (c.check) c.check(ds);
  }
}

TEST_F(DataSetRowFeed, ALocateThatTheRowsReadAnswerTakesNothingMore) {
  open(100, 5000, 10);
  ASSERT_TRUE(ds.Locate(QStringLiteral("CODIGO"), 42));
  EXPECT_EQ(ds.RecNo(), 42);
  EXPECT_TRUE(ds.loadingRows());
  EXPECT_EQ(ds.RecordCount(), 100);
}

TEST_F(DataSetRowFeed, AnIndexSetBeforeTheLoadOpensOnEveryRowInItsOrder) {
  ds.setIndexFieldNames(QStringLiteral("NOME"));  // PRODUTO 99000 .. 99999: the last code first
  open(10, 1000);
  EXPECT_FALSE(ds.loadingRows());
  ASSERT_EQ(ds.RecordCount(), 1000);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).AsInteger(), 1000);
  EXPECT_EQ(heard.ended, 1);
}

TEST_F(DataSetRowFeed, AFailingSourceKeepsTheWholeRowsReadAndSaysHowMany) {
  open(10, 1000, 50, 777);
  runEvents();
  EXPECT_FALSE(ds.loadingRows());
  EXPECT_EQ(ds.RecordCount(), 776) << "the row cut short is not kept";
  EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).stringAt(775), QStringLiteral("PRODUTO 99224"));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], QStringLiteral("A conexão caiu."));
  EXPECT_EQ(failedAt, 776);
  EXPECT_EQ(heard.ended, 1);
  // The rows stay usable: a sort takes them as they are.
  ds.setIndexFieldNames(QStringLiteral("NOME"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("CODIGO")).integerAt(ds.rowAt(0)), 776);
}

TEST_F(DataSetRowFeed, AFailureWhileEverythingIsWaitedForIsToldAfterTheWait) {
  open(10, 1000, 50, 300);
  EXPECT_FALSE(ds.loadAllRows());
  EXPECT_EQ(ds.RecordCount(), 299);
  EXPECT_TRUE(failures.empty()) << "not from inside the wait";
  QCoreApplication::processEvents();
  EXPECT_EQ(failures.size(), 1u);
}

TEST_F(DataSetRowFeed, StoppingKeepsTheRowsClosingLetsTheSourceGo) {
  open(10, 100000, 10);
  QCoreApplication::processEvents();
  ds.stopLoading();
  const int rows = ds.RecordCount();
  EXPECT_FALSE(ds.loadingRows());
  EXPECT_TRUE(feedGone);
  EXPECT_EQ(heard.ended, 1);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ds.RecordCount(), rows);

  std::vector<std::shared_ptr<void>> letGo;
  ds.setLetGoHandler([&](std::shared_ptr<void> source) { letGo.push_back(std::move(source)); });
  feedGone = false;
  open(10, 100000, 10);
  ds.Close();
  EXPECT_FALSE(ds.loadingRows());
  ASSERT_EQ(letGo.size(), 1u) << "the source goes to whom the dataset hands it";
  EXPECT_FALSE(feedGone);
  letGo.clear();
  EXPECT_TRUE(feedGone);
  EXPECT_EQ(heard.ended, 1) << "a closed load is not told as ended";
}

TEST_F(DataSetRowFeed, ARowReadCanBeEditedWhileTheRestComes) {
  ds.setReadOnly(false);
  open(10, 3000, 20);
  ds.setRecNo(5);
  ds.Edit();
  ds.FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("EDITADO"));
  ds.Post();
  runEvents();
  ASSERT_EQ(ds.RecordCount(), 3000);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME")).stringAt(4), QStringLiteral("EDITADO"));
  EXPECT_EQ(ds.RecNo(), 5) << "the cursor stays where the user left it";
}

// The hourglass for a sort or filter that may take long; none for a small one.
TEST(DataSetBusyCursor, ALargeSortOrFilterShowsTheHourglass) {
  for (const int rows : {200, 200000}) {
    for (const bool sorted : {false, true}) {
      SCOPED_TRACE(testing::Message() << rows << (sorted ? " rows, sorted" : " rows"));
      DataSet ds;
      defineProductFields(ds);
      ds.beginLoad();
      for (int code = 1; code <= rows; ++code) CountingFeed::appendProduct(ds, code);
      ds.endLoad();
      if (sorted) ds.setIndexFieldNames(QStringLiteral("NOME"));
      bool busy = false;
      ds.setFilter([&busy](const DataSet&, int) {
        busy = busy || QApplication::overrideCursor() != nullptr;
        return true;
      });
      ds.setFiltered(true);
      EXPECT_EQ(busy, rows > 100000);
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
  }
}

}  // namespace
}  // namespace mercalis::test

// Memo values loaded as ids and read when needed: on demand, in the background, before an
// operation that needs them all, and when the source fails.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "DataSetTestSupport.h"
#include "platform/dataset/DeferredText.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/text/Win1252.h"

namespace mercalis::test {
namespace {

// What a source did, kept outside it: the dataset owns and drops the source.
struct SourceLog {
  // Counted before the delay and before the failure, so a read that raises is counted too.
  int reads = 0;
  int finished = 0;
  bool destroyed = false;
  int failFromRead = 0;  // 0: never; n: the n-th read and every later one raise
  std::chrono::milliseconds readTime{0};  // a slow link
  std::vector<uint64_t> ownOrder;         // ids the source brings by itself, in this order
  // Position in ownOrder of the next id to bring; once it equals the size, the source has nothing
  // more to bring.
  size_t broughtInOrder = 0;
};

// Gives the bytes a database would hold: an accented letter such as "ã", two bytes in UTF-8,
// becomes one in Windows-1252. The tests then compare against the UTF-8 original, so a missed
// conversion shows up.
std::string stored(const std::string& utf8) {
  QByteArray bytes = win1252::fromQString(QString::fromUtf8(utf8));
  return bytes.toStdString();
}

// Texts by id, as a database keeps BLOBs (Windows-1252).
class TextSource : public DeferredTextSource {
 public:
  // The log is held by reference and the destructor still writes to it, so it has to outlive the
  // source.
  TextSource(std::map<uint64_t, std::string> texts, SourceLog& log) : texts_(std::move(texts)), log_(log) {}
  ~TextSource() override { log_.destroyed = true; }
  // With failFromRead = 2 the first read returns its text and the second and later ones raise.
  // With 0 the first half of the condition is false and no read fails on purpose.
  void read(uint64_t id, std::string& out) override {
    ++log_.reads;
    std::this_thread::sleep_for(log_.readTime);
    if (log_.failFromRead && log_.reads >= log_.failFromRead) throw Error(QStringLiteral("Error reading data from the connection."));
    // at() throws std::out_of_range for an id without a text, so asking for the value of a null
    // row would not pass unnoticed.
    out = texts_.at(id);
  }
  // With the default empty ownOrder this returns false at once and reading has to go through
  // read(). An id that has no text still yields one, "of no row", so a test can check that it
  // lands in no record. These deliveries leave the reads counter alone.
  bool readNext(uint64_t& id, std::string& out) override {
    if (log_.broughtInOrder == log_.ownOrder.size()) return false;
    id = log_.ownOrder[log_.broughtInOrder++];
    out = texts_.count(id) ? texts_.at(id) : std::string("of no row");
    return true;
  }
  void finished() override { ++log_.finished; }

 private:
  std::map<uint64_t, std::string> texts_;
  SourceLog& log_;
};

// CODIGO and OBS rows; OBS null where the text is absent, deferred otherwise (id = row + 1).
void loadDeferred(DataSet& ds, const std::vector<std::optional<std::string>>& obs, SourceLog& log) {
  // Fields are added on the first load only, so the same dataset can be closed and passed in
  // again.
  if (ds.fieldCount() == 0) {
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
    ds.addField(QStringLiteral("OBS"), FieldType::Memo);
  }
  std::map<uint64_t, std::string> texts;
  // Null rows take up an id without using it: kObs gives ids 1, 3, 4, 6 and 7, and id - 1 is the
  // row.
  for (size_t i = 0; i < obs.size(); ++i)
    if (obs[i]) texts[i + 1] = stored(*obs[i]);
  ds.beginLoad();
  // Set before the first id is appended; the unique_ptr passes ownership to the dataset, and the
  // log is what remains for the test to look at.
  ds.setDeferredSource(std::make_unique<TextSource>(texts, log));
  for (size_t i = 0; i < obs.size(); ++i) {
    ds.fieldAt(0).appendInteger(int64_t(i) + 1);
    if (obs[i]) ds.fieldAt(1).appendDeferred(i + 1);
    else ds.fieldAt(1).appendNull();
  }
  ds.endLoad();
}

// The same rows with every text in place, as a full read loads them.
void loadRead(DataSet& ds, const std::vector<std::optional<std::string>>& obs) {
  // Serves as the reference: results from a deferred dataset are compared with results from this
  // one.
  ds.addField(QStringLiteral("CODIGO"), FieldType::Integer);
  ds.addField(QStringLiteral("OBS"), FieldType::Memo);
  ds.beginLoad();
  for (size_t i = 0; i < obs.size(); ++i) {
    ds.fieldAt(0).appendInteger(int64_t(i) + 1);
    if (obs[i]) ds.fieldAt(1).appendText(QString::fromStdString(*obs[i]));
    else ds.fieldAt(1).appendNull();
  }
  ds.endLoad();
}

// Gives up after five seconds without reporting it, so callers check the awaited state afterwards.
void runEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 5000) QCoreApplication::processEvents();
}

// Five texts and two nulls. The empty text must stay distinct from null, the accents go through
// Windows-1252, and "ver ofício" is also the start of the last text, which separates an exact
// search from a partial one.
const std::vector<std::optional<std::string>> kObs = {
    "Não comprar: fornecedor parado", std::nullopt, "ver ofício", "", std::nullopt, "Ação \"promocional\" até março",
    "ver ofício 2"};

TEST(DeferredText, ReadsEachValueTheFirstTimeItIsNeededAndOnlyOnce) {
  SourceLog log;
  DataSet ds;
  loadDeferred(ds, kObs, log);
  const Field& obs = ds.FieldByName("OBS");
  EXPECT_EQ(log.reads, 0);
  EXPECT_EQ(ds.unreadCount(), 5);
  EXPECT_TRUE(obs.isNullAt(1));  // null is known without a read
  EXPECT_FALSE(obs.isNullAt(0));
  EXPECT_TRUE(obs.isUnreadAt(0));
  EXPECT_EQ(log.reads, 0);

  // Rows 0, 5 and 3 cost one read apiece; the second look at row 0, through the current record,
  // costs none. That makes 3 reads and leaves 2 of the 5 values unread.
  EXPECT_EQ(obs.stringAt(0), QStringLiteral("Não comprar: fornecedor parado"));
  EXPECT_EQ(obs.AsString(), QStringLiteral("Não comprar: fornecedor parado"));  // the current record
  EXPECT_EQ(obs.valueAt(5).toString(), QStringLiteral("Ação \"promocional\" até março"));
  EXPECT_EQ(obs.displayTextAt(3), QString());
  EXPECT_FALSE(obs.isNullAt(3));  // an empty text is no null
  EXPECT_EQ(log.reads, 3);
  EXPECT_FALSE(obs.isUnreadAt(0));
  EXPECT_EQ(ds.unreadCount(), 2);
  EXPECT_EQ(log.finished, 0);

  // Called for the read they cause; the text itself is not needed.
  obs.stringAt(2);
  obs.stringAt(6);
  EXPECT_EQ(log.reads, 5);
  EXPECT_EQ(log.finished, 1);  // the last value read ends the source's hold
  obs.stringAt(6);
  EXPECT_EQ(log.reads, 5);
}

TEST(DeferredText, ASourceInItsOwnOrderIsFollowedFirstAndWhatItLeavesIsReadById) {
  SourceLog log;
  log.ownOrder = {6, 99, 1, 4};  // 99 is no row's; ids 3 and 7 it never brings
  DataSet ds;
  loadDeferred(ds, kObs, log);
  const Field& obs = ds.FieldByName("OBS");

  // Ids 6, 1 and 4 fill rows 5, 0 and 3 and 99 is passed over, so one request settles three values
  // and leaves two of five, with no read by id.
  EXPECT_EQ(obs.stringAt(3), QString());  // id 4: takes 6, 99 and 1 on the way
  EXPECT_EQ(log.broughtInOrder, 4u);
  EXPECT_EQ(log.reads, 0);
  EXPECT_EQ(ds.unreadCount(), 2);
  EXPECT_FALSE(obs.isUnreadAt(5));
  EXPECT_FALSE(obs.isUnreadAt(0));

  EXPECT_EQ(obs.stringAt(2), QStringLiteral("ver ofício"));  // the source has no more: by id
  EXPECT_EQ(log.reads, 1);
  // Id 7 is the one value left, hence a single further read before the source is told it is
  // finished.
  ds.readAllDeferred();
  EXPECT_EQ(log.reads, 2);
  EXPECT_EQ(log.finished, 1);
  for (size_t row = 0; row < kObs.size(); ++row) {
    ASSERT_EQ(obs.isNullAt(int(row)), !kObs[row]) << row;
    if (kObs[row]) EXPECT_EQ(obs.stringAt(int(row)), QString::fromStdString(*kObs[row])) << row;
  }
}

// One row in three is null, so 3000 rows hold 2000 texts. No value is asked for before the wait,
// so the reads come from event processing alone.
TEST(DeferredText, TheBackgroundReadsEverythingBetweenEventsAndFinishesOnce) {
  std::vector<std::optional<std::string>> many;
  for (int i = 0; i < 3000; ++i)
    many.push_back(i % 3 == 0 ? std::optional<std::string>() : std::optional<std::string>("texto " + std::to_string(i)));
  SourceLog log;
  DataSet ds;
  loadDeferred(ds, many, log);
  EXPECT_EQ(ds.unreadCount(), 2000);
  runEventsUntil([&] { return ds.unreadCount() == 0; });
  EXPECT_EQ(ds.unreadCount(), 0);
  EXPECT_EQ(log.reads, 2000);
  EXPECT_EQ(log.finished, 1);
  DataSet full;
  loadRead(full, many);
  for (int row = 0; row < 3000; ++row) {
    ASSERT_EQ(ds.FieldByName("OBS").valueAt(row), full.FieldByName("OBS").valueAt(row)) << row;
    ASSERT_EQ(ds.FieldByName("OBS").isNullAt(row), full.FieldByName("OBS").isNullAt(row)) << row;
  }
}

TEST(DeferredText, OperationsOnTheColumnGiveWhatAFullReadGives) {
  struct Case {
    const char* what;
    std::function<QVariant(DataSet&)> run;
  };
  // The cases change the cursor, index or filter, so each runs on a fresh pair of datasets. A
  // failed search returns 0, since record numbers start at 1; the sort case compares the error
  // messages, so a refusal has to be the same on both sides.
  const Case cases[] = {
      {"partial locate", [](DataSet& ds) { return QVariant(ds.Locate("OBS", "ver of", true) ? ds.RecNo() : 0); }},
      {"case-insensitive locate",
       [](DataSet& ds) { return QVariant(ds.Locate("OBS", "AÇÃO", true, true) ? ds.RecNo() : 0); }},
      {"exact locate", [](DataSet& ds) { return QVariant(ds.Locate("OBS", "ver ofício 2") ? ds.RecNo() : 0); }},
      {"sort", [](DataSet& ds) { return QVariant(errorOf([&] { ds.setIndexFieldNames("OBS"); })); }},
      {"filter",
       [](DataSet& ds) {
         // The filter reads the column itself, row by row, while the view is being built.
         ds.setFilter([](const DataSet& d, int row) { return d.FieldByName("OBS").stringAt(row).size() >= 5; });
         ds.setFiltered(true);
         return QVariant(ds.RecordCount());
       }},
      {"packet", [](DataSet& ds) { return QVariant(ds.saveToXml()); }},
  };
  for (const Case& c : cases) {
    SourceLog log;
    DataSet deferred, full;
    loadDeferred(deferred, kObs, log);
    loadRead(full, kObs);
    EXPECT_EQ(c.run(deferred), c.run(full)) << c.what;
  }
}

TEST(DeferredText, AnEditCancelledOrPostedKeepsTheReadValue) {
  SourceLog log;
  DataSet ds;
  loadDeferred(ds, kObs, log);
  Field& obs = ds.FieldByName("OBS");
  // Nothing in the test has read this value yet, and still Cancel has to bring back the stored
  // text and not an empty one.
  ds.Edit();
  obs.setAsString(QStringLiteral("novo"));
  ds.Cancel();
  EXPECT_EQ(obs.AsString(), QStringLiteral("Não comprar: fornecedor parado"));
  // Two steps lead to row 2, whose text is replaced before any check has looked at the old one.
  ds.Next();
  ds.Next();
  ds.Edit();
  obs.setAsString(QStringLiteral("trocado"));
  ds.Post();
  EXPECT_EQ(obs.AsString(), QStringLiteral("trocado"));
  EXPECT_FALSE(obs.isUnreadAt(2));
  // Row 2 goes and the empty text of id 4 takes its place as the current record. If the ids did
  // not move along with their rows, the last record would show another row's text.
  ds.Delete();  // rows after a deleted one keep their own values
  EXPECT_EQ(obs.AsString(), QString());
  ds.Last();
  EXPECT_EQ(obs.AsString(), QStringLiteral("ver ofício 2"));
}

TEST(DeferredText, AFailingSourceIsReportedOnceAndLeavesTheValuesEmptyAndUnread) {
  QStringList shown;
  // Answers the dialogs in place of a user and keeps their texts, so a second error box would show
  // as a second entry.
  ScopedResponder responder([&](const Dialogs::Request& r) {
    shown << r.text;
    return Dialogs::Answer{};
  });
  SourceLog log;
  log.failFromRead = 2;
  DataSet ds;
  loadDeferred(ds, kObs, log);
  const Field& obs = ds.FieldByName("OBS");
  EXPECT_EQ(obs.stringAt(0), QStringLiteral("Não comprar: fornecedor parado"));
  // The second read fails here, yet the caller gets an empty text and no exception. Row 5 then
  // comes back empty without the source being asked again, which keeps the count at 2.
  EXPECT_EQ(obs.stringAt(2), QString());
  EXPECT_EQ(obs.stringAt(5), QString());
  runEventsUntil([&] { return !shown.isEmpty(); });
  // Extra rounds of events give a repeated message or a resumed background read the chance to
  // appear before the counts are checked.
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(shown, QStringList{QStringLiteral("Error reading data from the connection.")});
  EXPECT_EQ(log.reads, 2);  // no retry per drawn cell, no background reading after it
  EXPECT_TRUE(obs.isUnreadAt(2));
  EXPECT_FALSE(obs.isUnreadAt(0));
  EXPECT_EQ(log.finished, 0);
  ds.Locate("OBS", "ver", true);  // the operation goes on with what it has
  EXPECT_EQ(log.reads, 2);
  ds.setReadOnly(false);
  // Record 3 is row 2, the one whose read failed. Typing over it and cancelling must not make its
  // empty text pass for a value that was read.
  ds.setRecNo(3);
  ds.Edit();
  ds.FieldByName("OBS").setAsString(QStringLiteral("digitado"));
  ds.Cancel();
  EXPECT_TRUE(obs.isUnreadAt(2)) << "a cancelled edit leaves it marked";
}

TEST(DeferredText, AFailureHandlerTakesTheMessageInsteadOfTheErrorBox) {
  QStringList boxes, handled;
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes << r.text;
    return Dialogs::Answer{};
  });
  SourceLog log;
  log.failFromRead = 1;
  DataSet ds;
  // Set before loading, so it is in place when the first background read fails; no value is asked
  // for directly here.
  ds.setDeferredFailureHandler([&](const QString& message) { handled << message; });
  loadDeferred(ds, kObs, log);
  runEventsUntil([&] { return !handled.isEmpty(); });
  for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(handled, QStringList{QStringLiteral("Error reading data from the connection.")});
  EXPECT_TRUE(boxes.isEmpty());
}

TEST(DeferredText, ClosingOrReloadingStopsTheReadingAndDropsTheSource) {
  std::vector<std::optional<std::string>> many(500, std::optional<std::string>("texto"));
  for (bool reload : {false, true}) {
    SourceLog log;
    // At 1 ms or more per read, 500 texts need at least half a second, so one round of events
    // starts the work and leaves most of it undone.
    log.readTime = std::chrono::milliseconds(1);
    DataSet ds;
    loadDeferred(ds, many, log);
    QCoreApplication::processEvents();  // the background has started
    EXPECT_GT(log.reads, 0);
    ds.Close();
    SourceLog second;
    if (reload) {
      // The new source holds a single text, so reading it also finishes that source, while the
      // first one must go without ever being told it finished.
      loadDeferred(ds, {std::string("outro")}, second);
      EXPECT_EQ(ds.FieldByName("OBS").stringAt(0), QStringLiteral("outro"));
    }
    EXPECT_TRUE(log.destroyed) << reload;
    EXPECT_EQ(log.finished, 0) << reload;
    // Taken after the close; if background work were still queued for the old source, the rounds
    // of events below would raise the count.
    const int reads = log.reads;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(log.reads, reads) << reload;
    EXPECT_EQ(ds.unreadCount(), 0) << reload;
    EXPECT_EQ(second.finished, reload ? 1 : 0);
  }
}

}  // namespace
}  // namespace mercalis::test

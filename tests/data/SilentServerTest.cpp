// A server that stops answering, through a relay that stalls or cuts the connection: every
// call is abandoned after DatabaseTimeout (a connect after DatabaseConnectTimeout) with a
// message that names the database and the wait, and the next operation reconnects and works.
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>

#include "TestDatabases.h"
#include "data/DatabaseAction.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "fixtures/ScopedEnvironment.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "relay/LinkRelay.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Each test gets its own database file on the test server, an ini file with two-second limits, and
// ZEL_INI pointing at that ini. The relay is not part of the fixture: each test creates its own
// LinkRelay and reaches the database by the name that through() builds.
class SilentServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test::TestServer::fromEnvironment();
    if (!server_.available()) GTEST_SKIP() << "MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD are not set";
    // Static, because gtest makes a new fixture object for each test: the number goes on counting
    // and no two tests ask the server to create the same file.
    static int serial = 0;
    path_ = QStringLiteral("%1/silencio-%2.fdb").arg(test::TestServer::sharedFolder()).arg(++serial);
    // Creation goes straight to the server, not through a relay, so a stall or a cut set by a test
    // cannot touch the preparation.
    auto attachment = fb::AttachmentHandle::create(server_.host + ":" + path_, "SYSDBA", server_.password);
    attachment->executeImmediate("create table produtos (codigo integer not null, obs blob sub_type text)");
    // Rows 1 to 300, each with a text blob. The tests rely on exactly 300 as the proof that a
    // whole answer arrived.
    attachment->executeImmediate("execute block as declare i integer = 1; begin while (i <= 300) do begin "
                                 "insert into produtos values (:i, 'observação ' || :i); i = i + 1; end end");
    ini_ = test::testFolder() + QStringLiteral("/silencio.ini");
    QFile file(ini_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Mercalis]\nDatabaseServer=\nDatabaseTimeout=2\nDatabaseConnectTimeout=2\n");
    file.close();
    // Kept as a member so that the variable holds until the fixture is destroyed; a local would
    // end with SetUp, before the test reads its settings.
    iniVariable_ = std::make_unique<test::ScopedEnvironment>("ZEL_INI", QFile::encodeName(ini_));
  }

  // Firebird's host/port:path form. The port is the relay's own, so whatever connects by this name
  // passes through the relay and on to the server.
  QString through(const relay::LinkRelay& link) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(path_);
  }
  // Sets only the name and the login; nothing connects here. The tests go on with count() or
  // Open().
  void login(TKestIBDatabase& db, const relay::LinkRelay& link) const {
    db.setDatabaseName(through(link));
    db.Params() << "user_name=SYSDBA" << "password=" + server_.password;
  }
  // The number of products, read as the screens read.
  static int count(TKestIBDatabase& db) {
    // Transaction and query live for this one call, so nothing of a failed call is reused by the
    // next. The tests call this without Open(), right after login() and after a lost connection,
    // so the work below has to connect by itself.
    TKestIBTransaction t(&db);
    TKestIBQuery q("Qry_Conta");
    q.Database = &db;
    q.Transaction = &t;
    t.setActive(false);
    t.setActive(true);
    q.SQL().setText("select count(*) as n from produtos");
    q.Open();
    return q.FieldByName("N").AsInteger();
  }

  test::TestServer server_;
  QString path_, ini_;
  std::unique_ptr<test::ScopedEnvironment> iniVariable_;
};

TEST_F(SilentServer, AStalledCallIsAbandonedAndTheNextOperationReconnects) {
  relay::LinkRelay link("127.0.0.1", 3050);
  TKestIBDatabase db("AIBZEL");
  login(db, link);
  // A first good count puts the connection in place, so the stall that follows hits a running
  // session and not a connect.
  ASSERT_EQ(count(db), 300);

  link.setStalled(true);
  const Clock::time_point start = Clock::now();
  try {
    count(db);
    FAIL() << "answered through a stalled link";
  } catch (const Error& e) {
    // The 2 in the text is the DatabaseTimeout written by SetUp, and the name is the full one with
    // the relay's port.
    EXPECT_EQ(e.message(), "O banco de dados " + through(link) + " não respondeu em 2 segundos; a operação foi abandonada.");
  }
  const double waited = secondsSince(start);
  // Slightly under the two seconds, to leave room for timer granularity; a failure that came at
  // once would still be caught.
  EXPECT_GE(waited, 1.9);
  EXPECT_LT(waited, 10.0) << "the wait has an upper bound";
  // An abandoned call costs the connection: the database reports itself closed, which is what lets
  // the next count() connect afresh.
  EXPECT_FALSE(db.Connected());

  link.setStalled(false);
  EXPECT_EQ(count(db), 300) << "the next operation reconnects";
  EXPECT_TRUE(db.Connected());
}

// Inside one action a server that did not answer is not called again: a reconnect, and a connect
// to another of its databases, fail at once with the message of the first wait, which names the
// action. After the action the next operation connects again.
TEST_F(SilentServer, InOneActionASilentServerIsWaitedForOnce) {
  relay::LinkRelay link("127.0.0.1", 3050);
  TKestIBDatabase db("AIBZEL");
  login(db, link);
  ASSERT_EQ(count(db), 300);
  link.setStalled(true);
  const Clock::time_point start = Clock::now();
  {
    DatabaseAction action("Carregar a lista de produtos");
    const QString first = "Carregar a lista de produtos: o banco de dados " + through(link) +
                          " não respondeu em 2 segundos; a operação foi abandonada.";
    try {
      count(db);
      FAIL() << "answered through a stalled link";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), first);
    }
    // The action remembers the timeout under the database name and hands back the same text that
    // was raised.
    EXPECT_EQ(DatabaseAction::timedOut(through(link)), first);
    // Taken after the first failure, so the comparison below counts only what the two Open() calls
    // cause.
    const int connects = link.connectionsAccepted();
    TKestIBDatabase other("IBCD");
    // Same host and relay port but another path. Getting the first message here too shows that the
    // memory goes by server and not by database name.
    other.setDatabaseName(QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(path_ + ".outro"));
    other.Params() = db.Params();
    for (TKestIBDatabase* again : {&db, &other}) {
      try {
        again->Open();
        FAIL() << "connected through a stalled link";
      } catch (const Error& e) {
        EXPECT_EQ(e.message(), first);
      }
    }
    EXPECT_EQ(link.connectionsAccepted(), connects) << "no connect was tried";
  }
  EXPECT_LT(secondsSince(start), 10.0) << "one wait, not three";
  EXPECT_TRUE(DatabaseAction::timedOut(through(link)).isEmpty()) << "forgotten with the action";
  link.setStalled(false);
  EXPECT_EQ(count(db), 300) << "the next action connects again";
}

// The link stalls before anything has connected, so the limit at work is DatabaseConnectTimeout
// and not the one for statements.
TEST_F(SilentServer, AStalledConnectIsGivenUp) {
  relay::LinkRelay link("127.0.0.1", 3050);
  link.setStalled(true);
  TKestIBDatabase db("IBCD");
  login(db, link);
  const Clock::time_point start = Clock::now();
  try {
    db.Open();
    FAIL() << "connected through a stalled link";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(through(link))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("2 segundos")) << e.message().toStdString();
  }
  EXPECT_LT(secondsSince(start), 10.0) << "the connect has an upper bound";
  EXPECT_FALSE(db.Connected());
  link.setStalled(false);
  EXPECT_EQ(count(db), 300);
}

TEST_F(SilentServer, AListThatKeepsComingIsNeverCutShort) {
  // About 600 round trips of 4 ms: longer than the limit in all, but never silent for long.
  relay::LinkRelay link("127.0.0.1", 3050, {.oneWayDelay = std::chrono::microseconds(2000)});
  auto attachment = fb::AttachmentHandle::attach(through(link), "SYSDBA", server_.password);
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle statement(*attachment, transaction, "select codigo, obs from produtos order by codigo");
  DataSet rows;
  const Clock::time_point start = Clock::now();
  statement.fetchAll({}, rows);
  // Guards the premise: 600 round trips with 2 ms each way are 2.4 s, just over the limit of 2 s.
  // If fewer trips were needed, the list could finish within the limit and prove nothing.
  EXPECT_GT(secondsSince(start), 2.0) << "the list took less than the limit; the case shows nothing";
  EXPECT_EQ(rows.RecordCount(), 300);
  EXPECT_FALSE(attachment->lost());
}

TEST_F(SilentServer, ACutConnectionFailsOnceAndTheNextOperationReconnects) {
  relay::LinkRelay link("127.0.0.1", 3050);
  TKestIBDatabase db("IBCD");
  login(db, link);
  ASSERT_EQ(count(db), 300);
  // Ends the connections that exist now; the relay goes on accepting, as the last count() of this
  // test needs.
  link.cutAll();
  try {
    count(db);
    FAIL() << "answered through a cut link";
  } catch (const Error& e) {
    // Either wording is right: the break may be noticed while sending the request or while reading
    // the answer.
    EXPECT_TRUE(e.message().contains("data to the connection") || e.message().contains("data from the connection"))
        << e.message().toStdString();
  }
  EXPECT_FALSE(db.Connected());
  EXPECT_EQ(count(db), 300);
}

// The same bound on the embedded engine: an update that waits for a row another connection
// holds is abandoned too.
TEST(SilentEngine, AWaitForALockedRowIsAbandoned) {
  const QString path = test::freshDatabasePath("espera");
  // The returned attachment is dropped at the end of this statement, so the creating connection is
  // closed before the two below attach.
  test::createDatabase(path, {"create table t (n integer)", "insert into t values (1)"});
  const QString ini = test::testFolder() + QStringLiteral("/espera.ini");
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Mercalis]\nDatabaseRoot=/\nDatabaseTimeout=1\n");
  file.close();
  test::ScopedEnvironment iniVariable("ZEL_INI", QFile::encodeName(ini));

  auto holder = fb::AttachmentHandle::attach(path, "SYSDBA", "");
  fb::TransactionHandle holding(*holder);
  // The statement is a temporary, but its transaction stays open and keeps the changed row locked
  // until the commit at the end.
  fb::StatementHandle(*holder, holding, "update t set n = 2").execute();
  auto waiter = fb::AttachmentHandle::attach(path, "SYSDBA", "");
  fb::TransactionHandle waiting(*waiter);
  fb::StatementHandle update(*waiter, waiting, "update t set n = 3");
  const Clock::time_point start = Clock::now();
  try {
    update.execute();
    FAIL() << "updated a row another transaction holds";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "O banco de dados " + path + " não respondeu em 1 segundo; a operação foi abandonada.");
  }
  EXPECT_LT(secondsSince(start), 10.0);
  // Only the connection that waited is given up. The holder keeps its transaction and can still
  // commit.
  EXPECT_TRUE(waiter->lost());
  EXPECT_FALSE(holder->lost());
  holding.commit();
}

}  // namespace
}  // namespace mercalis

#include <gtest/gtest.h>

#include <QDate>

#include "TestDatabases.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

// The same connection classes over TCP, against the Firebird server.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = test::TestServer::fromEnvironment();
    if (!server_.available())
      GTEST_SKIP() << "MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD are not set";
    qputenv("ZEL_INI", (test::testFolder() + "/sem-arquivo.ini").toLocal8Bit());
    static int serial = 0;
    connectionString_ = QStringLiteral("%1:%2/servidor-%3.fdb").arg(server_.host, test::TestServer::sharedFolder()).arg(++serial);
    fb::AttachmentHandle::create(connectionString_, "SYSDBA", server_.password)
        ->executeImmediate("create table produtos (codigo integer not null primary key, nome varchar(30),"
                           " chegada date, preco double precision, obs blob sub_type text)");
  }
  void TearDown() override { qunsetenv("ZEL_INI"); }

  // The main screen's connection, transaction and list query on the test database, as SYSDBA.
  struct Session {
    explicit Session(const ServerTest& test) {
      db.setDatabaseName(test.connectionString_);
      db.Params() << "user_name=SYSDBA" << "password=" + test.server_.password;
      q.Database = &db;
      q.Transaction = &t;
    }
    TKestIBDatabase db{"AIBZEL"};
    TKestIBTransaction t{&db};
    TKestIBQuery q{"Qry_Produtos"};
  };

  test::TestServer server_;
  QString connectionString_;
};

TEST_F(ServerTest, WrongPasswordGivesTheServersOwnMessage) {
  TKestIBDatabase db("AIBZEL");
  db.setDatabaseName(connectionString_);
  db.Params() << "user_name=SYSDBA" << "password=senha-errada";
  try {
    db.Open();
    FAIL() << "connected with a wrong password";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("Your user name and password are not defined")) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("senha-errada"));
  }
  EXPECT_FALSE(db.Connected());
}

TEST_F(ServerTest, QueryRoundTripOverTcp) {
  Session session(*this);
  auto& [db, t, q] = session;

  QString obs;
  while (obs.size() < 100 * 1024) obs += QStringLiteral("Observação pelo servidor; ");
  t.setActive(false);
  t.StartTransaction();
  q.SQL().setText("insert into produtos (codigo, nome, chegada, preco, obs) values (:c, :n, :d, :p, :o)");
  for (int i = 1; i <= 1500; ++i) {  // more rows than one network fetch carries
    q.ParamByName("c").setAsInteger(i);
    q.ParamByName("n").setAsString(QStringLiteral("Guidão nº %1").arg(i));
    q.ParamByName("d").setAsDate(QDate(1895, 1, 1).addDays(i));
    q.ParamByName("p").setAsFloat(i * 1.5);
    q.ParamByName("o").setAsMemo(i == 1500 ? obs : QString());
    q.ExecSQL();
  }
  t.Commit();

  t.setActive(false);
  t.setActive(true);
  q.SQL().setText("select codigo, nome, chegada, preco, obs from produtos where codigo >= :c order by codigo");
  q.ParamByName("c").setAsInteger(2);
  q.Open();
  db.Close();
  ASSERT_EQ(q.RecordCount(), 1499);
  q.Last();
  EXPECT_EQ(q.FieldByName("NOME").AsString(), QStringLiteral("Guidão nº 1500"));
  EXPECT_EQ(q.FieldByName("CHEGADA").AsDate(), QDate(1895, 1, 1).addDays(1500));
  EXPECT_DOUBLE_EQ(q.FieldByName("PRECO").AsFloat(), 2250.0);
  EXPECT_EQ(q.FieldByName("OBS").AsString(), obs);
}

// Over a server the texts come by one statement in the list's order: the first one asked for
// brings those before it, and every kind of text (empty, inline, at and past the inline width,
// long) comes whole, as the list's own transaction saw it.
TEST_F(ServerTest, TextBlobsComeInlineInTheListsOrderAndSnapshot) {
  constexpr int kRows = 2500;  // more than one network fetch
  const auto expected = [](int i) -> QString {
    switch (i % 6) {
      case 0: return {};
      case 1: return QStringLiteral("");
      case 2: return QStringLiteral("Observação %1").arg(i);
      case 3: return QString(1024, QChar(u'ç'));
      case 4: return QString(1025, QChar(u'x'));
      default: return QString(30000, QChar(u'é')) + QString::number(i);
    }
  };
  fb::AttachmentHandle::attach(connectionString_, "SYSDBA", server_.password)
      ->executeImmediate(QStringLiteral(
          "execute block as declare i integer = 1; begin while (i <= %1) do begin "
          "insert into produtos (codigo, obs) values (:i, case mod(:i, 6) when 0 then null when 1 then '' "
          "when 2 then 'Observação ' || :i when 3 then rpad('', 1024, 'ç') when 4 then rpad('', 1025, 'x') "
          "else cast(rpad('', 30000, 'é') as blob sub_type text) || :i end); i = i + 1; end end")
                             .arg(kRows));

  Session session(*this);
  auto& [db, t, q] = session;
  t.setActive(true);
  q.SQL().setText("select codigo, obs from produtos order by codigo");
  q.Open();
  const int texts = q.unreadCount();
  int textsUpTo1202 = 0;
  for (int i = 1; i <= 1202; ++i) textsUpTo1202 += i % 6 != 0;

  // Changed and committed elsewhere after the list was read: the list keeps what it saw.
  fb::AttachmentHandle::attach(connectionString_, "SYSDBA", server_.password)
      ->executeImmediate("update produtos set obs = 'mudou' where codigo in (1201, 2500)");

  q.setRecNo(1202);
  EXPECT_EQ(q.FieldByName("OBS").AsString(), expected(1202));
  EXPECT_EQ(q.unreadCount(), texts - textsUpTo1202);
  q.readAllDeferred();
  EXPECT_EQ(q.unreadCount(), 0);
  db.Close();
  for (int i = 1; i <= kRows; ++i) {
    q.setRecNo(i);
    const Field& obs = q.FieldByName("OBS");
    ASSERT_EQ(obs.IsNull(), i % 6 == 0) << i;
    ASSERT_EQ(obs.AsString(), expected(i)) << i;
  }
}

// Two text columns and a parameter: the statement around the list's binds the same value and
// brings each column's texts to its own rows.
TEST_F(ServerTest, TheTextsOfTwoColumnsOfAListWithParametersComeToTheirRows) {
  auto attachment = fb::AttachmentHandle::attach(connectionString_, "SYSDBA", server_.password);
  attachment->executeImmediate("alter table produtos add obs2 blob sub_type text");
  attachment->executeImmediate(
      "execute block as declare i integer = 1; begin while (i <= 40) do begin "
      "insert into produtos (codigo, obs, obs2) values (:i, iif(mod(:i, 2) = 0, 'par ' || :i, null), "
      "iif(mod(:i, 3) = 0, 'terço ' || :i, null)); i = i + 1; end end");
  attachment.reset();

  Session session(*this);
  auto& [db, t, q] = session;
  t.setActive(true);
  q.SQL().setText("select obs2, codigo, obs from produtos where codigo > :c order by codigo desc");
  q.ParamByName("c").setAsInteger(10);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 30);
  q.setRecNo(29);  // code 12, the last row with a text: its OBS brings every text before it
  EXPECT_EQ(q.FieldByName("OBS").AsString(), "par 12");
  EXPECT_EQ(q.unreadCount(), 0);
  for (int record = 1; record <= q.RecordCount(); ++record) {
    q.setRecNo(record);
    const int i = q.FieldByName("CODIGO").AsInteger();
    EXPECT_EQ(q.FieldByName("OBS").IsNull(), i % 2 != 0) << i;
    EXPECT_EQ(q.FieldByName("OBS").AsString(), i % 2 == 0 ? QStringLiteral("par %1").arg(i) : QString()) << i;
    EXPECT_EQ(q.FieldByName("OBS2").IsNull(), i % 3 != 0) << i;
    EXPECT_EQ(q.FieldByName("OBS2").AsString(), i % 3 == 0 ? QStringLiteral("terço %1").arg(i) : QString()) << i;
  }
}

}  // namespace
}  // namespace mercalis

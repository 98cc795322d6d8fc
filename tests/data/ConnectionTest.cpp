#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QFile>

#include "TestDatabases.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"

namespace mercalis {
namespace {

// Points the settings file at one of the test's own; a missing file means direct mode.
class ConnectionTest : public ::testing::Test {
 protected:
  // The settings file has the same name for every test, so one left by an earlier test is removed;
  // otherwise its web mode would carry over.
  void SetUp() override {
    path_ = test::freshDatabasePath("connection");
    test::createDatabase(path_, {"create table t (n integer)"});
    ini_ = test::testFolder() + "/ZEL.ini";
    QFile::remove(ini_);
    qputenv("ZEL_INI", ini_.toLocal8Bit());
    db_.setDatabaseName(path_);
    db_.Params() << "user_name=SYSDBA" << "password=masterkey";
  }
  // Later tests in the same process must not find this test's settings file.
  void TearDown() override { qunsetenv("ZEL_INI"); }

  // Opening with WriteOnly empties the file, so each call replaces all earlier settings.
  void writeIni(const QByteArray& content) {
    QFile file(ini_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // Counts in a transaction of its own, so it sees only what others have committed.
  int rows() {
    TKestIBTransaction t(&db_);
    TKestIBQuery q("Qry_Conta");
    q.Database = &db_;
    q.Transaction = &t;
    q.SQL().setText("select count(*) as n from t");
    q.Open();
    return q.FieldByName("N").AsInteger();
  }
  // Leaves the caller's transaction open: the caller decides whether the row stays.
  void insertRow(TKestIBTransaction& t) {
    TKestIBQuery q;
    q.Database = &db_;
    q.Transaction = &t;
    q.SQL().setText("insert into t values (1)");
    q.ExecSQL();
  }

  QString path_, ini_;
  TKestIBDatabase db_{"AIBZEL"};
};

TEST_F(ConnectionTest, DirectModeTransactionOperations) {
  TKestIBTransaction t(&db_);
  // Writing Active connects a disconnected database first, with either value.
  for (bool value : {false, true}) {
    // Closed again in each round, so that both false and true have to connect by themselves.
    db_.Close();
    t.setActive(value);
    EXPECT_TRUE(db_.Connected());
    EXPECT_EQ(t.Active(), value);
  }
  t.setActive(true);  // already open: nothing happens
  EXPECT_TRUE(t.Active());
  try {
    // Unlike setActive(true), an explicit start on an open transaction is an error.
    t.StartTransaction();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Transaction is active");
  }

  insertRow(t);
  // The row inserted just before must be gone: ending a transaction through Active never commits.
  t.setActive(false);  // rolls back
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(rows(), 0);
  try {
    t.Commit();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Transaction is not active");
  }

  t.StartTransaction();
  insertRow(t);
  t.Commit();
  EXPECT_FALSE(t.Active());
  EXPECT_EQ(rows(), 1);

  db_.Close();
  // The counterpart of the loop at the top: writing Active connects, starting explicitly throws on
  // a closed database.
  EXPECT_THROW(t.StartTransaction(), Error);  // StartTransaction does not connect
}

TEST_F(ConnectionTest, DisconnectingEndsTheTransactionsOnIt) {
  TKestIBTransaction t(&db_);
  t.setActive(true);
  insertRow(t);
  // The transaction object outlives the disconnect. It turns inactive, its row is lost, and the
  // same object can start again after the reconnect.
  db_.setConnected(false);
  EXPECT_FALSE(t.Active());
  db_.Open();
  EXPECT_EQ(rows(), 0);
  t.StartTransaction();  // a new one on the new attachment
  EXPECT_TRUE(t.Active());
}

TEST_F(ConnectionTest, NameChangesOnlyWhileDisconnectedAndFailedConnectsCarryTheEngineMessage) {
  db_.Open();
  db_.Open();  // writing the value it has does nothing
  db_.setDatabaseName(path_);  // the same name is no change
  try {
    db_.setDatabaseName(path_ + ".outro");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Cannot perform operation -- DB is currently open");
  }
  EXPECT_EQ(db_.DatabaseName(), path_);
  db_.Close();
  // The engine's own message, without the password; nothing listens on port 3999. The system's
  // reason is in the locale's language.
  const std::pair<QString, QString> failures[] = {
      {test::testFolder() + "/faltando/zel.fdb", QString::fromLocal8Bit(std::strerror(ENOENT))},
      {"127.0.0.1/3999:/x.fdb", "Unable to complete network request to host \"127.0.0.1\""},
  };
  for (const auto& [name, message] : failures) {
    db_.setDatabaseName(name);
    try {
      db_.Open();
      ADD_FAILURE() << "connected to " << name.toStdString();
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(message)) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains("masterkey"));
    }
    EXPECT_FALSE(db_.Connected());
  }
}

TEST_F(ConnectionTest, SettingsAreReadAtEveryConnect) {
  db_.Open();
  EXPECT_FALSE(db_.webMode());  // no settings file: direct mode
  db_.Close();

  writeIni("[General]\r\nWebServerActive=1\r\nWebServerShowWait=1\r\nURLBase=http://zel.example\r\n"
           "ProxyEnabled=1\r\nProxyHost=proxy\r\nProxyPorta=3128\r\nProxyUsuario=u\r\nProxySenha=s\r\n");
  // With UseRegProps left at its default the file wins: this value is replaced when the connection
  // opens.
  db_.KestMultiTierProps().URL = "set in the screen";
  db_.Open();
  const TKestMultiTierProps& p = db_.KestMultiTierProps();
  EXPECT_TRUE(p.Active);
  EXPECT_TRUE(p.ShowWait);
  EXPECT_EQ(p.URL, "http://zel.example");
  EXPECT_TRUE(p.UseProxy);
  EXPECT_EQ(p.ProxyHost, "proxy");
  EXPECT_EQ(p.ProxyPort, 3128);
  EXPECT_EQ(p.ProxyUser, "u");
  EXPECT_EQ(p.ProxyPass, "s");
  // The file does not name a web server, so this is the default.
  EXPECT_EQ(p.WebServer, "izelwebserver.dll");
  db_.Close();

  writeIni("[General]\r\nWebServerActive=0\r\n");
  db_.Open();
  EXPECT_FALSE(db_.webMode());
  // A key missing from the file clears the property. The address read at the previous connect does
  // not linger.
  EXPECT_TRUE(db_.KestMultiTierProps().URL.isEmpty());
  db_.Close();

  TKestIBDatabase own("IBDados");
  // With UseRegProps off the file is not applied: neither its web mode nor its URLBase reaches
  // this connection.
  own.UseRegProps = false;
  own.KestMultiTierProps().URL = "kept";
  own.setDatabaseName(path_);
  writeIni("[General]\r\nWebServerActive=1\r\nURLBase=ignored\r\n");
  own.Open();
  EXPECT_FALSE(own.webMode());
  EXPECT_EQ(own.KestMultiTierProps().URL, "kept");
}

TEST_F(ConnectionTest, WebModeOpensNoAttachmentAndTransactionsDoNothing) {
  writeIni("[General]\r\nWebServerActive=1\r\n");
  db_.Close();
  // A path that does not exist: Open() can succeed only if nothing tries to attach to it.
  db_.setDatabaseName("servidor:/caminho/que/nao/existe.fdb");
  int boxes = 0;
  // Counts the dialogs and answers each one, so an unexpected login box shows up in the count.
  ScopedResponder responder([&](const Dialogs::Request&) {
    ++boxes;
    return Dialogs::Answer{};
  });
  db_.Open();  // without AlwaysConnected no login is sent
  EXPECT_TRUE(db_.Connected());
  EXPECT_THROW(db_.attachment(), Error);
  db_.Close();
  EXPECT_FALSE(db_.Connected());
  EXPECT_EQ(boxes, 0);

  TKestIBTransaction t(&db_);
  t.setActive(true);
  EXPECT_FALSE(t.Active());
  t.StartTransaction();
  // In direct mode the second start would throw; here start, commit and setActive are all accepted
  // and Active stays false.
  t.StartTransaction();
  EXPECT_FALSE(t.Active());
  t.Commit();
  t.setActive(false);

  TKestIBQuery q("Qry_Produtos");
  q.Database = &db_;
  q.Transaction = &t;
  q.SQL().setText("update produtos set nome = :n");
  q.ParamByName("n").setAsString("x");
  // Without URLBase the address has no host: the HTTP client's error, which holds no password.
  for (const char* sql : {"update produtos set nome = :n", "select * from produtos"}) {
    q.SQL().setText(sql);
    try {
      // A select returns rows and goes through Open(), the update through ExecSQL(); both must
      // fail with the same kind of error.
      if (q.SQL().Text().startsWith("select")) q.Open(); else q.ExecSQL();
      ADD_FAILURE() << sql;
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith("HTTP: ")) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("/izelwebserver.dll/sql")) << e.message().toStdString();
      EXPECT_FALSE(e.message().contains("masterkey"));
    }
  }
  // The test never sets these three on the query: running it copied them from the connection.
  EXPECT_EQ(q.DataBaseName, "servidor:/caminho/que/nao/existe.fdb");
  EXPECT_EQ(q.User, "SYSDBA");
  EXPECT_EQ(q.Password, "masterkey");
  EXPECT_FALSE(q.Active());
}

}  // namespace
}  // namespace mercalis

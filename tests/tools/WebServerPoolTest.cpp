// zel-webserver's attachments kept between requests, on the test server: reused by their own
// login only, refused as soon as the server refuses the login, replaced when they died, and
// never carrying anything of one request into the next.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QUrl>
#include <chrono>
#include <thread>

#include "data/firebird/FbApi.h"
#include "fixtures/ScopedEnvironment.h"
#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
#include "platform/Error.h"
#include "plugin/Branch.h"
#include "relay/LinkRelay.h"

namespace mercalis::test {
namespace {

const char kLoginRefused[] = "Your user name and password are not defined";

// A server account for one test, dropped with the object.
class Account {
 public:
  Account(const TestDatabaseSet& set, const char* stem)
      : set_(set), name_(QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(::getpid())),
        password_(QStringLiteral("pw%1").arg(::getpid() % 100000)) {
    service()->addUser(name_, password_);
  }
  ~Account() {
    try {
      service()->deleteUser(name_);
    } catch (const Error&) {
      // Dropped by the test.
    }
  }
  const QString& name() const { return name_; }
  const QString& password() const { return password_; }
  void drop() { service()->deleteUser(name_); }

 private:
  std::unique_ptr<fb::ServiceHandle> service() const {
    return fb::ServiceHandle::attach(qEnvironmentVariable("MERCALIS_TEST_SERVER"), set_.user(), set_.password());
  }
  const TestDatabaseSet& set_;
  QString name_, password_;
};

// The module's two posts, through the real HTTP front.
class Client {
 public:
  explicit Client(const WebGateway& gateway) : http_("127.0.0.1", gateway.port()) {
    http_.set_read_timeout(std::chrono::seconds(60));
  }
  std::string statement(const QString& db, const QString& user, const QString& password, const QString& sql) {
    return post("/izelwebserver.dll/sql", "z=false&db=" + encoded(db) + "&u=" + encoded(user) + "&p=" +
                                              encoded(password) + "&q=" + encoded(sql) + "&");
  }
  std::string login(const QString& db, const QString& user, const QString& password) {
    return post("/izelwebserver.dll/login", "db=" + encoded(db) + "&u=" + encoded(user) + "&p=" + encoded(password) + "&");
  }

 private:
  static std::string encoded(const QString& value) { return QUrl::toPercentEncoding(value).toStdString(); }
  std::string post(const char* path, const std::string& body) {
    auto reply = http_.Post(path, body, "application/x-www-form-urlencoded");
    return reply ? reply->body : "<no answer>";
  }
  httplib::Client http_;
};

// The value of a column of the first row of a data packet; empty when it is null or absent.
QString firstRowValue(const std::string& packet, const char* column) {
  const QRegularExpression value(QStringLiteral("<ROW [^>]*\\b%1=\"([^\"]*)\"").arg(QLatin1String(column)));
  return value.match(QString::fromStdString(packet)).captured(1);
}

const char kConnection[] = "select current_connection as conexao, current_user as usuario from rdb$database";

class WebServerPool : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (TestDatabaseSet::serverConfigured()) set_ = new TestDatabaseSet({.server = true});
  }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  void SetUp() override { MERCALIS_SKIP_WITHOUT_TEST_SERVER(); }

  static QString db() { return set_->branch(BranchId::Dorval); }
  // The attachment a request of this login ran on, by the engine's number.
  static QString connectionOf(Client& client, const QString& database, const Account& account) {
    const std::string reply = client.statement(database, account.name(), account.password(), kConnection);
    EXPECT_EQ(firstRowValue(reply, "USUARIO"), account.name()) << reply.substr(0, 400);
    return firstRowValue(reply, "CONEXAO");
  }
  static void asSysdba(const QString& database, const QString& sql) { set_->attach(database)->executeImmediate(sql); }

  static TestDatabaseSet* set_;
};
TestDatabaseSet* WebServerPool::set_ = nullptr;

TEST_F(WebServerPool, ALoginsStatementsShareItsAttachmentAndNoOtherLoginGetsIt) {
  Account clerk(*set_, "POOL_BALCAO"), other(*set_, "POOL_GERENTE");
  WebGateway gateway;
  Client client(gateway);
  EXPECT_EQ(client.login(db(), clerk.name(), clerk.password()), "true");
  const QVariant opened = set_->queryValue(
      db(), "select mon$attachment_id from mon$attachments where mon$user = '" + clerk.name() + "'");
  const QString first = connectionOf(client, db(), clerk);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first, opened.toString()) << "the login's attachment serves its first statement";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(connectionOf(client, db(), clerk), first) << "the login's attachment serves again";

  const QString others = connectionOf(client, db(), other);
  EXPECT_FALSE(others.isEmpty());
  EXPECT_NE(others, first) << "another user has an attachment of his own";

  // The same user with another password is another login: the server refuses it, although an
  // attachment of the user lies idle.
  for (const QString& wrong : {QStringLiteral("errada"), QString()}) {
    const std::string refused = client.statement(db(), clerk.name(), wrong, kConnection);
    EXPECT_NE(refused.find("<TITLE>ZEL.Net</TITLE>"), std::string::npos) << refused.substr(0, 300);
    EXPECT_NE(refused.find(kLoginRefused), std::string::npos) << refused.substr(0, 300);
    EXPECT_EQ(client.login(db(), clerk.name(), wrong), "false");
  }
  EXPECT_EQ(connectionOf(client, db(), clerk), first) << "the refusals did not touch the login's attachment";

  const QString log = gateway.log();
  EXPECT_FALSE(log.contains(clerk.password()));
  EXPECT_FALSE(log.contains(other.password()));
  EXPECT_FALSE(log.contains("errada"));
}

// The client library takes a user name or password left out from ISC_USER and ISC_PASSWORD of
// the environment; the gateway states empty ones, so they never log in as its environment's.
TEST_F(WebServerPool, AnEmptyLoginNeverBorrowsTheGatewaysEnvironment) {
  const ScopedEnvironment user("ISC_USER", set_->user().toUtf8()), password("ISC_PASSWORD", set_->password().toUtf8());
  WebGateway gateway;
  Client client(gateway);
  const std::string kept = client.statement(db(), set_->user(), set_->password(), kConnection);
  ASSERT_FALSE(firstRowValue(kept, "CONEXAO").isEmpty()) << kept.substr(0, 300);  // his attachment lies idle
  for (const auto& [name, secret] : {std::pair{set_->user(), QString()}, std::pair{QString(), QString()}}) {
    const std::string refused = client.statement(db(), name, secret, kConnection);
    EXPECT_NE(refused.find("<TITLE>ZEL.Net</TITLE>"), std::string::npos) << refused.substr(0, 300);
    EXPECT_EQ(client.login(db(), name, secret), "false") << name.toStdString();
  }
}

// Every request asks the server for its login before an idle attachment serves it.
TEST_F(WebServerPool, APasswordChangedOrAnAccountDroppedOnTheServerIsRefusedAtTheNextRequest) {
  Account clerk(*set_, "POOL_TROCA");
  WebGateway gateway;
  Client client(gateway);
  const QString kept = connectionOf(client, db(), clerk);
  ASSERT_FALSE(kept.isEmpty());
  ASSERT_EQ(connectionOf(client, db(), clerk), kept);

  asSysdba(db(), "alter user " + clerk.name() + " password 'nova123'");
  const std::string old = client.statement(db(), clerk.name(), clerk.password(), kConnection);
  EXPECT_NE(old.find(kLoginRefused), std::string::npos) << old.substr(0, 300);
  EXPECT_EQ(client.login(db(), clerk.name(), clerk.password()), "false");
  const std::string renewed = client.statement(db(), clerk.name(), "nova123", kConnection);
  EXPECT_EQ(firstRowValue(renewed, "USUARIO"), clerk.name()) << renewed.substr(0, 300);
  const QString again = firstRowValue(renewed, "CONEXAO");
  EXPECT_NE(again, kept) << "the old password's attachment never serves the new one";
  EXPECT_EQ(firstRowValue(client.statement(db(), clerk.name(), "nova123", kConnection), "CONEXAO"), again);

  clerk.drop();
  const std::string dropped = client.statement(db(), clerk.name(), "nova123", kConnection);
  EXPECT_NE(dropped.find(kLoginRefused), std::string::npos) << dropped.substr(0, 300);
  EXPECT_EQ(client.login(db(), clerk.name(), "nova123"), "false");
  EXPECT_FALSE(gateway.log().contains("nova123"));
}

// An idle attachment that the server killed, or whose connection broke (as at a restart of the
// server), is replaced before anything of the request is sent; the client sees nothing of it.
TEST_F(WebServerPool, AnIdleAttachmentThatDiedIsReplacedUnseen) {
  Account clerk(*set_, "POOL_QUEDA");
  const QString path = db().mid(db().indexOf(u':') + 1);
  relay::LinkRelay link("127.0.0.1", 3050);
  const QString throughLink = QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(path);
  WebGateway gateway;
  Client client(gateway);

  const QString killed = connectionOf(client, db(), clerk);
  ASSERT_FALSE(killed.isEmpty());
  asSysdba(db(), "delete from mon$attachments where mon$attachment_id = " + killed);
  const QString afterKill = connectionOf(client, db(), clerk);
  EXPECT_FALSE(afterKill.isEmpty());
  EXPECT_NE(afterKill, killed);

  const QString cut = connectionOf(client, throughLink, clerk);
  ASSERT_FALSE(cut.isEmpty());
  ASSERT_EQ(connectionOf(client, throughLink, clerk), cut) << "kept through the link";
  link.cutAll();
  const QString afterCut = connectionOf(client, throughLink, clerk);
  EXPECT_FALSE(afterCut.isEmpty());
  EXPECT_NE(afterCut, cut);
  EXPECT_FALSE(gateway.log().contains(" error ")) << gateway.log().toStdString();
}

// Firebird 3 cannot reset a session: an attachment whose request may have left something in it
// is closed, so the next request meets a session as new.
TEST_F(WebServerPool, NothingARequestLeavesInItsSessionReachesTheNext) {
  Account clerk(*set_, "POOL_SESSAO");
  const QString centre = set_->centres().at(0), support = set_->support();
  // Databases whose own definitions leave state in a session.
  asSysdba(centre, "create global temporary table guardadas (x integer) on commit preserve rows");
  asSysdba(centre, "grant all on guardadas to user " + clerk.name());
  asSysdba(support, "create table marcadas (x integer)");
  asSysdba(support, "grant all on marcadas to user " + clerk.name());
  asSysdba(support,
           "create trigger marca_sessao for marcadas after insert as begin "
           "rdb$set_context('USER_SESSION', 'MARCA', 'gatilho'); end");
  const QString readMark = "select rdb$get_context('USER_SESSION', 'MARCA') as marca, "
                           "(select count(*) from mon$transactions where mon$attachment_id = current_connection) "
                           "as transacoes from rdb$database";
  struct Case {
    const char* what;
    QString database, leaving, reading, column, expected;
  } cases[] = {
      {"a session variable", db(), "select rdb$set_context('USER_SESSION', 'MARCA', 'x') from rdb$database", readMark,
       "MARCA", ""},
      {"a session variable set by a block", db(),
       "execute block as begin rdb$set_context('USER_SESSION', 'MARCA', 'y'); end", readMark, "MARCA", ""},
      {"a transaction of the statement's own", db(), "set transaction", readMark, "TRANSACOES", "1"},
      {"a failed statement", db(), "select rdb$set_context('USER_SESSION', 'MARCA', 'z') / 0 from rdb$database",
       readMark, "MARCA", ""},
      {"a session variable set by a trigger", support, "insert into marcadas values (1)", readMark, "MARCA", ""},
      {"a kept row of a temporary table", centre, "insert into guardadas values (1)",
       "select count(*) as linhas from guardadas", "LINHAS", "0"},
  };
  WebGateway gateway;
  Client client(gateway);
  for (const Case& c : cases) {
    client.statement(c.database, clerk.name(), clerk.password(), c.leaving);
    const std::string next = client.statement(c.database, clerk.name(), clerk.password(), c.reading);
    EXPECT_TRUE(next.starts_with("<?xml")) << c.what << ": " << next.substr(0, 300);
    EXPECT_EQ(firstRowValue(next, c.column.toLatin1().constData()), c.expected) << c.what;
  }
  // A plain statement leaves nothing, so its attachment serves again.
  const QString kept = connectionOf(client, db(), clerk);
  EXPECT_EQ(connectionOf(client, db(), clerk), kept);
}

// A trigger made on the server after an attachment was kept: the attachment was judged by the
// definitions it saw, so it is not used again under new ones.
TEST_F(WebServerPool, DefinitionsChangedOnTheServerAreMetByANewAttachment) {
  Account clerk(*set_, "POOL_GATILHO");
  const QString database = set_->centres().at(1);
  asSysdba(database, "create table vendas_marcadas (x integer)");
  asSysdba(database, "grant all on vendas_marcadas to user " + clerk.name());
  WebGateway gateway;
  Client client(gateway);
  const QString kept = connectionOf(client, database, clerk);
  ASSERT_EQ(connectionOf(client, database, clerk), kept);

  asSysdba(database,
           "create trigger marca_venda for vendas_marcadas after insert as begin "
           "rdb$set_context('USER_SESSION', 'MARCA', 'depois'); end");
  EXPECT_EQ(client.statement(database, clerk.name(), clerk.password(), "insert into vendas_marcadas values (1)").find(
                "ZEL.Net"),
            std::string::npos);
  const std::string next = client.statement(database, clerk.name(), clerk.password(),
                                            "select rdb$get_context('USER_SESSION', 'MARCA') as marca, "
                                            "current_connection as conexao from rdb$database");
  EXPECT_TRUE(next.starts_with("<?xml")) << next.substr(0, 300);
  EXPECT_EQ(firstRowValue(next, "MARCA"), "");
  EXPECT_NE(firstRowValue(next, "CONEXAO"), kept);
}

// An attachment keeps the rights it has read; it is closed once its life is over, so a right
// withdrawn on the server reaches the gateway within that time. With a life of 0 every request
// attaches anew.
TEST_F(WebServerPool, AnAttachmentServesForItsLifeOnlySoAWithdrawnRightArrives) {
  Account clerk(*set_, "POOL_DIREITO");
  asSysdba(db(), "create table reservada (x integer)");
  asSysdba(db(), "grant select on reservada to user " + clerk.name());
  const QString count = "select count(*) as quantos from reservada";
  {
    WebGateway gateway({"--attachment-life", "2"});
    Client client(gateway);
    const QString kept = connectionOf(client, db(), clerk);
    EXPECT_TRUE(client.statement(db(), clerk.name(), clerk.password(), count).starts_with("<?xml"));
    asSysdba(db(), "revoke select on reservada from user " + clerk.name());
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string refused = client.statement(db(), clerk.name(), clerk.password(), count);
    EXPECT_NE(refused.find("no permission for SELECT access to TABLE RESERVADA"), std::string::npos)
        << refused.substr(0, 300);
    EXPECT_NE(connectionOf(client, db(), clerk), kept);
  }
  {
    WebGateway gateway({"--attachment-life", "0"});
    Client client(gateway);
    const QString first = connectionOf(client, db(), clerk);
    EXPECT_NE(connectionOf(client, db(), clerk), first);
  }
}

}  // namespace
}  // namespace mercalis::test

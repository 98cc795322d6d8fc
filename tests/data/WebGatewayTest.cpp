// The transport behind the real zel-webserver on a demo set on the test server: what arrives
// through the gateway equals what the direct mode reads.
#include <gtest/gtest.h>

#include <QFile>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/Branch.h"

namespace mercalis {
namespace {

// What an Open that fails raises; empty when it opens.
QString messageOfOpen(TKestIBQuery& query) {
  try {
    query.Open();
  } catch (const Error& e) {
    return e.message();
  }
  return {};
}

// One column for each kind of field the transport has to carry, so comparing all columns of this
// table covers the type mapping.
const char kTypesTable[] =
    "create table tipos (id integer not null primary key, pequeno smallint, grande bigint, real_ double precision, "
    "valor numeric(15,2), dia date, hora time, momento timestamp, nome varchar(40), sigla char(5), ativo boolean, "
    "obs blob sub_type text, foto blob sub_type binary)";

// The demo set and the gateway are built once for the suite and shared, so a row changed by one
// test stays changed for the next. Each test gets its own copy of the settings, its own database
// object and a responder that collects message boxes.
class WebGateway : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without a server both pointers stay null; SetUp then skips each test, and deleting null at
    // the end does nothing.
    if (!test::TestDatabaseSet::serverConfigured()) return;
    set_ = new test::TestDatabaseSet({.demo = true, .products = 60, .server = true, .branchesOnly = true});
    auto attachment = set_->attach(dorval());
    attachment->executeImmediate(kTypesTable);
    fb::TransactionHandle t(*attachment);
    // Row 1 holds extreme values, quotes, markup characters, a line break and a blob of over 40000
    // characters. Row 2 is null except for its id, and row 3 has empty texts and a zero, so that
    // null and empty can be told apart.
    for (const char* insert :
         {"insert into tipos values (1, -32768, 9000000000000000000, -1.5e300, 1234567.89, '1899-12-30', '23:59:59.999', "
          "'2024-03-07 15:30:05.123', 'Ação \"Ç\" <ã> & ''é'' € Œ', 'AB', true, 'linha 1' || ascii_char(13) || "
          "ascii_char(10) || 'Observação longa ' || lpad('', 40000, 'x'), x'00FF10')",
          "insert into tipos (id) values (2)",
          "insert into tipos (id, nome, obs, valor) values (3, '', '', 0)"})
      fb::StatementHandle(*attachment, t, QString::fromUtf8(insert)).execute();
    // The gateway reads over connections of its own and would not see these rows before the
    // commit.
    t.commit();
    gateway_ = new test::WebGateway;
  }
  static void TearDownTestSuite() {
    // The gateway goes first, while the databases it serves still exist.
    delete gateway_;
    delete set_;
  }
  static QString dorval() { return set_->branch(BranchId::Dorval); }

  void SetUp() override {
    // Has to stand before the first use of set_, which is null when no server is configured.
    MERCALIS_SKIP_WITHOUT_TEST_SERVER();
    ini_ = set_->root() + "/web.ini";
    // QFile::copy does not overwrite, so the file left by the previous test must go first or its
    // settings would stay in force.
    QFile::remove(ini_);
    QFile::copy(set_->iniPath(), ini_);
    QFile file(ini_);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The gateway's address is known only once it runs, so it is appended to the copy and the
    // set's own ini stays unchanged.
    file.write(("\n[General]\nURLBase=" + gateway_->url() + "\n").toUtf8());
    file.close();
    setWebMode(true);
    db_.setDatabaseName(dorval());
    db_.Params() << "user_name=" + set_->user() << "password=" + set_->password();
    db_.AlwaysConnected = true;
    query_.Database = &db_;
    query_.Transaction = &transaction_;
  }
  void TearDown() override {
    db_.Close();
    // gtest runs TearDown after a skipped SetUp too, hence the null check. The variable goes back
    // to the set's own ini, because the copy is specific to one test.
    if (set_) qputenv("ZEL_INI", QFile::encodeName(set_->iniPath()));
  }
  // Switches the copy of the settings between web-server and direct mode; the next connect reads it.
  void setWebMode(bool web) {
    QFile file(ini_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // A plain text swap of the flag: it relies on the key being written exactly so in the ini, and
    // changes nothing when the wanted mode is already set.
    text.replace(web ? "WebServerActive=0" : "WebServerActive=1", web ? "WebServerActive=1" : "WebServerActive=0");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    qputenv("ZEL_INI", QFile::encodeName(ini_));
    // An open connection would stay in its old mode; closing it makes the next connect read the
    // new setting.
    db_.Close();
  }
  void openBoth(const QString& sql, TKestIBQuery& direct) {
    // The direct reading comes first. Switching to web mode closes the database, and the tests
    // still read the direct rows after that, from what was already loaded.
    setWebMode(false);
    TKestIBTransaction t(&db_);
    direct.Database = &db_;
    direct.Transaction = &t;
    direct.SQL().setText(sql);
    direct.Open();
    setWebMode(true);
    db_.Open();
    query_.SQL().setText(sql);
    query_.Open();
  }

  static test::TestDatabaseSet* set_;
  static test::WebGateway* gateway_;
  QString ini_;
  // Declared before the responder, whose callback writes into it.
  std::vector<Dialogs::Request> boxes_;
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{};
  }};
  // Order matters: the transaction takes the address of the database, so the database must be
  // built first and destroyed last.
  TKestIBDatabase db_{"AIBZEL"};
  TKestIBTransaction transaction_{&db_};
  TKestIBQuery query_{"Qry_Geral"};
};
test::TestDatabaseSet* WebGateway::set_ = nullptr;
test::WebGateway* WebGateway::gateway_ = nullptr;

TEST_F(WebGateway, TheLoginIsCheckedByTheEngine) {
  db_.Open();
  EXPECT_TRUE(db_.Connected());
  EXPECT_TRUE(boxes_.empty());
  db_.Close();
  db_.Params().clear();
  db_.Params() << "user_name=" + set_->user() << "password=errada";
  // A refused login does not raise; it is told in one message box and the database just stays
  // closed.
  db_.Open();
  EXPECT_FALSE(db_.Connected());
  ASSERT_EQ(boxes_.size(), 1u);
  // The second line is the server's reply as it came.
  EXPECT_EQ(boxes_[0].text, "Não foi possível conectar. Usuário/Senha inválidos\nfalse");
  const QString log = gateway_->log();
  EXPECT_TRUE(log.contains("/izelwebserver.dll/login")) << log.toStdString();
  // Neither the wrong password nor the right one may reach the gateway's log, though both logins
  // passed through it.
  EXPECT_FALSE(log.contains("errada"));
  EXPECT_FALSE(log.contains(set_->password()));
}

// The set's file named without its server would be the embedded engine's, which checks no
// password: the gateway refuses it, and the module says why it cannot connect.
TEST_F(WebGateway, ADatabaseNamedWithoutItsServerIsRefusedWhateverTheLogin) {
  const QString path = dorval().mid(dorval().indexOf(u':') + 1);
  for (const QString& password : {set_->password(), QStringLiteral("qualquer")}) {
    db_.Close();
    db_.setDatabaseName(path);
    db_.Params().clear();
    db_.Params() << "user_name=QUALQUER" << "password=" + password;
    try {
      db_.Open();
      FAIL() << "connected to " << path.toStdString();
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains("não nomeia um servidor (servidor:caminho)")) << e.message().toStdString();
    }
    EXPECT_FALSE(db_.Connected());
  }
  // A statement naming the path alone gets the error page and no row.
  db_.setDatabaseName(dorval());
  db_.Params().clear();
  db_.Params() << "user_name=" + set_->user() << "password=" + set_->password();
  db_.Open();
  TKestIBQuery bare("Qry_Caminho");
  TKestIBDatabase pathOnly("IBCD");
  pathOnly.setDatabaseName(path);
  pathOnly.Params() = db_.Params();
  pathOnly.Open();  // another connection than AIBZEL: no login request
  bare.Database = &pathOnly;
  bare.Transaction = &transaction_;
  bare.SQL().setText("select codigo from produtos");
  const QString raised = messageOfOpen(bare);
  EXPECT_TRUE(raised.contains("não nomeia um servidor")) << raised.toStdString();
  EXPECT_TRUE(boxes_.empty()) << "the caller shows the one box";
}

TEST_F(WebGateway, EveryFieldTypeArrivesAsTheDirectModeReadsIt) {
  TKestIBQuery direct("Qry_Direto");
  // Both results are ordered by id, so rows can be compared by their index.
  openBoth("select * from tipos order by id", direct);
  EXPECT_TRUE(boxes_.empty());
  ASSERT_EQ(query_.fieldCount(), direct.fieldCount());
  ASSERT_EQ(query_.RecordCount(), 3);
  ASSERT_EQ(direct.RecordCount(), 3);
  for (int i = 0; i < direct.fieldCount(); ++i) {
    const Field& d = direct.fieldAt(i);
    const Field& w = query_.fieldAt(i);
    SCOPED_TRACE(d.FieldName().toStdString());
    EXPECT_EQ(w.FieldName(), d.FieldName());
    EXPECT_EQ(w.DataType(), d.DataType());
    EXPECT_EQ(w.Size(), d.Size());
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(w.isNullAt(row), d.isNullAt(row)) << row;
      EXPECT_EQ(w.valueAt(row), d.valueAt(row)) << row;
    }
  }
  // The doubled quotes of the insert are SQL escapes and arrive as single ones. Checking the text
  // itself rules out that both modes misread it in the same way.
  EXPECT_EQ(query_.FieldByName("NOME").stringAt(0), QString::fromUtf8("Ação \"Ç\" <ã> & 'é' € Œ"));
  EXPECT_TRUE(query_.FieldByName("OBS").stringAt(0).startsWith(QString::fromUtf8("linha 1\r\nObservação longa xx")));
}

TEST_F(WebGateway, AnUpdateChangesTheDatabaseAndAnEngineErrorArrivesAsTheErrorPage) {
  db_.Open();
  query_.SQL().setText("update tipos set nome = :xNome where id = :xId");
  query_.ParamByName("xNome").setAsString("O'BRIEN & FILHOS");
  query_.ParamByName("xId").setAsInteger(2);
  query_.ExecSQL();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(set_->queryValue(dorval(), "select nome from tipos where id = 2").toString(), "O'BRIEN & FILHOS");

  // A refused select too: the engine's message raised, as in direct mode, for the caller's one box.
  query_.SQL().setText("select * from nao_existe");
  const QString raised = messageOfOpen(query_);
  EXPECT_TRUE(raised.contains("Table unknown\n-NAO_EXISTE")) << raised.toStdString();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(query_.Active());

  // A refused change raises the engine's message for the screen to report once; no box of its own.
  boxes_.clear();
  query_.SQL().setText("update tipos set id = 1 where id = 3");  // a primary key violated
  try {
    query_.ExecSQL();
    FAIL() << "a refused update ended as a success";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("PRIMARY or UNIQUE KEY")) << e.message().toStdString();
  }
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace mercalis

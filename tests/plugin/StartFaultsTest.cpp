// Failures at the start of the module name their cause: texts from the host that no connection
// takes, a settings file that could not serve, and a support login refused after the user's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <sys/stat.h>

#include "fixtures/QtPrinters.h"
#include "fixtures/ScopedEnvironment.h"
#include "fixtures/TestDatabaseSet.h"
#include "mercalis/plugin.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/text/Win1252.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {
namespace {

// A host window that opens the module through the export with every box recorded.
class StartFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new TestDatabaseSet(); }
  static void TearDownTestSuite() { delete set_; }
  void SetUp() override {
    host_.resize(800, 500);
    host_.show();
  }
  void TearDown() override { closeScreen(); }

  // CallProc with these texts (null pointers where std::nullopt) and the boxes it showed.
  TFormPrincipal* callProc(const std::optional<QString>& database, const std::optional<QString>& user,
                           const std::optional<QString>& password) {
    closeScreen();
    boxes_.clear();
    auto bytes = [](const std::optional<QString>& text) { return text ? win1252::fromQString(*text) : QByteArray(); };
    const QByteArray d = bytes(database), u = bytes(user), p = bytes(password);
    CallProc("Produtos", &host_, 3, 0, database ? d.constData() : nullptr, user ? u.constData() : nullptr,
             password ? p.constData() : nullptr, nullptr);
    return qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
  }
  void closeScreen() {
    if (auto* screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data())) screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static TestDatabaseSet* set_;
  QWidget host_;
  std::vector<Dialogs::Request> boxes_;
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{};
  }};
};
TestDatabaseSet* StartFaults::set_ = nullptr;

TEST_F(StartFaults, HostTextsThatNoConnectionTakesAreNamed) {
  const QString dorval = set_->branch(BranchId::Dorval);
  struct Case {
    const char* what;
    std::optional<QString> database, user, password;
    QString message;
  };
  const std::vector<Case> cases = {
      {"a null database name", std::nullopt, "SYSDBA", "", "Nenhum banco de dados foi informado."},
      {"an empty one", "", "SYSDBA", "", "Nenhum banco de dados foi informado."},
      {"a blank one", "   ", "SYSDBA", "", "Nenhum banco de dados foi informado."},
      {"a database name of 5000 characters", "srv:" + QString(4996, 'd'), "SYSDBA", "",
       "O nome do banco de dados tem 5000 caracteres; o máximo é 1024."},
      {"a user name of 300 characters", dorval, QString(300, 'U'), "", "O nome do usuário tem 300 caracteres; o máximo é 31."},
      {"a password of 70000 characters", dorval, "SYSDBA", QString(70000, 'p'),
       "A senha é longa demais: o máximo é 255 bytes."},
  };
  for (const Case& c : cases) {
    TFormPrincipal* screen = callProc(c.database, c.user, c.password);
    ASSERT_NE(screen, nullptr) << c.what;
    ASSERT_EQ(boxes_.size(), 1u) << c.what;
    EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Information) << c.what;
    EXPECT_EQ(boxes_[0].text, c.message) << c.what;
    EXPECT_FALSE(screen->AIBZEL.Connected()) << c.what;
  }
  // And the longest texts that fit still open the list.
  TFormPrincipal* screen = callProc(dorval, "SYSDBA", QString(255, 'p'));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(boxes_.empty()) << boxes_[0].text.toStdString();
  EXPECT_TRUE(screen->Qry_Produtos.Active());
}

TEST_F(StartFaults, ASettingsFileThatCannotServeIsNamedWithTheFailure) {
  QTemporaryDir folder;
  const QString fifo = folder.filePath("fifo.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString empty = folder.filePath("vazio.ini");
  QFile(empty).open(QIODevice::WriteOnly);
  const std::vector<std::pair<QString, QString>> files = {
      {"/dev/zero", "não é um arquivo comum"},
      {fifo, "não é um arquivo comum"},
      {empty, "o arquivo está vazio"},
      {folder.filePath("ausente.ini"), "o arquivo não existe"},
  };
  for (const auto& [file, problem] : files) {
    ScopedEnvironment ini("ZEL_INI", QFile::encodeName(file));
    // The host writes the head office as the system does; nothing maps it without the settings.
    callProc("d:\\zel\\dados\\zel.fdb", "SYSDBA", "");
    ASSERT_EQ(boxes_.size(), 1u) << file.toStdString();
    EXPECT_TRUE(boxes_[0].text.endsWith("\n\nArquivo de configuração " + file + ": " + problem + "."))
        << boxes_[0].text.toStdString();
  }
}

TEST(SupportLogin, ARefusalSaysItWasTheSupportLoginFromTheSettings) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  QFile original(served.iniPath());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(original.readAll());
  text.replace("SupportPassword=" + served.password(), "SupportPassword=nao-e-esta");
  QTemporaryDir folder;
  const QString edited = folder.filePath("ZEL.ini");
  QFile copy(edited);
  ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
  copy.write(text.toUtf8());
  copy.close();
  ScopedEnvironment ini("ZEL_INI", QFile::encodeName(edited));

  std::vector<Dialogs::Request> boxes;
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  });
  QWidget host;
  host.resize(800, 500);
  host.show();
  const QByteArray database = win1252::fromQString(served.branch(BranchId::Dorval));
  const QByteArray password = served.password().toUtf8();
  CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", password.constData(), nullptr);
  auto* screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(boxes.empty());
  ASSERT_TRUE(screen->Qry_Produtos.Active()) << "the user's own login worked";

  PluginState.UserName = QStringLiteral("GERENTE");  // a user whose rights the gate reads
  screen->AplicarPrivilegios();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(boxes[0].text.startsWith("A conexão de suporte, com o usuário e a senha de SupportUser e SupportPassword "
                                       "da seção [Mercalis] de " +
                                       edited + ", foi recusada:\nYour user name and password are not defined"))
      << boxes[0].text.toStdString();
  EXPECT_FALSE(boxes[0].text.contains("nao-e-esta"));
  screen->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace mercalis::test

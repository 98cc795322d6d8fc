// Failures at the start of the module name their cause: texts from the host that no connection
// takes, a settings file that could not serve, and a support login refused after the user's own.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "RecordingHost.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/ScopedEnvironment.h"
#include "fixtures/TestDatabaseSet.h"
#include "plugin/PluginState.h"
#include "screens/EditedSettings.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {
namespace {

class StartFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new TestDatabaseSet(); }
  static void TearDownTestSuite() { delete set_; }

  static TestDatabaseSet* set_;
  RecordingHost host_;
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
    TFormPrincipal* screen = host_.callProc(c.database, c.user, c.password);
    ASSERT_NE(screen, nullptr) << c.what;
    ASSERT_EQ(host_.boxes.size(), 1u) << c.what;
    EXPECT_EQ(host_.boxes[0].kind, Dialogs::Kind::Information) << c.what;
    EXPECT_EQ(host_.boxes[0].text, c.message) << c.what;
    EXPECT_FALSE(screen->AIBZEL.Connected()) << c.what;
  }
  // And the longest texts that fit still open the list.
  TFormPrincipal* screen = host_.callProc(dorval, "SYSDBA", QString(255, 'p'));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(host_.boxes.empty()) << host_.boxes[0].text.toStdString();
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
    host_.callProc("d:\\zel\\dados\\zel.fdb", "SYSDBA", "");
    ASSERT_EQ(host_.boxes.size(), 1u) << file.toStdString();
    EXPECT_TRUE(host_.boxes[0].text.startsWith("Arquivo de configuração " + file + ": " + problem + ".\n\n"))
        << host_.boxes[0].text.toStdString();
  }
}

// After the user's own successful login, a wrong support password, or none at all while the
// environment holds SYSDBA's: the box says it was the support login of the settings.
TEST(SupportLogin, ARefusalSaysItWasTheSupportLoginFromTheSettings) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  ScopedEnvironment user("ISC_USER", "SYSDBA");
  ScopedEnvironment password("ISC_PASSWORD", served.password().toUtf8());
  const QString supportLogin = "SupportUser=SYSDBA\nSupportPassword=" + served.password() + "\n";
  for (const QString& replacement : {QStringLiteral("SupportUser=SYSDBA\nSupportPassword=nao-e-esta\n"), QString()}) {
    EditedSettings edited(served.iniPath(), supportLogin, replacement);
    RecordingHost host;
    TFormPrincipal* screen = host.callProc(served.branch(BranchId::Dorval), "SYSDBA", served.password());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(host.boxes.empty());
    ASSERT_TRUE(screen->Qry_Produtos.Active()) << "the user's own login worked";

    PluginState.UserName = QStringLiteral("GERENTE");  // a user whose rights the gate reads
    screen->AplicarPrivilegios();
    ASSERT_EQ(host.boxes.size(), 1u) << replacement.toStdString();
    EXPECT_EQ(host.boxes[0].kind, Dialogs::Kind::Error);
    EXPECT_TRUE(host.boxes[0].text.startsWith(
        "A conexão de suporte, com o usuário e a senha de SupportUser e SupportPassword da seção [Mercalis] de " +
        qEnvironmentVariable("ZEL_INI") + ", foi recusada:\nYour user name and password are not defined"))
        << host.boxes[0].text.toStdString();
    EXPECT_FALSE(host.boxes[0].text.contains("nao-e-esta"));
  }
}

}  // namespace
}  // namespace mercalis::test

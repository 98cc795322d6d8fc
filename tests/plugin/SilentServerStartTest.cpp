// A server that stops answering while the module starts: CallProc returns after the connect
// timeout with one box that names the database and the wait, instead of hanging.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <chrono>

#include "fixtures/QtPrinters.h"
#include "fixtures/ScopedEnvironment.h"
#include "fixtures/TestDatabaseSet.h"
#include "mercalis/plugin.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/PluginState.h"
#include "relay/LinkRelay.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SilentServerStart, CallProcGivesUpAStalledServerWithOneMessage) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  relay::LinkRelay link(qEnvironmentVariable("MERCALIS_TEST_SERVER").toStdString(), 3050);
  const QString server = QStringLiteral("127.0.0.1/%1").arg(link.port());
  // The set's settings with the server reached through the link and short limits.
  QFile original(served.iniPath());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(original.readAll());
  text.replace("DatabaseServer=" + qEnvironmentVariable("MERCALIS_TEST_SERVER") + "\n",
               "DatabaseServer=" + server + "\nDatabaseTimeout=2\nDatabaseConnectTimeout=2\n");
  QTemporaryDir folder;
  QFile edited(folder.filePath("ZEL.ini"));
  ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
  edited.write(text.toUtf8());
  edited.close();
  ScopedEnvironment ini("ZEL_INI", QFile::encodeName(edited.fileName()));

  std::vector<Dialogs::Request> boxes;
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  });
  QWidget host;
  host.resize(800, 500);
  host.show();
  const QByteArray database = (server + ":d:\\zel\\dados\\zel.fdb").toLatin1();
  const QByteArray password = served.password().toUtf8();
  auto callProc = [&] {
    boxes.clear();
    const Clock::time_point start = Clock::now();
    CallProc("Produtos", &host, 1, 0, database.constData(), "SYSDBA", password.constData(), nullptr);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  auto closeScreen = [] {
    if (auto* screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data())) screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };

  link.setStalled(true);
  const double waited = callProc();
  EXPECT_LT(waited, 10.0) << "CallProc has an upper bound";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Information);
  EXPECT_TRUE(boxes[0].text.startsWith("O servidor do banco de dados " + server + ":")) << boxes[0].text.toStdString();
  EXPECT_TRUE(boxes[0].text.endsWith(" não respondeu em 2 segundos ao conectar.")) << boxes[0].text.toStdString();
  closeScreen();

  // Once the server answers again, the module opens as ever.
  link.setStalled(false);
  callProc();
  EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
  auto* screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Qry_Produtos.Active());
  closeScreen();
}

}  // namespace
}  // namespace mercalis::test

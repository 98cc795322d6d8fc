// A server that stops answering while the module starts: CallProc returns after the connect
// timeout with one box that names the database and the wait, instead of hanging.
#include <gtest/gtest.h>

#include <chrono>

#include "RecordingHost.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "relay/LinkRelay.h"
#include "screens/EditedSettings.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SilentServerStart, CallProcGivesUpAStalledServerWithOneMessage) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  relay::LinkRelay link(qEnvironmentVariable("MERCALIS_TEST_SERVER").toStdString(), 3050);
  const QString server = QStringLiteral("127.0.0.1/%1").arg(link.port());
  // The set's settings with the server reached through the link, and short limits.
  EditedSettings throughTheLink(served.iniPath(),
                                "DatabaseServer=" + qEnvironmentVariable("MERCALIS_TEST_SERVER") + "\n",
                                "DatabaseServer=" + server + "\nDatabaseTimeout=2\nDatabaseConnectTimeout=2\n");
  RecordingHost host;
  const QString database = server + ":d:\\zel\\dados\\zel.fdb";

  link.setStalled(true);
  const Clock::time_point start = Clock::now();
  host.callProc(database, "SYSDBA", served.password());
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0) << "CallProc has an upper bound";
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].kind, Dialogs::Kind::Information);
  EXPECT_TRUE(host.boxes[0].text.startsWith("O servidor do banco de dados " + server + ":"))
      << host.boxes[0].text.toStdString();
  EXPECT_TRUE(host.boxes[0].text.endsWith(" não respondeu em 2 segundos ao conectar."))
      << host.boxes[0].text.toStdString();

  // Once the server answers again, the module opens as ever.
  link.setStalled(false);
  TFormPrincipal* screen = host.callProc(database, "SYSDBA", served.password());
  EXPECT_TRUE(host.boxes.empty()) << host.boxes.front().text.toStdString();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Qry_Produtos.Active());
}

}  // namespace
}  // namespace mercalis::test

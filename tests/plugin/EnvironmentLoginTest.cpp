// CallProc with an empty login while ISC_USER and ISC_PASSWORD name SYSDBA: the server refuses
// it, as it refuses any empty login.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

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

TEST(EnvironmentLogin, AnEmptyLoginFromTheHostIsRefusedWhateverTheEnvironmentSays) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  ScopedEnvironment user("ISC_USER", "SYSDBA");
  ScopedEnvironment password("ISC_PASSWORD", served.password().toUtf8());
  std::vector<Dialogs::Request> boxes;
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  });
  QWidget host;
  host.resize(800, 500);
  host.show();
  const QByteArray database = win1252::fromQString(served.branch(BranchId::Dorval));
  for (const char* login : {static_cast<const char*>(nullptr), ""}) {
    boxes.clear();
    CallProc("Produtos", &host, 1, 0, database.constData(), login, login, nullptr);
    auto* screen = qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Your user name and password are not defined")) << boxes[0].text.toStdString();
    EXPECT_FALSE(screen->AIBZEL.Connected());
    EXPECT_FALSE(screen->Qry_Produtos.Active());
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace mercalis::test

#include "plugin/OpenModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <thread>

#include "data/ConnectionTexts.h"
#include "data/DatabaseAction.h"
#include "data/QueryRuns.h"
#include "data/SupportConnection.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/settings/ZelSettings.h"
#include "platform/text/QtTranslations.h"
#include "plugin/Branch.h"
#include "plugin/HostCalls.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "screens/main/TFormPrincipal.h"
#include "util/GridTitles.h"

namespace mercalis {
namespace {

void showMaximizedInHost(QWidget& screen) {
  if (QWidget* parent = screen.parentWidget()) screen.setGeometry(parent->rect());
  screen.showMaximized();
}

// The host names the head office as the system writes it ("server:d:\zel\dados\zel.fdb");
// its path is a catalogue path like any other, so DatabaseRoot stands for its d:\zel. The same
// name serves both modes.
QString localDatabaseName(const QString& hostName) { return mapHostDatabaseName(hostName, ZelSettings::read()); }

// The host's texts where they enter: a database must be named, and none may be longer than a
// connection takes, so the engine's internals never reach the user.
void checkHostTexts(const ModuleCall& call) {
  const QString problem = connectionTextProblem(call.databaseName, call.userName, call.password);
  if (!problem.isEmpty()) throw Error(problem);
}

void connectHeadOffice(TFormPrincipal& screen, const ModuleCall& call) {
  checkHostTexts(call);
  TKestIBDatabase& database = screen.AIBZEL;
  database.Close();
  database.setDatabaseName(localDatabaseName(call.databaseName));
  database.Params().clear();
  database.Params() << QStringLiteral("user_name=") + call.userName;
  database.Params() << QStringLiteral("password=") + call.password;
  openConnection(database);  // a web login not accepted stops the opening, as a refused attach does
}

// The support database attached on a thread while the head office is attached and listed: the
// rights and the counts read it next, and over a slow link an attach is several round trips.
// A failure is left to the gate, which connects again and says why; a server that did not answer
// in time is noted for the opening, so the gate does not wait for it a second time. Through the
// web server it stays in turn: its client belongs to this thread.
class SupportAttachedBeside {
 public:
  explicit SupportAttachedBeside(TKestIBDatabase& support) : support_(support) {
    if (!ZelSettings::read().webServerActive) thread_ = std::thread([this] { attach(); });
  }
  ~SupportAttachedBeside() { join(); }
  SupportAttachedBeside(const SupportAttachedBeside&) = delete;
  SupportAttachedBeside& operator=(const SupportAttachedBeside&) = delete;

  void join() {
    if (!thread_.joinable()) return;
    thread_.join();
    if (!silent_.isEmpty()) DatabaseAction::noteTimeout(support_.DatabaseName(), silent_);
  }

 private:
  void attach() {
    DatabaseAction action(QStringLiteral("Conectar ao banco de dados de suporte"));
    try {
      connectSupportDatabase(support_);
    } catch (const std::exception&) {
      silent_ = DatabaseAction::timedOut(support_.DatabaseName());
    }
  }
  TKestIBDatabase& support_;
  QString silent_;
  std::thread thread_;
};

}  // namespace

void openModule(const ModuleCall& call) {
  installQtTranslations();  // the host's application: Qt's boxes and file dialogs speak Portuguese
  TFormPrincipal* screen = nullptr;
  try {
    screen = new TFormPrincipal(call.parentWindow);
    showMaximizedInHost(*screen);
    PluginState.MainWindow = screen;
    Dialogs::setParent(screen);
    PluginState.LibIndex = call.index;
    SessionRights.clear();  // a new session holds nothing until the gate has read this user's rights
  } catch (const std::exception& e) {
    Dialogs::information(messageOf(e));
    return;
  }
  callHostSetLibOpen(PluginState.LibIndex);
  // Under the screen's guard: a host that closes the screen while the message is up frees it
  // only once the message is gone.
  screen->runHandler(
      [&] {
        screen->setWindowTitle(call.caption);
        DatabaseAction opening({});  // unnamed: it carries the silent servers, its boxes say as before
        SupportAttachedBeside support(screen->IBSuporte);
        {
          BusyCursor busy;
          connectHeadOffice(*screen, call);
        }
        screen->CCDS->setCurrentIndex(mainScreenPositionFromDatabaseName(call.databaseName));
        PluginState.DbParams.bind(screen, &screen->AIBZEL.Params());
        PluginState.UserName = call.userName;
        screen->cCampos->setCurrentIndex(0);
        PluginState.WebMode = screen->AIBZEL.KestMultiTierProps().Active;
        screen->CarregarProdutos();
        support.join();
        screen->AplicarPrivilegios();
        screen->checkDivergencesInBackground();
        StyleGridTitles(*screen->Grade);
        screen->show();
        screen->raise();
        screen->activateWindow();
        screen->eValor->setFocus();
      },
      &Dialogs::information);
}

void repositionModule() {
  QWidget* screen = PluginState.MainWindow;
  if (!screen) return;
  screen->hide();
  showMaximizedInHost(*screen);
}

}  // namespace mercalis

#include "screens/MainScreenSession.h"

#include <QApplication>
#include <QTest>

#include "fixtures/TestDatabaseSet.h"
#include "mercalis/plugin.h"
#include "platform/text/Win1252.h"

namespace mercalis::test {

void executeOn(const TestDatabaseSet& set, const QString& database, const QString& sql) {
  auto attachment = set.attach(database);
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle(*attachment, transaction, sql).execute();
  transaction.commit();
}

MainScreenSession::MainScreenSession(const QString& databaseName, const QString& user, const QString& password,
                                     bool waitForList)
    : responder_([this](const Dialogs::Request& request) {
        boxes.push_back(request);
        busyCursorAtBox.push_back(QApplication::overrideCursor() != nullptr);
        return Dialogs::Answer{request.kind != Dialogs::Kind::Confirmation || answerYes, {}};
      }) {
  host.setObjectName(QStringLiteral("Host"));
  host.resize(1280, 720);
  host.show();
  if (!QTest::qWaitForWindowExposed(&host)) qWarning("the host window was not exposed");
  const QByteArray db = win1252::fromQString(databaseName);
  const QByteArray u = win1252::fromQString(user);
  const QByteArray p = win1252::fromQString(password);
  CallProc("Produtos", &host, 7, 0, db.constData(), u.constData(), p.constData(), nullptr);
  screen = host.findChild<TFormPrincipal*>(QStringLiteral("FormPrincipal"));
  if (!waitForList || !screen) return;
  waitForWholeList();
  screen->waitForDivergenceCheck();  // its connections to the branches closed
  QCoreApplication::processEvents();  // and its count shown
}

MainScreenSession::~MainScreenSession() { close(); }

void MainScreenSession::close() {
  if (!screen) return;
  screen->close();
  // Plain event processing can leave deferred deletions pending, so they are delivered explicitly
  // before the pointer is dropped.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  screen = nullptr;
}

void MainScreenSession::waitForWholeList() const {
  while (screen && screen->Qry_Produtos.loadingRows()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QList<int> MainScreenSession::listedCodes() const {
  waitForWholeList();
  QList<int> codes;
  DataSet& list = screen->Qry_Produtos;
  if (!list.Active()) return codes;
  const Field& codigo = list.FieldByName(QStringLiteral("CODIGO"));
  for (int record = 0; record < list.RecordCount(); ++record) codes << int(codigo.integerAt(list.rowAt(record)));
  return codes;
}

int MainScreenSession::codeAtCursor() const { return screen->Qry_Produtos.FieldByName("CODIGO").AsInteger(); }

}  // namespace mercalis::test

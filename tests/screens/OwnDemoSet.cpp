/*
 * Gives each test a fresh database set with the main screen open on it, and answers modal dialogs
 * from a timer, since the call that opens one returns only when it closes.
 */
#include "screens/OwnDemoSet.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace mercalis::test {

void OwnDemoSet::SetUp() {
  set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 20});
  openScreen(QStringLiteral("SYSDBA"));
}

void OwnDemoSet::TearDown() {
  // The session goes before the set, because its screen works on the set's databases.
  session_.reset();
  set_.reset();
}

void OwnDemoSet::openScreen(const QString& user) {
  session_.reset();
  session_ = std::make_unique<MainScreenSession>(set_->branch(BranchId::Dorval), user);
  ASSERT_NE(session_->screen, nullptr);
}

void OwnDemoSet::execute(const QString& database, const QString& sql) {
  auto attachment = set_->attach(database);
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle(*attachment, transaction, sql).execute();
  transaction.commit();
}

bool OwnDemoSet::withDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& answer) {
  bool shown = false;
  // Fires once, in the event loop the dialog runs, and does not look again if none is up by then.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shown = true;
    answer(*dialog);
  });
  open();
  return shown;
}

}  // namespace mercalis::test

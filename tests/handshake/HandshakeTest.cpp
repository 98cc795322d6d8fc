// The open and close calls to the host, with this program standing in for the host: it exports
// SetLibOpen and ResetLibOpen and records every call, in order with the module's boxes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cstdint>
#include <memory>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "mercalis/plugin.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/text/Win1252.h"
#include "plugin/PluginState.h"
#include "screens/main/TFormPrincipal.h"

namespace {
// The list stands at file scope because the two exported C functions have no fixture to write to.
// The box responder appends to it too, which gives all three sources one common order.
QStringList calls;  // "SetLibOpen 4", "ResetLibOpen 4", "box"
}

// C linkage keeps the name unmangled and default visibility keeps it exportable, so that it can be
// found by its plain name at run time.
extern "C" __attribute__((visibility("default"))) void SetLibOpen(int32_t index) {
  calls << QStringLiteral("SetLibOpen %1").arg(index);
}

extern "C" __attribute__((visibility("default"))) void ResetLibOpen(int32_t index) {
  calls << QStringLiteral("ResetLibOpen %1").arg(index);
}

namespace mercalis::test {
namespace {

class Handshake : public ::testing::Test {
 protected:
  // One database set serves the whole suite; the tests share it and only open screens on it.
  static void SetUpTestSuite() { set_ = new TestDatabaseSet({.demo = true, .products = 20}); }
  static void TearDownTestSuite() { delete set_; }
  // Also called by hand in the middle of the last test. The log is cleared before the old host is
  // replaced, so a screen still inside that host could report into the new log; that test resets
  // host_ first.
  void SetUp() override {
    calls.clear();
    host_ = std::make_unique<QWidget>();
    host_->resize(1024, 600);
    host_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
  }

  // The screen comes from PluginState.MainWindow and not from the call itself, so it must be
  // fetched right after each open. The cast gives null when no such window is set.
  TFormPrincipal* callProc(const QString& database, int32_t index) {
    const QByteArray d = win1252::fromQString(database);
    CallProc("Produtos", host_.get(), index, 0, d.constData(), "SYSDBA", "", nullptr);
    return qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
  }
  // Without a running event loop a deferred deletion would stay queued, so it is delivered here
  // and the tests can check at once that the screen is gone.
  static void close(QWidget* screen) {
    screen->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static TestDatabaseSet* set_;
  std::unique_ptr<QWidget> host_;
  // Logs each message box request and answers it with a default Answer, so a box leaves its place
  // in the call order.
  ScopedResponder responder_{[](const Dialogs::Request&) {
    calls << QStringLiteral("box");
    return Dialogs::Answer{};
  }};
};
TestDatabaseSet* Handshake::set_ = nullptr;

TEST_F(Handshake, AFailedStartHasToldTheHostBeforeItsMessageAndTellsItOnceOnClose) {
  TFormPrincipal* screen = callProc(set_->root() + "/nowhere/zel.fdb", 5);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(calls, QStringList({"SetLibOpen 5", "box"}));
  close(screen);
  EXPECT_EQ(calls, QStringList({"SetLibOpen 5", "box", "ResetLibOpen 5"}));
}

TEST_F(Handshake, WithTwoScreensOpenEveryCloseSendsTheLastIndex) {
  // QPointer turns null when its object is deleted, which is how the checks below see that both
  // screens were freed.
  QPointer<TFormPrincipal> first = callProc(set_->branch(BranchId::Dorval), 4);
  QPointer<TFormPrincipal> second = callProc(set_->branch(BranchId::Lumares), 9);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(calls, QStringList({"SetLibOpen 4", "SetLibOpen 9"}));
  close(first);
  close(second);
  EXPECT_TRUE(first.isNull() && second.isNull());
  // The index sent on close is that of the latest open, not the screen's own: closing the screen
  // opened with 4 still reports 9.
  EXPECT_EQ(calls, QStringList({"SetLibOpen 4", "SetLibOpen 9", "ResetLibOpen 9", "ResetLibOpen 9"}));
}

TEST_F(Handshake, AHostThatDestroysItsWindowWithTheScreenInsideIsToldOnce) {
  QPointer<TFormPrincipal> screen = callProc(set_->branch(BranchId::Dorval), 3);
  ASSERT_TRUE(screen);
  // Destroying the parent deletes the child screen directly, so the report cannot depend on a
  // close event.
  host_.reset();  // no close event reaches the screen
  EXPECT_TRUE(screen.isNull());
  EXPECT_EQ(calls, QStringList({"SetLibOpen 3", "ResetLibOpen 3"}));

  // Closed first and destroyed later: still once.
  SetUp();
  screen = callProc(set_->branch(BranchId::Dorval), 6);
  screen->close();
  host_.reset();
  // Delivers any deletion still queued by close() after the host is gone, so a second report from
  // it would show in the list.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(calls, QStringList({"SetLibOpen 6", "ResetLibOpen 6"}));
}

}  // namespace
}  // namespace mercalis::test

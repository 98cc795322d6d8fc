/*
 * Follows one WorkProgress through its life: the wait cursor is set on construction, the line
 * appears with the first text, and both are gone once the object is destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QThread>

#include "platform/widgets/WorkProgress.h"

namespace mercalis {
namespace {

TEST(WorkProgress, NamesTheDatabaseUnderTheHourglassWhileItLives) {
  QWidget screen;
  screen.resize(800, 600);
  screen.show();
  {
    // The inner scope ends the object's life before the checks below, which find the label gone
    // without running an event loop.
    WorkProgress progress(screen);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    auto* line = screen.findChild<QLabel*>("WorkProgress");
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isVisible()) << "nothing to say yet";
    progress.show("Gravando na loja DORVAL");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "Gravando na loja DORVAL");
    QThread::msleep(300);  // a long one: painted at once
    progress.show("Gravando na loja LUMARES");
    EXPECT_EQ(line->text(), "Gravando na loja LUMARES");
    EXPECT_EQ(line->geometry().center().x(), screen.rect().center().x());
  }
  EXPECT_EQ(screen.findChild<QLabel*>("WorkProgress"), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace mercalis

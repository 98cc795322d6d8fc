/*
 * Builds a small frameless yellow banner that stays on top without taking the focus. Its look and
 * place are fixed in the constructor, and showNow() has it drawn before control returns to the
 * caller, who owns the window and ends the display by destroying it.
 */
#include "data/web/WaitWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace mercalis {

namespace {

QPalette yellow(QPalette palette) {
  palette.setColor(QPalette::Window, Qt::yellow);
  palette.setColor(QPalette::WindowText, Qt::black);
  return palette;
}

}  // namespace

WebServerWaitWindow::WebServerWaitWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("WebServerWaitWindow"));
  setWindowTitle(QStringLiteral("Aguarde..."));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  setPalette(yellow(palette()));
  setFixedSize(300, 40);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // bottom() is the last pixel row, hence the + 1: on a screen 1080 high starting at 0, y is
    // 1079 + 1 - 100 = 980.
    move(area.left() + 10, area.bottom() + 1 - 100);
  }

  auto* panel = new QLabel(QStringLiteral("Conectando ao WebServer"), this);
  panel->setObjectName(QStringLiteral("Panel"));
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  panel->setAutoFillBackground(true);
  panel->setPalette(yellow(panel->palette()));
  QFont font(QStringLiteral("Arial"), 11);
  font.setBold(true);
  panel->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
}

std::unique_ptr<WebServerWaitWindow> WebServerWaitWindow::showNow() {
  auto window = std::make_unique<WebServerWaitWindow>();
  window->show();
  // show() leaves painting to the event loop; repaint() draws without waiting for it.
  window->repaint();
  return window;
}

}  // namespace mercalis

#pragma once
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace mercalis {

// Room kept above a window for a window manager's title bar (24 to 37 pixels on the common
// desktops), which the window's own frame does not count before it is shown.
inline constexpr int kTitleBarAllowance = 40;

// Places a window, at its present size, in the middle of the primary screen's free area.
inline void centreOnScreen(QWidget& window) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}

// Makes a window no larger than the primary screen's free area, a title bar included, and
// centres it there: a window sized for a wide screen still shows every control on 1024x768.
inline void fitOnScreen(QWidget& window) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  constexpr int kFrame = 8;  // the window's own border, both sides together
  window.resize(std::min(window.width(), area.width() - kFrame),
                std::min(window.height(), area.height() - kTitleBarAllowance - kFrame));
  centreOnScreen(window);
}

}  // namespace mercalis

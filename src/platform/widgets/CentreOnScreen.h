#pragma once
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mercalis {

// Places a window, at its present size, in the middle of the primary screen's free area.
inline void centreOnScreen(QWidget& window) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace mercalis

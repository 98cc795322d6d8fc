#pragma once
// The small window shown while a statement travels to the web server.
#include <QWidget>
#include <memory>

namespace mercalis {

class WebServerWaitWindow : public QWidget {
 public:
  WebServerWaitWindow();

  // Creates the window, shows it and paints it once: during the request nothing repaints it.
  static std::unique_ptr<WebServerWaitWindow> showNow();
};

}  // namespace mercalis

#include "platform/widgets/KeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace mercalis {
namespace {

class KeyFilter : public QObject {
 public:
  // The control becomes the parent and deletes the filter with itself, so no caller has to keep
  // it.
  KeyFilter(QWidget& control, std::function<bool(QKeyEvent&)> handler)
      : QObject(&control), handler_(std::move(handler)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // A true result stops the event here; other event types pass on without a call to the handler.
    return event->type() == QEvent::KeyPress && handler_(*static_cast<QKeyEvent*>(event));
  }

 private:
  std::function<bool(QKeyEvent&)> handler_;
};

class FocusOutFilter : public QObject {
 public:
  FocusOutFilter(QWidget& control, std::function<void()> handler) : QObject(&control), handler_(std::move(handler)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) handler_();
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void onFocusOut(QWidget& control, std::function<void()> handler) {
  control.installEventFilter(new FocusOutFilter(control, std::move(handler)));
}

void onKeyPress(QWidget& control, std::function<bool(QKeyEvent&)> handler) {
  control.installEventFilter(new KeyFilter(control, std::move(handler)));
}

}  // namespace mercalis

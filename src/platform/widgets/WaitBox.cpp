#include "platform/widgets/WaitBox.h"

#include <QApplication>

namespace mercalis {
namespace {

constexpr int kBoxAfterMsecs = 500;
constexpr int kBoxStepMsecs = 100;

}  // namespace

WaitBox::WaitBox() : withWidgets_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
  if (withWidgets_) busy_.emplace();
  waited_.start();
}

bool WaitBox::due() const {
  if (!withWidgets_ || waited_.elapsed() < kBoxAfterMsecs) return false;
  return !box_ || sinceShown_.elapsed() >= kBoxStepMsecs;
}

void WaitBox::show(const QString& text, int done, int total) {
  if (!withWidgets_) return;
  if (!box_) {
    box_.emplace(text, QString(), 0, total);
    box_->setWindowModality(Qt::ApplicationModal);
    box_->setCancelButton(nullptr);
    box_->setMinimumDuration(0);
    box_->show();
  } else {
    box_->setLabelText(text);
  }
  box_->setValue(done);
  QCoreApplication::processEvents();  // the box painted; it takes the user's input meanwhile
  sinceShown_.start();
}

}  // namespace mercalis

/*
 * Keeps one hidden label as a child of the screen and fills, centres and raises it for each text.
 * The clock starts with the object, not with the first text.
 */
#include "platform/widgets/WorkProgress.h"

#include <QLabel>

namespace mercalis {
namespace {

constexpr qint64 kPaintAfterMs = 250;

}  // namespace

WorkProgress::WorkProgress(QWidget& screen) : label_(new QLabel(&screen)) {
  label_->setObjectName(QStringLiteral("WorkProgress"));
  label_->setFrameShape(QFrame::Box);
  label_->setMargin(6);
  label_->setTextFormat(Qt::PlainText);  // database names, shown as they are
  label_->setAutoFillBackground(true);
  QPalette colours = label_->palette();
  colours.setColor(QPalette::Window, QColor(255, 255, 185));
  label_->setPalette(colours);
  label_->hide();
  running_.start();
}

WorkProgress::~WorkProgress() { delete label_; }

void WorkProgress::show(const QString& text) {
  // The screen owns the label as its child, so the QPointer turns null if the screen goes first;
  // the destructor then deletes a null pointer.
  if (!label_) return;
  label_->setText(text);
  label_->adjustSize();
  const QWidget* screen = label_->parentWidget();
  label_->move((screen->width() - label_->width()) / 2, (screen->height() - label_->height()) / 2);
  label_->raise();
  label_->show();
  if (running_.elapsed() >= kPaintAfterMs) label_->repaint();
}

}  // namespace mercalis

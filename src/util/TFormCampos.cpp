/*
 * Wraps one check list in a dialog and does the ticking itself, for mouse and keyboard alike. A
 * click arrives through itemClicked and Space through the event filter; both end in toggle(),
 * whose change of check state makes the list emit itemChanged, the signal a caller can listen to.
 */
#include "util/TFormCampos.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/widgets/CentreOnScreen.h"

namespace mercalis {

TFormCampos::TFormCampos(QWidget* parent) : QDialog(parent, Qt::Tool), campos_(new QListWidget(this)) {
  setObjectName(QStringLiteral("FormCampos"));
  setWindowTitle(QStringLiteral("Campos"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  campos_->setObjectName(QStringLiteral("CCampos"));
  campos_->setFrameShape(QFrame::NoFrame);
  campos_->setSelectionMode(QAbstractItemView::SingleSelection);
  campos_->installEventFilter(this);
  connect(campos_, &QListWidget::itemClicked, this, &TFormCampos::toggle);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(campos_);

  resize(220, 360);
  centreOnScreen(*this);
}

void TFormCampos::toggle(QListWidgetItem* line) {
  if (line) line->setCheckState(line->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool TFormCampos::eventFilter(QObject* watched, QEvent* event) {
  if (watched == campos_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    toggle(campos_->currentItem());
    // Returning true keeps Space from the list's own key handling; other keys go on to the base
    // class.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormCampos::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Callers fill the list after construction, so the first line can be chosen only when the window
  // is shown. A line that is already current is kept.
  if (!campos_->currentItem() && campos_->count() > 0) campos_->setCurrentRow(0);
  campos_->setFocus();
}

}  // namespace mercalis

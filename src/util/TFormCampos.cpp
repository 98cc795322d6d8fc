#include "util/TFormCampos.h"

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
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(campos_);

  resize(220, 360);
  centreOnScreen(*this);
}

}  // namespace mercalis

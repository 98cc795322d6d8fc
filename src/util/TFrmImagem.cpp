/*
 * Builds a fixed-size white dialog whose single label fills it and scales its pixmap to fit,
 * without keeping the proportions.
 */
#include "util/TFrmImagem.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/widgets/CentreOnScreen.h"

namespace mercalis {

TFrmImagem::TFrmImagem(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmImagem"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image1);
  // QDialog emits finished for accept, reject and the window's close button, so a reopened window
  // does not start with the previous picture.
  connect(this, &QDialog::finished, Image1, &QLabel::clear);

  setFixedSize(871, 597);
  centreOnScreen(*this);
}

}  // namespace mercalis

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
  lAviso = new QLabel(this);
  lAviso->setObjectName(QStringLiteral("lAviso"));
  lAviso->setAlignment(Qt::AlignCenter);
  lAviso->setWordWrap(true);
  lAviso->setTextFormat(Qt::PlainText);  // it quotes addresses from the support database
  lAviso->setContentsMargins(40, 0, 40, 0);
  QFont larger = lAviso->font();
  larger.setPointSizeF(larger.pointSizeF() * 1.3);
  lAviso->setFont(larger);
  lAviso->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Image1);
  layout->addWidget(lAviso);
  connect(this, &QDialog::finished, Image1, &QLabel::clear);

  setFixedSize(871, 597);
  centreOnScreen(*this);
}

void TFrmImagem::showNoPicture(const QString& why) {
  Image1->hide();
  lAviso->setText(why);
  lAviso->show();
}

}  // namespace mercalis

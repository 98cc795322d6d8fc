/*
 * Builds the small dialog in which a product's observations are edited. It stores nothing itself:
 * OK and Cancel only set the dialog's result, and the text stays in MObs for whoever opened it.
 */
#include "screens/main/TFormObs.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/CentreOnScreen.h"

namespace mercalis {

TFormObs::TFormObs(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormObs"));
  setWindowTitle(QStringLiteral("Observações"));
  // The dialog is the parent and deletes the memo and buttons with itself.
  MObs = new QPlainTextEdit(this);
  MObs->setObjectName(QStringLiteral("MObs"));
  MObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BtOk = new QPushButton(QStringLiteral("&OK"), this);
  BtOk->setObjectName(QStringLiteral("BtOk"));
  BtCancelar = new QPushButton(QStringLiteral("&Cacnelar"), this);
  BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
  connect(BtOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BtOk);
  buttons->addWidget(BtCancelar);
  auto* layout = new QVBoxLayout(this);
  // The stretch of 1 gives the memo all the height the button row leaves.
  layout->addWidget(MObs, 1);
  layout->addLayout(buttons);
  setFixedSize(482, 271);
  // Centred after the size is fixed, since the position depends on it.
  centreOnScreen(*this);
}

}  // namespace mercalis

#include "screens/promotions/TFrmTabelas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs/ShowFailures.h"
#include "platform/grid/DataGrid.h"
#include "screens/promotions/Statements.h"
#include "util/BranchChange.h"

namespace mercalis {

TFrmTabelas::TFrmTabelas(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmTabelas"));
  IBDados.LoginPrompt = false;
  Qry_Dados.Database = &IBDados;
  Qry_Dados.Transaction = &Tra_Dados;
  Qry_Grava.Database = &IBDados;
  Qry_Grava.Transaction = &Tra_Dados;
  buildControls();
  connectControls();
}

// cs_Tabelas is destroyed before the child widgets, so the grid must release it first.
TFrmTabelas::~TFrmTabelas() { Grade2->setDataSet(nullptr); }

void TFrmTabelas::connectControls() {
  connect(btCriar, &QPushButton::clicked, this, [this] { showFailures([this] { btCriarClick(); }); });
  connect(btGravar, &QPushButton::clicked, this, [this] { showFailures([this] { btGravarClick(); }); });
  Grade2->installEventFilter(this);
  // In a Qt scroll area mouse events arrive at the viewport and keys at the widget itself, so both
  // are watched.
  Grade2->viewport()->installEventFilter(this);
  eQuant->installEventFilter(this);
}

void TFrmTabelas::showEvent(QShowEvent* event) {
  fitCodeColumn();
  QDialog::showEvent(event);
}

void TFrmTabelas::setStatus(const QString& text) {
  lStatus->setText(text);
  // Painted at once, because Criar works without returning to the event loop.
  lStatus->repaint();
}

void TFrmTabelas::pointAt(BranchId database) { pointConnectionAt(IBDados, BranchPath(database)); }

}  // namespace mercalis

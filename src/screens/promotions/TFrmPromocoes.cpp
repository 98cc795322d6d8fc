/*
 * Sets up the promotion-list dialog: binds its queries to three transactions on the caller's
 * database, builds the controls, and routes clicks, title clicks and keys to the handlers through
 * showFailures. The constructor loads no data; CarregarTabelas fills the list box and then the
 * grid. The text chosen in eTabelas is the current list, which the handlers read through
 * currentList. After a change they reopen Qry_Itens and call setButtonsEnabled again, because one
 * button depends on the loaded rows.
 */
#include "screens/promotions/TFrmPromocoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "data/TKestIBDatabase.h"
#include "platform/dialogs/ShowFailures.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/Keys.h"
#include "plugin/SessionRights.h"
#include "screens/promotions/PromotionListSql.h"

namespace mercalis {
TFrmPromocoes::TFrmPromocoes(TKestIBDatabase& database, QWidget* parent)
    : QDialog(parent), Tra_Tabelas(&database), Tra_Itens(&database), Tra_Geral(&database), database_(database) {
  setObjectName(QStringLiteral("FrmPromocoes"));
  Qry_Tabelas.Database = &database;
  Qry_Tabelas.Transaction = &Tra_Tabelas;
  Qry_Itens.Database = &database;
  Qry_Itens.Transaction = &Tra_Itens;
  // Product reads, changes and copy lookups share Tra_Geral, so ending that transaction concerns
  // all three queries.
  Qry_Geral.Database = &database;
  Qry_Geral.Transaction = &Tra_Geral;
  Qry_Grava.Database = &database;
  Qry_Grava.Transaction = &Tra_Geral;
  Qry_Copias.Database = &database;
  Qry_Copias.Transaction = &Tra_Geral;
  defineItemFields(Qry_Itens);
  // The title row of a list (empty name) is never shown.
  Qry_Itens.setFilter([](const DataSet& items, int row) {
    // Without a Nome field the test is false for each row, so nothing would be shown.
    const Field* nome = items.FindField(QStringLiteral("Nome"));
    return nome && !nome->stringAt(row).isEmpty();
  });
  Qry_Itens.setFiltered(true);
  buildControls();
  connectControls();
  setButtonsEnabled();
}

// The query members are destroyed before the QDialog base deletes its child widgets, so the grid
// has to let go of Qry_Itens while both still exist.
TFrmPromocoes::~TFrmPromocoes() { Grade->setDataSet(nullptr); }

void TFrmPromocoes::connectControls() {
  const auto on = [this](QPushButton* b, void (TFrmPromocoes::*handler)()) {
    connect(b, &QPushButton::clicked, this, [this, handler] { showFailures([&] { (this->*handler)(); }); });
  };
  on(btNovo, &TFrmPromocoes::btNovoClick);
  on(btInserir, &TFrmPromocoes::btInserirClick);
  on(AdvGlowButton3, &TFrmPromocoes::AdvGlowButton3Click);
  on(btExcluir, &TFrmPromocoes::btExcluirClick);
  on(btLimpar, &TFrmPromocoes::btLimparClick);
  on(AdvGlowButton1, &TFrmPromocoes::AdvGlowButton1Click);
  // activated is emitted for a user's choice only. Filling the box or moving its index from code
  // loads nothing, so such code calls CarregarItens itself.
  connect(eTabelas, &QComboBox::activated, this, [this] { showFailures([this] { CarregarItens(); }); });
  // clicked, unlike toggled, comes from the user only: ticking a box from code files nothing.
  for (QCheckBox* box : rangeBoxes())
    connect(box, &QCheckBox::clicked, this, [this, box] { showFailures([&] { rangeBoxClick(box); }); });
  connect(Grade, &DataGrid::titleClicked, this,
          [this](int, const QString& fieldName) { showFailures([&] { GradeTitleBtnClick(fieldName); }); });
  eInserir->installEventFilter(this);
  eValor->installEventFilter(this);
}

// Returning true ends the handling of the key; other keys go on to the line edit as usual.
bool TFrmPromocoes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (watched == eInserir && isEnter(key)) {
    showFailures([this] { eInserirEnter(); });
    return true;
  }
  if (watched == eValor && isEnter(key)) {
    showFailures([this] { Pesquisar(); });
    return true;
  }
  // Escape is consumed here because QDialog would otherwise take it as a request to close the
  // dialog.
  if (watched == eValor && key == Qt::Key_Escape) {
    eValor->clear();
    return true;
  }
  return false;
}

// Call it again whenever Qry_Itens is reopened: Excluir Item needs both the right and at least one
// visible row.
void TFrmPromocoes::setButtonsEnabled() {
  btNovo->setEnabled(SessionRights.Tabelas_Novo);
  btInserir->setEnabled(SessionRights.Tabelas_InserirItem);
  AdvGlowButton3->setEnabled(SessionRights.Tabelas_ExcluirItem && Qry_Itens.Active() && !Qry_Itens.IsEmpty());
  btExcluir->setEnabled(SessionRights.Tabelas_Excluir);
  btPromocoes->setEnabled(SessionRights.Tabelas_Promocoes);
}

void TFrmPromocoes::GradeGetCellParams(CellParams& cell) const {
  if (cell.highlighted) return;  // white on blue
  // Stripes by record number: record 1 gets the palette's button colour, record 2 white, record 3
  // the button colour again.
  cell.background = cell.recNo % 2 == 1 ? QApplication::palette().color(QPalette::Button) : QColor(Qt::white);
}

QString TFrmPromocoes::currentList() const { return eTabelas->currentText(); }

// An unknown name leaves the present choice alone. The items are not reloaded, so the caller
// follows with CarregarItens.
void TFrmPromocoes::chooseList(const QString& name) {
  const int index = eTabelas->findText(name, Qt::MatchFixedString);
  if (index >= 0) eTabelas->setCurrentIndex(index);
}

}  // namespace mercalis

/*
 * Runs the dialog that prints a price table or the branch stock list. The constructor ties the
 * queries to their connections and builds the controls, Inicializar fills the list choice, and the
 * Ok button leads to one of two print routines. While working_ is set, the controls are disabled
 * and the dialog refuses to close.
 */
#include "screens/promotions/TFrmImprimir.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/dialogs/ShowFailures.h"
#include "platform/widgets/RadioGroup.h"
#include "plugin/SessionRights.h"
#include "screens/promotions/PriceTable.h"
#include "screens/promotions/PriceTableReports.h"
#include "screens/promotions/PromotionListSql.h"
#include "screens/promotions/Statements.h"

namespace mercalis {

TFrmImprimir::TFrmImprimir(TKestIBDatabase& database, QWidget* parent)
    : QDialog(parent), Tra_Itens(&database), database_(database) {
  setObjectName(QStringLiteral("FrmImprimir"));
  Qry_Itens.Database = &database;
  Qry_Itens.Transaction = &Tra_Itens;
  // The stock list connects to several databases in a row with parameters it sets itself, so no
  // login question may interrupt it.
  IBDados.LoginPrompt = false;
  Qry_Dados.Database = &IBDados;
  Qry_Dados.Transaction = &Tra_Dados;
  frTabela1 = normalLayout();
  frTabela2 = fairLayout();
  buildControls();
  connectControls();
}

TFrmImprimir::~TFrmImprimir() = default;

void TFrmImprimir::connectControls() {
  connect(eTabelas, &QComboBox::currentIndexChanged, this, [this] { eTabelasChange(); });
  connect(eTipoTabela, &RadioGroup::clicked, this, [this] { followTableType(); });
  connect(eImpressao, &RadioGroup::clicked, this, [this] { followTableType(); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { showFailures([this] { AdvGlowButton1Click(); }); });
}

void TFrmImprimir::Inicializar() {
  TKestIBQuery names(QStringLiteral("Qry_Tabelas"));
  TKestIBTransaction transaction(&database_);
  names.Database = &database_;
  names.Transaction = &transaction;
  openQuery(names, listNamesSql());
  eTabelas->clear();
  eTabelas->addItem(QStringLiteral("NORMAL"));
  const Field& titulo = names.FieldByName(QStringLiteral("Titulo"));
  for (int record = 0; record < names.RecordCount(); ++record) eTabelas->addItem(titulo.stringAt(names.rowAt(record)));
  eTabelas->setCurrentIndex(0);
  // Called directly because setCurrentIndex sends no signal when the index is already 0, as it is
  // once the first item has been added.
  eTabelasChange();
}

void TFrmImprimir::eTabelasChange() { eTipo->setVisible(showsFamilyChoice(eTabelas->currentText())); }

// A list name matters only for sales tables, item 0, so the choice is disabled for the stock list.
void TFrmImprimir::followTableType() { eTabelas->setEnabled(eTipoTabela->itemIndex() == 0); }

void TFrmImprimir::AdvGlowButton1Click() {
  // The stock list processes events while it runs, so a click could arrive before it has finished.
  if (working_) return;
  // Each kind of table has its own right; without it the button does nothing.
  if (eTipoTabela->itemIndex() == 1) {
    if (SessionRights.Tabelas_Relatorios_Estoque) printStockList();
  } else if (SessionRights.Tabelas_Relatorios_Vendas) {
    printSalesTable();
  }
}

void TFrmImprimir::setWorking(bool working) {
  working_ = working;
  for (QWidget* control : std::initializer_list<QWidget*>{eTipo, eTipoTabela, eImpressao, eTabelas, AdvGlowButton1})
    control->setEnabled(!working);
  // The loop has just enabled eTabelas as well, so its state is set again from the chosen table
  // type.
  if (!working) followTableType();
}

// While the stock list runs, the dialog stays: its loop still works on the dialog's controls.
void TFrmImprimir::closeEvent(QCloseEvent* event) {
  if (working_) event->ignore();
  else QDialog::closeEvent(event);
}

// Esc arrives here without passing through closeEvent, so the check is needed in both places.
void TFrmImprimir::reject() {
  if (!working_) QDialog::reject();
}

}  // namespace mercalis

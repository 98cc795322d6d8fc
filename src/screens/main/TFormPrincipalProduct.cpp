// The commands on the current product: observations, stock per distribution centre, picture,
// and the quick edit's keys and clicks.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>
#include <cmath>
#include <utility>
#include <vector>

#include "data/DatabaseAction.h"
#include "data/QueryRuns.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/ZelSettings.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/KeyFilter.h"
#include "platform/widgets/WorkProgress.h"
#include "plugin/Branch.h"
#include "screens/main/CentreStock.h"
#include "screens/main/ObservationsSql.h"
#include "data/SupportConnection.h"
#include "screens/main/TFormObs.h"
#include "screens/main/TFormPrincipal.h"
#include "screens/main/TFrmEstoque.h"
#include "util/BranchSaveHistory.h"
#include "util/GridTitles.h"
#include "util/ProductImage.h"
#include "util/TFrmImagem.h"

namespace mercalis {

void TFormPrincipal::installProductCommands() {
  onKeyPress(*Grade, [this](QKeyEvent& key) {
    if (key.key() != Qt::Key_F2) return false;
    runHandler([this] { GradeF2(); });
    return true;
  });
  onKeyPress(*Edit2, [this](QKeyEvent& key) { return Edit2KeyDown(key.key()); });
  onFocusOut(*Edit2, [this] { Edit2Exit(); });
  connect(Grade, &DataGrid::cellClicked, this, [this](int, const QString& fieldName) { GradeCellClick(fieldName); });
  setCommandHandler(AlterarObservaes1, [this] { AlterarObservaes1Click(); });

  Qry_CD.Database = &IBCD;
  Qry_CD.Transaction = &Tra_CD;
  defineCentreStockFields(cs_Estoque);
  setCommandHandler(EstoqueporCDs1, [this] { EstoqueporCDs1Click(); });
  setCommandHandler(BtImprimir, [this] { BtImprimirClick(); });
}

// Puts a value into the current row of the product list, which is read-only except during this
// call. The callers come here after writing the value with statements of their own, so the list
// follows the database and not the other way round.
void TFormPrincipal::showInCurrentRow(const QString& fieldName, const QString& value) {
  Qry_Produtos.setReadOnly(false);
  try {
    Qry_Produtos.Edit();
    Qry_Produtos.FieldByName(fieldName).setAsString(value);
    Qry_Produtos.Post();
  } catch (...) {
    // A failed edit is dropped before the list is locked again, so the row is not left half
    // edited. The exception then goes on, and the caller's handler still learns of it.
    Qry_Produtos.Cancel();
    Qry_Produtos.setReadOnly(true);
    throw;
  }
  Qry_Produtos.setReadOnly(true);
}

void TFormPrincipal::AlterarObservaes1Click() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  QString observations;
  {
    // Released once closed: nothing refers to it afterwards.
    QPointer<TFormObs> dialog = new TFormObs(this);
    dialog->MObs->setPlainText(Qry_Produtos.FieldByName(QStringLiteral("OBS")).AsString());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (dialog) observations = dialog->MObs->toPlainText();
    delete dialog;
    if (!accepted) return;
  }
  const Field& referencia = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  BranchSaveHistory history(AIBZEL, AIBZEL.Params(), listedBranchName(),
                            referencia.IsNull() ? Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt() : referencia.AsLargeInt(),
                            QStringLiteral("Observações"), {QStringLiteral("OBS")});
  beginChange(Tra_Geral, Qry_Geral, observationsUpdateSql());
  Qry_Geral.ParamByName(QStringLiteral("xobs")).setAsMemo(observations);
  TParam& reference = Qry_Geral.ParamByName(QStringLiteral("xcodigo_referencia"));
  if (referencia.IsNull())
    reference.Clear();
  else
    reference.setAsInteger(referencia.AsInteger());
  Qry_Geral.ExecSQL();
  Tra_Geral.Commit();
  showInCurrentRow(QStringLiteral("OBS"), observations);
  if (const QString problem = history.recordChanges(); !problem.isEmpty()) Dialogs::information(problem);
}

// Asks each listed centre in turn for the product's sales and stock, gathers one row per centre in
// cs_Estoque and shows them in a dialog. An exception at one centre leaves the method before the
// dialog opens, so a partial table is not shown.
void TFormPrincipal::EstoqueporCDs1Click() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  const Field& referencia = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  const int ref = referencia.AsInteger();
  // The list of centres is copied into memory first, so the loop below does not depend on
  // Qry_Geral staying open.
  openRead(Tra_Geral, Qry_Geral, centresSql());
  std::vector<std::pair<QString, QString>> centres;  // Descricao, DB
  for (Qry_Geral.First(); !Qry_Geral.Eof(); Qry_Geral.Next())
    centres.emplace_back(Qry_Geral.FieldByName(QStringLiteral("Descricao")).AsString(),
                         Qry_Geral.FieldByName(QStringLiteral("DB")).AsString());

  IBCD.Close();
  // The main connection's parameters, copied once, serve for every centre; the loop changes just
  // the database name, closing IBCD before each change.
  IBCD.Params() = AIBZEL.Params();
  // Rows of the product asked for before would otherwise stay above the new ones.
  cs_Estoque.EmptyDataSet();
  {
    // This block ends before the dialog opens, so the progress display and the named action cover
    // the reading alone.
    DatabaseAction action(QStringLiteral("Estoque por CD's"));  // a silent centre is named with the wait
    WorkProgress progress(*this);
    const QString root = ZelSettings::read().databaseRoot;
    const QDate today = QDate::currentDate();
    for (const auto& [descricao, db] : centres) {
      progress.show(QStringLiteral("Lendo o estoque do ") + descricao);
      IBCD.Close();
      IBCD.setDatabaseName(mapConnectionString(db, root));
      IBCD.Open();
      openRead(Tra_CD, Qry_CD, centreSalesSql(today, ref));
      // The average must be taken now, because the next openRead reuses Qry_CD for the stock. The
      // fraction is cut, not rounded: 12.9 becomes 12, and a centre without sales rows gets 0.
      const double media = Qry_CD.IsEmpty() ? 0 : std::trunc(Qry_CD.FieldByName(QStringLiteral("Total")).AsFloat());
      openRead(Tra_CD, Qry_CD, centreStockSql(ref));
      cs_Estoque.Append();
      cs_Estoque.FieldByName(QStringLiteral("CD")).setAsString(descricao);
      // Such a centre still gets a row, with zero stock and zero arrivals; UltChegada is not set,
      // as there is no arrival to date.
      if (Qry_CD.IsEmpty()) {  // the centre does not hold the product
        cs_Estoque.FieldByName(QStringLiteral("Estoque")).setAsInteger(0);
        cs_Estoque.FieldByName(QStringLiteral("QdeChegada")).setAsInteger(0);
      } else {
        cs_Estoque.FieldByName(QStringLiteral("Estoque")).setValue(Qry_CD.FieldByName(QStringLiteral("Estoque")).Value());
        cs_Estoque.FieldByName(QStringLiteral("UltChegada")).setValue(Qry_CD.FieldByName(QStringLiteral("UChegada")).Value());
        cs_Estoque.FieldByName(QStringLiteral("QdeChegada")).setValue(Qry_CD.FieldByName(QStringLiteral("QChegada")).Value());
      }
      cs_Estoque.FieldByName(QStringLiteral("Media")).setAsFloat(media);
      cs_Estoque.Post();
    }
  }

  // The dialog shows cs_Estoque itself, not a copy, so the data set must stay alive and unchanged
  // until the dialog is deleted.
  QPointer<TFrmEstoque> dialog = new TFrmEstoque(cs_Estoque, this);
  dialog->setWindowTitle(QStringLiteral("Estoque por CDs do Código ") + referencia.AsString());
  StyleGridTitles(*dialog->Grade2);
  dialog->exec();
  delete dialog;  // released once closed: nothing refers to it afterwards
}

void TFormPrincipal::BtImprimirClick() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  const Field& referencia = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  pointAtSupportDatabase(IBSuporte);
  QPointer<TFrmImagem> dialog = new TFrmImagem(this);
  dialog->setWindowTitle(referencia.AsString() + QStringLiteral(" - ") +
                         Qry_Produtos.FieldByName(QStringLiteral("NOME")).AsString());
  {
    BusyCursor busy;
    const QString why = LoadProductImage(IBSuporte, referencia.AsInteger(), *dialog->Image1);
    if (!why.isEmpty()) dialog->showNoPicture(why);
  }
  dialog->exec();
  delete dialog;  // released once closed: nothing refers to it afterwards
}

}  // namespace mercalis

// The commands on the current product: observations, and the quick edit's keys and clicks.
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/KeyFilter.h"
#include "screens/main/ObservationsSql.h"
#include "screens/main/TFormObs.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

void TFormPrincipal::installProductCommands() {
  onKeyPress(*Grade, [this](QKeyEvent& key) {
    if (key.key() != Qt::Key_F2) return false;
    runHandler([this] { GradeF2(); });
    return true;
  });
  onKeyPress(*Edit2, [this](QKeyEvent& key) { return Edit2KeyDown(key.key()); });
  connect(Grade, &DataGrid::cellClicked, this, [this](int, const QString& fieldName) { GradeCellClick(fieldName); });
  setCommandHandler(AlterarObservaes1, [this] { AlterarObservaes1Click(); });
}

void TFormPrincipal::showInCurrentRow(const QString& fieldName, const QString& value) {
  Qry_Produtos.setReadOnly(false);
  try {
    Qry_Produtos.Edit();
    Qry_Produtos.FieldByName(fieldName).setAsString(value);
    Qry_Produtos.Post();
  } catch (...) {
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
  Tra_Geral.setActive(false);
  Tra_Geral.StartTransaction();
  Qry_Geral.Close();
  Qry_Geral.SQL().Clear();
  Qry_Geral.SQL().setText(observationsUpdateSql());
  Qry_Geral.ParamByName(QStringLiteral("xobs")).setAsMemo(observations);
  TParam& reference = Qry_Geral.ParamByName(QStringLiteral("xcodigo_referencia"));
  if (referencia.IsNull())
    reference.Clear();
  else
    reference.setAsInteger(referencia.AsInteger());
  Qry_Geral.ExecSQL();
  Tra_Geral.Commit();
  showInCurrentRow(QStringLiteral("OBS"), observations);
}

}  // namespace mercalis

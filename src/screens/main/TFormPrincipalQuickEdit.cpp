// The quick edit of the main grid: F2 opens Edit2 over the focused cell, Up, Down and Enter
// save it to the branches, Esc and a click on the grid close it unsaved.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "data/DatabaseAction.h"
#include "data/QueryRuns.h"
#include "data/SupportConnection.h"
#include "data/branchwrite/WriteOutcome.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"
#include "screens/main/QuickEdit.h"
#include "screens/main/TFormPrincipal.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis {
namespace {

constexpr int kNoLimit = 32767;  // QLineEdit's own maximum

}  // namespace

void TFormPrincipal::GradeF2() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  const Field* field = Grade->currentField();
  // The observations are several lines of each branch's own: they have their dialog.
  if (field && field->FieldName().compare(QLatin1String("OBS"), Qt::CaseInsensitive) == 0) {
    closeQuickEdit();
    AlterarObservaes1Click();
    return;
  }
  const std::optional<QuickEditPosition> position = quickEditPosition(Grade->currentPosition());
  if (!position || !field) return;
  // The box writes the field and the family it was opened on, whatever the grid does meanwhile.
  const Field& referencia = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  quickEdit_ = QuickEditValues{field->FieldName().toUpper(),
                               referencia.IsNull() ? Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt()
                                                   : referencia.AsLargeInt(),
                               field->IsNull() ? std::nullopt : std::optional<QString>(field->AsString()),
                               {}};
  quickEditRow_ = Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt();
  Edit2->clear();
  Edit2->setMaxLength(position->maxLength > 0 ? position->maxLength : kNoLimit);
  Edit2->setText(field->AsString());
  const QRect cell = Grade->currentCellRect();
  Edit2->resize(Grade->columnWidth(Grade->currentColumn()) + 2, cell.height() + 2);
  propagar_ = position->propagated;
  Edit2->move(Grade->geometry().topLeft() + cell.topLeft() + QPoint(1, 1));
  Edit2->show();
  Edit2->raise();
  Edit2->setFocus();
}

bool TFormPrincipal::Edit2KeyDown(int key) {
  int move = 0;
  switch (key) {
    case Qt::Key_Up:
      move = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      move = 1;
      break;
    case Qt::Key_Escape:
      closeQuickEdit();
      return true;
    default:
      return false;
  }
  runHandler([this, move] {
    // A change not written everywhere keeps the box open with its text: saving again finishes it.
    if (!GravarCelula()) {
      if (Edit2->isVisible()) Edit2->setFocus();
      return;
    }
    closeQuickEdit();
    if (move < 0)
      Qry_Produtos.Prior();
    else
      Qry_Produtos.Next();
  });
  return true;
}

void TFormPrincipal::GradeCellClick(const QString& fieldName) {
  if (fieldName.compare(QLatin1String("OBS"), Qt::CaseInsensitive) == 0) runHandler([this] { AlterarObservaes1Click(); });
  closeQuickEdit();
}

void TFormPrincipal::closeQuickEdit() {
  quickEdit_.reset();
  Edit2->hide();
  Grade->setFocus();
}

void TFormPrincipal::Edit2Exit() {
  // Focus gone elsewhere (not to the boxes of its own save): the edit is dropped unsaved.
  if (!savingQuickEdit_ && Edit2->isVisible()) closeQuickEdit();
}

bool TFormPrincipal::GravarCelula() {
  if (!quickEdit_ || !Qry_Produtos.Active()) return true;
  QuickEditValues values = *quickEdit_;
  values.text = Edit2->text().trimmed();
  const QScopedValueRollback<bool> saving(savingQuickEdit_, true);
  // One action: a silent server is waited for once, the support database's branch list included.
  DatabaseAction action(kindText(ChangeKind::QuickEdit));
  QStringList targets;
  std::vector<std::pair<QString, QString>> active;
  if (propagar_) active = activeBranches();
  for (const auto& [nome, db] : active) targets << nome.trimmed();
  if (!propagar_) targets << listedBranchName();
  const BranchConnections connections(active);
  const QString connected = AIBZEL.DatabaseName();
  const WritePlan plan = quickEditPlan(quickEditIntent(values, targets), [&](const QString& target) {
    return propagar_ ? connections(target) : connected;
  });
  if (!quickEdits_) quickEdits_ = std::make_unique<BranchChange>(*this, AIBZEL.Params());
  const bool finished = quickEdits_->run(plan, {});
  // The row shows the value only where it was stored; it is found again by its code.
  if (anyWritten(quickEdits_->outcomes()) && Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt() == quickEditRow_)
    showInCurrentRow(values.field, values.text);
  if (const std::optional<int> open = quickEdits_->openRecords())
    showPendingCount(*open);
  else
    refreshPendingCount();
  return finished;
}

std::vector<std::pair<QString, QString>> TFormPrincipal::activeBranches() {
  if (!IBSuporte.Connected()) connectSupportDatabase(IBSuporte);
  openRead(Tra_Suporte, Qry_Suporte, activeBranchesSql());
  std::vector<std::pair<QString, QString>> branches;
  const Field& nome = Qry_Suporte.FieldByName(QStringLiteral("Nome"));
  const Field& db = Qry_Suporte.FieldByName(QStringLiteral("Db"));
  for (Qry_Suporte.First(); !Qry_Suporte.Eof(); Qry_Suporte.Next()) branches.emplace_back(nome.AsString(), db.AsString());
  return branches;
}

}  // namespace mercalis

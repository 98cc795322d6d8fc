// The quick edit of the main grid: F2 opens Edit2 over the focused cell, Up, Down and Enter
// save it to the branches, Esc and a click on the grid close it unsaved.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "data/QueryRuns.h"
#include "data/SupportConnection.h"
#include "data/branchwrite/WriteOutcome.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"
#include "screens/main/QuickEdit.h"
#include "screens/main/TFormPrincipal.h"
#include "util/BranchChange.h"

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
  if (!position) return;
  Edit2->clear();
  Edit2->setMaxLength(position->maxLength > 0 ? position->maxLength : kNoLimit);
  Edit2->setText(field ? field->AsString() : QString());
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
    if (!GravarCelula()) return;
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
  Edit2->hide();
  Grade->setFocus();
}

bool TFormPrincipal::GravarCelula() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty() || Grade->currentColumn() < 0) return true;
  const QString fieldName = Grade->column(Grade->currentColumn()).fieldName;
  const QString value = Edit2->text().trimmed();
  // The row's family: a promotional copy's reference is its product, so the copy changes with it.
  const Field& referencia = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  const int64_t reference = referencia.IsNull() ? Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt()
                                                : referencia.AsLargeInt();
  std::vector<QuickEditTarget> targets;
  if (propagar_) {
    // A row without a server still names the server's database, never a local file.
    const ZelSettings settings = ZelSettings::read();
    for (const auto& [nome, db] : activeBranches()) targets.emplace_back(nome, mapHostDatabaseName(db, settings));
  } else {
    targets.emplace_back(listedBranchName(), AIBZEL.DatabaseName());
  }
  if (!quickEdits_) quickEdits_ = std::make_unique<BranchChange>(*this, AIBZEL.Params());
  const bool countShown = lPendencias && lPendencias->isVisible();
  const bool finished = quickEdits_->run(quickEditPlan(fieldName, value, reference, targets), {});
  const auto& outcomes = quickEdits_->outcomes();
  if (std::any_of(outcomes.begin(), outcomes.end(), [](const DatabaseOutcome& o) { return o.state == WriteState::Written; }))
    showInCurrentRow(fieldName, value);
  if (!finished || countShown) refreshPendingCount();  // a change written everywhere at once adds none
  return finished;
}

std::vector<std::pair<QString, QString>> TFormPrincipal::activeBranches() {
  connectSupportDatabase(IBSuporte);
  openRead(Tra_Suporte, Qry_Suporte, activeBranchesSql());
  std::vector<std::pair<QString, QString>> branches;
  const Field& nome = Qry_Suporte.FieldByName(QStringLiteral("Nome"));
  const Field& db = Qry_Suporte.FieldByName(QStringLiteral("Db"));
  for (Qry_Suporte.First(); !Qry_Suporte.Eof(); Qry_Suporte.Next()) branches.emplace_back(nome.AsString(), db.AsString());
  return branches;
}

}  // namespace mercalis

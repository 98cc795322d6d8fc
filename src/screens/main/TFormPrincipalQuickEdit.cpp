// The quick edit of the main grid: F2 opens Edit2 over the focused cell, Up, Down and Enter
// save it to the branches, Esc and a click on the grid close it unsaved.
#include <QKeyEvent>
#include <QLineEdit>
#include <exception>

#include "data/QueryRuns.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/ZelSettings.h"
#include "platform/text/Win1252.h"
#include "platform/widgets/WorkProgress.h"
#include "plugin/Branch.h"
#include "screens/main/QuickEdit.h"
#include "screens/main/SupportConnection.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {
namespace {

constexpr int kNoLimit = 32767;  // QLineEdit's own maximum

void reconnect(TKestIBDatabase& database, const QString& databaseName) {
  database.Close();
  database.setDatabaseName(databaseName);
  openConnection(database);  // a branch out of reach ends the save
}

}  // namespace

void TFormPrincipal::GradeF2() {
  const std::optional<QuickEditPosition> position = quickEditPosition(Grade->currentPosition());
  if (!position || !Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  const Field* field = Grade->currentField();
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
    GravarCelula();  // a branch out of reach keeps the box open with its text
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

void TFormPrincipal::GravarCelula() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty() || Grade->currentColumn() < 0) return;
  const QString fieldName = Grade->column(Grade->currentColumn()).fieldName;
  const QString value = Edit2->text().trimmed();
  win1252::fromQString(value);  // a character no database holds is refused before any statement
  const QString sql = quickEditSql(fieldName, value, Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsInteger());
  if (!propagar_) {
    writeQuickEdit(sql, fieldName, value);
    return;
  }
  WorkProgress progress(*this);
  const QString home = AIBZEL.DatabaseName();
  std::exception_ptr failure;
  try {
    const QString root = ZelSettings::read().databaseRoot;
    for (const auto& [nome, db] : activeBranches()) {
      progress.show(QStringLiteral("Gravando na loja ") + nome);
      reconnect(AIBZEL, mapConnectionString(db, root));
      writeQuickEdit(sql, fieldName, value);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  reconnect(AIBZEL, home);  // the list, the stock box and the other screens work on it
  // In a sorted or filtered list a post may move the row, and the stock box then followed it on
  // the branch being written.
  if (!Qry_Produtos.IndexFieldNames().isEmpty() || !Qry_Produtos.IndexName().isEmpty() || Qry_Produtos.Filtered())
    refreshStock();
  if (failure) std::rethrow_exception(failure);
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

// One database: a statement it rejects is shown, and the row keeps its value unless an earlier
// database took the change.
void TFormPrincipal::writeQuickEdit(const QString& sql, const QString& fieldName, const QString& value) {
  beginChange(Tra_Geral, Qry_Geral, sql);
  try {
    Qry_Geral.ExecSQL();
    Tra_Geral.Commit();
    Tra_Geral.setActive(false);
    showInCurrentRow(fieldName, value);
  } catch (const std::exception& e) {
    Dialogs::information(messageOf(e));
  }
}

}  // namespace mercalis

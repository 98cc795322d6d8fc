// The quantities of the family: edited in their cells, saved by Gravar.
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/Keys.h"
#include "screens/promotions/PromotionalCopies.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmTabelas.h"

namespace mercalis {
namespace {


// A null field, as when the grid has no current cell, counts as no quantity. The prefix test is
// case sensitive.
bool isQuantity(const Field* field) { return field && field->FieldName().startsWith(QLatin1String("Quant")); }

}  // namespace

// The editor's own hidden flag is the sole record of an open edit, so showing and hiding eQuant
// starts and ends one.
bool TFrmTabelas::editingQuantity() const { return !eQuant->isHidden(); }

void TFrmTabelas::beginQuantityEdit(const QString& typed) {
  Field* field = Grade2->currentField();
  if (!isQuantity(field) || cs_Tabelas.IsEmpty()) return;
  quantityField_ = field->FieldName();
  eQuant->setGeometry(Grade2->currentCellRect().translated(-Grade2->viewport()->pos()));
  // A typed digit replaces the old value: 7 pressed on a cell holding 12 opens the editor with 7.
  // Without one the old text is loaded and selected below, so the next key overwrites it.
  eQuant->setText(typed.isEmpty() ? field->AsString() : typed);
  eQuant->show();
  eQuant->setFocus();
  if (typed.isEmpty()) eQuant->selectAll();
}

void TFrmTabelas::postQuantityEdit() {
  if (!editingQuantity()) return;
  // Hiding comes first: it takes the focus away, and the FocusOut that follows would post a second
  // time if the edit still counted as open.
  eQuant->hide();
  cs_Tabelas.Edit();
  // The column is the one remembered when the edit began, not the grid's current one. Text that is
  // no integer, an empty one included, is stored as 0.
  cs_Tabelas.FieldByName(quantityField_).setAsInteger(eQuant->text().toInt());
  cs_Tabelas.Post();
  Grade2->setFocus();
}

void TFrmTabelas::cancelQuantityEdit() {
  // Once hidden, the FocusOut handler finds no open edit, so the typed text is dropped.
  eQuant->hide();
  Grade2->setFocus();
}

bool TFrmTabelas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == eQuant) {
    if (event->type() == QEvent::FocusOut && editingQuantity()) postQuantityEdit();
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (isEnter(key)) postQuantityEdit();
    else if (key == Qt::Key_Escape) cancelQuantityEdit();
    else return false;
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick && watched == Grade2->viewport()) {
    beginQuantityEdit();
    return false;
  }
  if (watched != Grade2 || event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_F2 || isEnter(key->key())) {
    beginQuantityEdit();
    // On a column that is no quantity nothing opens, and the key goes on to the grid.
    return editingQuantity();
  }
  if (key->text().size() == 1 && key->text().front().isDigit() && isQuantity(Grade2->currentField())) {
    beginQuantityEdit(key->text());
    return true;
  }
  return false;
}

void TFrmTabelas::btGravarClick() {
  // A cell still being edited must reach the dataset before the rows are read below.
  postQuantityEdit();
  const Field& codigo = cs_Tabelas.FieldByName(QStringLiteral("Codigo"));
  for (int record = 0; record < cs_Tabelas.RecordCount(); ++record) {
    const int row = cs_Tabelas.rowAt(record);
    // Both updates take the same five parameters, so one binder fills them from the row of the
    // current pass.
    const auto bind = [&](TKestIBQuery& update) {
      for (int i = 1; i <= 4; ++i)
        update.ParamByName(QStringLiteral("xQuant%1").arg(i))
            .setAsInteger(int32_t(cs_Tabelas.FieldByName(QStringLiteral("Quant%1").arg(i)).integerAt(row)));
      update.ParamByName(QStringLiteral("xCodigo")).setAsInteger(int32_t(codigo.integerAt(row)));
    };
    runStatement(Qry_Grava, quantitiesUpdateSql(QStringLiteral("Tabela")), bind);
    runStatement(Qry_Grava, quantitiesUpdateSql(QStringLiteral("Produtos")), bind);
  }
  Dialogs::information(QStringLiteral("Dados Gravado"));
  accept();
}

}  // namespace mercalis

// Editing "Quant." and "Ped." in the entry grid: an edit box over the cell, capitals typed,
// Enter posts, Esc drops the change. A new "Ped." recomputes the entry from its cost record.
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/UpperCase.h"
#include "screens/exits/TFormSaida.h"

namespace mercalis {
namespace {

// Enter and Esc of the edit box, seen before the dialog's own keys. Leaving the box for
// another control (a click, Tab) posts it too; a message box taking the focus does not.
class CellEditorKeys : public QObject {
 public:
  CellEditorKeys(QObject* parent, std::function<void()> commit, std::function<void()> cancel)
      : QObject(parent), commit_(std::move(commit)), cancel_(std::move(cancel)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
        commit_();
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    event->accept();
    if (event->type() == QEvent::KeyPress) (key == Qt::Key_Escape ? cancel_ : commit_)();
    return true;
  }

 private:
  std::function<void()> commit_, cancel_;
};

}  // namespace

bool TFormSaida::isEditableColumn(int column) const {
  const QString field = column >= 0 ? Grade1->column(column).fieldName : QString();
  return !cdsSaidas.IsEmpty() && (field == QLatin1String("Quantidade") || field == QLatin1String("Pedido"));
}

void TFormSaida::openCellEditor(const QString& typed) {
  editedColumn_ = Grade1->currentColumn();
  Field* field = Grade1->columnField(editedColumn_);
  cellEditor_ = new QLineEdit(Grade1->viewport());
  cellEditor_->setObjectName(QStringLiteral("EditorCelula"));
  setUpperCaseTyping(*cellEditor_);
  cellEditor_->setText(typed.isEmpty() ? field->AsString() : typed);
  cellEditor_->setGeometry(Grade1->visualRect(Grade1->currentIndex()));
  cellEditor_->installEventFilter(new CellEditorKeys(
      cellEditor_, [this] { run([this] { commitCellEditor(); }); }, [this] { closeCellEditor(); }));
  cellEditor_->show();
  cellEditor_->setFocus();
  if (typed.isEmpty()) cellEditor_->selectAll();
}

void TFormSaida::closeCellEditor() {
  QLineEdit* editor = std::exchange(cellEditor_, nullptr);
  if (!editor) return;
  Grade1->setFocus();  // first, so the focus does not wander off when the box goes
  editor->hide();
  editor->setParent(nullptr);  // off the grid now; freed once its event is over
  editor->deleteLater();
}

void TFormSaida::commitCellEditor() {
  if (!cellEditor_) return;
  const QString text = cellEditor_->text();
  const bool orderPrice = Grade1->column(editedColumn_).fieldName == QLatin1String("Pedido");
  if (orderPrice ? !decimalNumber(text) : !wholeNumber(text)) {
    Dialogs::error(orderPrice ? notDecimalNumberMessage(text) : notWholeNumberMessage(text));
    cellEditor_->setFocus();
    return;  // the box stays open with what was typed
  }
  closeCellEditor();
  if (orderPrice)
    postOrderPrice(text);
  else
    postQuantity(text);
}

void TFormSaida::postQuantity(const QString& text) {
  cdsSaidas.Edit();
  cdsSaidas.FieldByName(QStringLiteral("Quantidade")).setAsInteger(*wholeNumber(text));
  cdsSaidas.Post();
  CalcularTotais();
}

void TFormSaida::postOrderPrice(const QString& text) {
  const int recNo = cdsSaidas.RecNo();
  const double pedido = *decimalNumber(text);
  const CostPercentages cost = readCostRecord(cdsSaidas.FieldByName(QStringLiteral("Codigo")).AsInteger(), nullptr);
  cdsSaidas.Edit();
  cdsSaidas.FieldByName(QStringLiteral("Pedido")).setAsFloat(pedido);
  setAmounts(exitAmounts(cost, pedido));
  cdsSaidas.Post();
  CalcularTotais();
  cdsSaidas.setRecNo(recNo);  // the changed entry stays current
}

}  // namespace mercalis

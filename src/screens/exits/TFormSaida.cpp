/*
 * Puts the stock-exit dialog together and routes its input. The constructor ties both queries to
 * one transaction, builds the controls and then connects them. Button clicks and the Enter keys of
 * the entry strip reach their handlers through run, which shows a std::exception in an error box.
 * The event filter leads the operator from code to quantity and opens the cell editor over the
 * grid.
 */
#include "screens/exits/TFormSaida.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/Keys.h"

namespace mercalis {

TFormSaida::TFormSaida(TKestIBDatabase& database, QWidget* parent) : QDialog(parent), Tra_Geral(&database) {
  setObjectName(QStringLiteral("FormSaida"));
  setWindowTitle(QStringLiteral("Montagem"));
  resize(840, 520);
  for (TKestIBQuery* query : {&Qry_Produto, &Qry_Calculo}) {
    query->Database = &database;
    query->Transaction = &Tra_Geral;
  }
  // The order counts: the grid is attached to a dataset that has its fields, the layout and the
  // event filters need existing controls, and CalcularTotais writes into the labels.
  defineEntryFields();
  buildEntryStrip();
  buildGrid();
  buildTotalsPanel();
  buildLayout();
  connectControls();
  CalcularTotais();
}

// The grid lets go of the entry list before the list goes.
TFormSaida::~TFormSaida() { Grade1->setDataSet(nullptr); }

void TFormSaida::connectControls() {
  connect(btExcluir, &QPushButton::clicked, this, [this] { run([this] { btExcluirClick(); }); });
  connect(btLimpar, &QPushButton::clicked, this, [this] { run([this] { btLimparClick(); }); });
  connect(btImprimir, &QPushButton::clicked, this, [this] { run([this] { btImprimirClick(); }); });
  for (QWidget* watched : {static_cast<QWidget*>(ECodigo), static_cast<QWidget*>(EQuantidade),
                           static_cast<QWidget*>(Grade1)})
    watched->installEventFilter(this);
}

void TFormSaida::run(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Dialogs::error(messageOf(e));
  }
}

bool TFormSaida::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ECodigo && event->type() == QEvent::FocusIn) {
    // Handlers finish an entry by focusing the code box, and this empties both boxes for the next
    // one. Returning false lets the box handle the focus as usual.
    ECodigo->clear();
    EQuantidade->clear();
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  const int key = keyEvent->key();
  if (watched == ECodigo && isEnter(key)) {
    run([this] { ECodigoEnter(); });
    return true;
  }
  if (watched == EQuantidade && isEnter(key)) {
    run([this] { EQuantidadeEnter(); });
    return true;
  }
  if (watched == EQuantidade && key == Qt::Key_Escape) {
    ECodigo->setFocus();
    // Swallowed, because Esc reaching the dialog would close it and lose the entries.
    return true;
  }
  if (watched == Grade1 && cellEditor_ == nullptr && isEditableColumn(Grade1->currentColumn())) {
    const QString text = keyEvent->text();
    if (key == Qt::Key_F2 || isEnter(key)) {
      openCellEditor({});
      return true;
    }
    // The typed character becomes the editor's first text, replacing the old value. Arrows and Tab
    // carry no printable text and stay with the grid.
    if (!text.isEmpty() && text[0].isPrint()) {
      openCellEditor(text);
      return true;
    }
  }
  return false;
}

}  // namespace mercalis

#pragma once
#include <QDialog>
#include <optional>

#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/dataset/DataSet.h"
#include "screens/exits/ExitAmounts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mercalis {

class DataGrid;
class TKestIBDatabase;

// "Montagem": the products that leave stock for an assembly, each checked against its stock,
// with the cost amounts of its cost record and the totals. The entries live only here: the
// screen writes nothing to the database. Its statements run on the connection it is given
// (the main screen's).
class TFormSaida : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSaida(TKestIBDatabase& database, QWidget* parent = nullptr);
  ~TFormSaida() override;

  QString Usuario;  // the operator of the exits

  TKestIBTransaction Tra_Geral;
  TKestIBQuery Qry_Produto{QStringLiteral("Qry_Produto")};
  TKestIBQuery Qry_Calculo{QStringLiteral("Qry_Calculo")};
  DataSet cdsSaidas{QStringLiteral("cdsSaidas")};  // the entry list

  // Entry strip.
  QLineEdit* ECodigo;
  QLabel* LNome2;
  QLabel* LEstoque;
  QLineEdit* EQuantidade;
  DataGrid* Grade1;
  // Totals panel.
  QLabel *LLancado, *LData;
  QLabel *LTotalPedido, *LTotalIPI, *LTotalFin, *LTotalFrete, *LTotalICME;
  QLabel *LPercPedido, *LPercIPI, *LPercFin, *LPercFrete, *LPercICME;
  QLabel* LQtdItens;
  QPushButton *btExcluir, *btLimpar, *btBaixar, *btImprimir;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildEntryStrip();
  void buildGrid();
  void buildTotalsPanel();
  void buildLayout();
  void defineEntryFields();
  void connectControls();
  void run(const std::function<void()>& action);  // a failure goes to the error box

  // Entries.
  void ECodigoEnter();
  void EQuantidadeEnter();
  void btExcluirClick();
  void btLimparClick();
  void btImprimirClick();
  ExitTotals totals() const;  // over every entry
  void CalcularTotais();
  CostPercentages readCostRecord(int codigo, double* pedido);
  void setAmounts(const ExitAmounts& amounts);

  // Editing "Quant." and "Ped." in the grid.
  bool isEditableColumn(int column) const;
  void openCellEditor(const QString& typed);
  void commitCellEditor();
  void closeCellEditor();
  void postQuantity(const QString& text);
  void postOrderPrice(const QString& text);

  std::optional<ExitProduct> product_;  // the last product looked up
  QLineEdit* cellEditor_ = nullptr;
  int editedColumn_ = -1;
};

}  // namespace mercalis

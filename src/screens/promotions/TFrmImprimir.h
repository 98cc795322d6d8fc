#pragma once
#include <QDialog>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportTemplate.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace mercalis {

class RadioGroup;

// "Imprimir Tabela": price tables (NORMAL or a promotion list, in two layouts) and the branch
// stock list, each shown in the report preview.
class TFrmImprimir : public QDialog {
  Q_OBJECT

 public:
  // Sales tables read the main screen's connection, which must outlive the dialog; the stock
  // list uses the dialog's own connection.
  explicit TFrmImprimir(TKestIBDatabase& database, QWidget* parent = nullptr);
  ~TFrmImprimir() override;

  TKestIBTransaction Tra_Itens;
  TKestIBQuery Qry_Itens{QStringLiteral("Qry_Itens")};  // the sales table's rows
  TKestIBDatabase IBDados{QStringLiteral("IBDados")};
  TKestIBTransaction Tra_Dados{&IBDados};
  TKestIBQuery Qry_Dados{QStringLiteral("Qry_Dados")};  // one branch's stock
  DataSet cs_Estoque{QStringLiteral("cs_Estoque")};

  RadioGroup *eTipo, *eTipoTabela, *eImpressao;
  QComboBox* eTabelas;
  QPushButton* AdvGlowButton1;  // Ok
  QLabel* Label1;
  QProgressBar* pb;

  report::ReportTemplate frTabela1 = {};  // "Modelo 1 - Normal"
  report::ReportTemplate frTabela2 = {};  // "Modelo 2 - Feiras"
  report::ReportTemplate frEstoque = {};

  // Fills eTabelas with "NORMAL" and the list names, and chooses "NORMAL".
  void Inicializar();
  void AdvGlowButton1Click();
  void reject() override;  // Esc; ignored while the stock list runs

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void connectControls();
  void eTabelasChange();
  void followTableType();
  void printSalesTable();
  void printStockList();
  void setWorking(bool working);

  TKestIBDatabase& database_;
  bool working_ = false;
};

}  // namespace mercalis

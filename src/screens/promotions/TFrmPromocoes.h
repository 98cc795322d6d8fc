#pragma once
#include <QDialog>
#include <array>

#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace mercalis {

class DataGrid;
class TKestIBDatabase;
struct CellParams;

// "Controle de Tabelas Promocionais": the promotion lists of TABELA in the main screen's
// database; lists are created, filled, emptied and deleted, and a product's promotional copies
// are filed into the fixed lists of their ranges.
class TFrmPromocoes : public QDialog {
  Q_OBJECT

 public:
  // Works on the main screen's connection, which must outlive the screen.
  explicit TFrmPromocoes(TKestIBDatabase& database, QWidget* parent = nullptr);
  ~TFrmPromocoes() override;

  TKestIBTransaction Tra_Tabelas;
  TKestIBQuery Qry_Tabelas{QStringLiteral("Qry_Tabelas")};  // the list names
  TKestIBTransaction Tra_Itens;
  TKestIBQuery Qry_Itens{QStringLiteral("Qry_Itens")};      // the items of the chosen list
  TKestIBTransaction Tra_Geral;
  TKestIBQuery Qry_Geral{QStringLiteral("Qry_Geral")};      // product reads
  TKestIBQuery Qry_Grava{QStringLiteral("Qry_Grava")};      // every change
  TKestIBQuery Qry_Copias{QStringLiteral("Qry_Copias")};    // a product's promotional copies

  QComboBox* eTabelas;
  QLineEdit* eInserir;
  QCheckBox *e50, *e60, *e70, *e80, *e90;
  DataGrid* Grade;
  QComboBox* cCampos;
  QLineEdit* eValor;
  QPushButton *btNovo, *btInserir, *AdvGlowButton3, *btExcluir, *btLimpar, *AdvGlowButton1, *btPromocoes;

  void CarregarTabelas();  // the list names; the first is chosen and its items loaded
  void CarregarItens();    // the items of the chosen list

  void btNovoClick();
  void btInserirClick();
  void AdvGlowButton3Click();  // Excluir Item
  void btExcluirClick();
  void btLimparClick();
  void AdvGlowButton1Click();  // Relatórios
  void eInserirEnter();
  void rangeBoxClick(QCheckBox* box);
  void Pesquisar();            // Enter in eValor
  void GradeTitleBtnClick(const QString& fieldName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void connectControls();
  void GradeGetCellParams(CellParams& cell) const;
  void setButtonsEnabled();
  QString currentList() const;
  QStringList listNamesInDatabase();     // Qry_Tabelas anew, in its order
  void chooseList(const QString& name);  // case ignored
  bool readProduct(int code);           // Qry_Geral on the product; false when there is none
  std::array<QCheckBox*, 5> rangeBoxes() const { return {e50, e60, e70, e80, e90}; }
  bool fileCopy(int code);              // false when refused

  TKestIBDatabase& database_;
};

}  // namespace mercalis

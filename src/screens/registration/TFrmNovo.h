#pragma once
#include <QDialog>
#include <array>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "screens/registration/NewProductPlan.h"
#include "screens/registration/TaxSets.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace mercalis {

class BranchChange;
class NumberEdit;

// The new-product screen: it proposes six free codes over the seven databases, takes the
// product's data (typed or imported from an existing product) and one tax set per branch, and
// writes the six rows into every database.
class TFrmNovo : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmNovo(QWidget* parent = nullptr);
  ~TFrmNovo() override;

  TKestIBDatabase IBDados{QStringLiteral("IBDados")};
  TKestIBTransaction TraDados{&IBDados};
  TKestIBQuery QryDados{QStringLiteral("QryDados")};
  TKestIBTransaction Tra_Geral{&IBDados};
  TKestIBQuery Qry_Geral{QStringLiteral("Qry_Geral")};
  TKestIBTransaction Tra_Gravar{&IBDados};
  TKestIBQuery Qry_Gravar{QStringLiteral("Qry_Gravar")};

  // The thirteen fields of one branch's tax set.
  struct TaxSetEdits {
    QLineEdit* CSTICMS;
    NumberEdit *CFOP_Dentro, *CFOP_Fora;
    QLineEdit* CSTPISCOFINS;
    NumberEdit *PIS, *COFINS;
    NumberEdit *ICMS_CPF_DENTRO, *ICMS_CNPJ_DENTRO, *ICMS_CPF_FORA, *ICMS_CNPJ_FORA;
    QLineEdit* CSTIPI;
    NumberEdit *IPI, *ST;
  };

  NumberEdit *eCodigo, *e50, *e60, *e70, *e80, *e90;
  QLineEdit* eNome;
  QTabWidget* Pages1;
  // "Cadastro"
  QLineEdit *eFabricante, *eClasse, *eTipo, *eCor, *eUnidade, *eFilo, *eCest;
  NumberEdit *eComissao, *eNCM;
  // "Dados Complementares"
  NumberEdit *eDespesas, *eEstoqueMinimo, *eEstoqueMaximo, *eEmbalagem, *ePeso;
  // "Origem do Produto"
  QGroupBox* eOrigemProduto;
  QButtonGroup* origemItems;
  // "Fiscal": sub-pages, and the sets in the order of taxSetBranches()
  QTabWidget* Pages2;
  std::array<TaxSetEdits, 7> taxSets;
  // Bottom panel
  QLabel* Label1;
  QPushButton *AdvGlowButton2, *AdvGlowButton1, *btGravar;

  // Fills the six code fields from the seven databases; leaves IBDados on the last one.
  void LocalizarCodigos();
  void ImportarProduto();
  void LimparCampos();

  void AdvGlowButton2Click();  // "Novo"
  void btGravarClick();        // "Gravar (F5)", F5

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildCodes();
  void buildRegistrationPage();
  void buildComplementPage();
  void buildOriginPage();
  void buildFiscalPage();
  void buildBottomPanel();
  void connectControls();

  std::array<NumberEdit*, 6> codeFields() const { return {eCodigo, e50, e60, e70, e80, e90}; }
  std::array<int64_t, 6> codes() const;
  NewProductValues enteredValues() const;
  TaxSetValues taxSetValues(BranchId branch) const;
  void showStatus(const QString& text);  // painted at once, while the work goes on
  void fillFromProduct(const DataSet& product);
  void showImported();
  void clearTaxSet(TaxSetEdits& set);
  void origemProdutoClick();

  std::unique_ptr<BranchChange> saves_;  // the last save, finished by saving it again
};

}  // namespace mercalis

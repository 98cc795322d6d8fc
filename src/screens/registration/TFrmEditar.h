#pragma once
#include <map>
#include <optional>
#include <QDialog>
#include <QVariant>
#include <array>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace mercalis {

class BranchChange;
class BranchSaveHistory;

class NumberEdit;
struct SessionRightsRecord;

// The product editor: one product on five pages, each saved on its own. The registration data
// go to six branch databases through ibDados; everything else to the main connection's branch.
class TFrmEditar : public QDialog {
  Q_OBJECT

 public:
  // mainConnection is the main screen's AIBZEL, on the branch it shows.
  explicit TFrmEditar(TKestIBDatabase& mainConnection, QWidget* parent = nullptr);
  ~TFrmEditar() override;

  TKestIBDatabase ibDados{QStringLiteral("ibDados")};
  TKestIBTransaction traDados{&ibDados};
  TKestIBQuery qryDados{QStringLiteral("qryDados")};
  TKestIBTransaction Tra_Geral;
  TKestIBQuery Qry_Geral{QStringLiteral("Qry_Geral")};

  QTabWidget* PageEditar;
  // "Dados Cadastrais"
  NumberEdit *eCodigo, *eCodRef;
  QLineEdit *eNome, *eTipo, *eCor, *eClasse, *eFilo, *eFabricante, *eUnidade;
  NumberEdit* eEAN;
  QPushButton* AdvGlowButton1;
  // "Valores Monetário"
  NumberEdit *eValor1, *eValor2, *eValor3, *eValor4, *eComissao, *eBalcao;
  QPushButton* btVM;
  // "Estoque"
  NumberEdit *eEstoqueAtual, *eEstoqueAnterior, *eMinimo, *eMaximo;
  QPushButton* AdvGlowButton3;
  // "Índices Fiscal"
  NumberEdit *eCFOPDentro, *eCFOPFora;
  QLineEdit *eCSTPIS, *eCSTCOFINS, *eCSTIPI, *eCSTICMS;
  NumberEdit *ePIS, *eCOFINS, *eIPI, *eICMSDentroCNPJ, *eICMSDentroCPF, *eICMSForaCNPJ, *eICMSForaCPF,
      *eSUBSTITUICAO, *eORIGEM;
  QLineEdit *eNCM, *eCest;
  QPushButton* AdvGlowButton4;
  // "Localização e Armazenagem"
  NumberEdit *eEmbalagem, *ePeso;
  QComboBox* eUnidadePeso;
  std::array<QComboBox*, 3> eGalpao, eRua;
  std::array<NumberEdit*, 3> eColuna, eSecao;
  QPushButton* AdvGlowButton5;
  QStatusBar* StatusBar1;

  // The three warehouse lists from the distinct values of the main connection's branch.
  void fillWarehouseLists();
  // Every field from a product row (of the main list or of the reload); the commission is the
  // rule's, not the stored one.
  void loadProduct(const DataSet& product);
  // The save buttons follow the user's rights.
  void applyRights(const SessionRightsRecord& rights);

  void eCodigoExit();           // reload by the typed code
  void AdvGlowButton1Click();   // registration
  void btVMClick();             // price, also on every close
  void AdvGlowButton3Click();   // stock
  void AdvGlowButton4Click();   // tax
  void AdvGlowButton5Click();   // storage

  void done(int result) override;  // the price save first

  // True once a save may have changed the databases: a save button was pressed, or the price
  // save of a close changed a value. Until then the main list still holds what it shows.
  bool wroteSomething() const { return wrote_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildRegistrationPage();
  void buildPricePage();
  void buildStockPage();
  void buildTaxPage();
  void buildStoragePage();
  void connectControls();
  QPushButton* saveButton(QWidget* page, const char* name);

  TParam& param(const char* name);
  struct TierPrices {
    std::array<int32_t, 4> quant{};
    std::array<double, 4> valor{};
  };
  void updatePromotionList(int64_t code, const QString& store, const QString* listName, const TierPrices& tiers);

  std::array<QVariant, 3> storedRua_;  // what a street list without a selected entry keeps
  double shownBalcao_ = 0;             // the counter price as loaded or last written
  std::map<QString, std::optional<QString>> loadedRegistration_;  // the shared fields as loaded or last saved
  // The history of a save of the main connection's database: the product's columns read now.
  std::unique_ptr<BranchSaveHistory> historyOf(const char* what, qint64 code, const QStringList& columns);
  void recordHistory(BranchSaveHistory& history);  // a failure goes to the status line
  std::unique_ptr<BranchChange> registrationSaves_;  // the last save, finished by saving it again
  bool wrote_ = false;
};

}  // namespace mercalis

#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/dataset/DataSet.h"
#include "screens/main/QuickEdit.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace mercalis {

class BackgroundWork;
class BranchChange;
class DBEdit;
class DataGrid;
struct CellParams;

// The product query screen: the detail panel and filters on top, the product grid in the
// middle, the search and the commands in the bottom bar. A borderless child of the host's
// window that always fills it.
class TFormPrincipal : public QWidget, private DataSetObserver {
  Q_OBJECT

 public:
  explicit TFormPrincipal(QWidget* parent = nullptr);
  ~TFormPrincipal() override;

  // Connections and datasets. AIBZEL points at the branch selected in CCDS.
  TKestIBDatabase AIBZEL{QStringLiteral("AIBZEL")};
  TKestIBTransaction Tra_Produtos{&AIBZEL};
  TKestIBQuery Qry_Produtos{QStringLiteral("Qry_Produtos")};
  TKestIBTransaction Tra_Geral{&AIBZEL};
  TKestIBQuery Qry_Geral{QStringLiteral("Qry_Geral")};
  TKestIBDatabase IBSuporte{QStringLiteral("IBSuporte")};  // the support database, own login
  TKestIBTransaction Tra_Suporte{&IBSuporte};
  TKestIBQuery Qry_Suporte{QStringLiteral("Qry_Suporte")};
  TKestIBTransaction Tra_Tabelas{&AIBZEL};
  TKestIBQuery Qry_Tabelas{QStringLiteral("Qry_Tabelas")};

  // Top panel: the current product and the filters.
  QFrame* AdvPanel1;
  DBEdit *DBEdit1, *DBEdit3, *DBEdit6, *DBEdit7, *DBEdit4, *DBEdit5, *DBEdit8, *DBEdit9, *DBEdit10, *DBEdit11,
      *DBEdit12, *DBEdit2, *DBEdit13;
  QLineEdit* eEstoque;
  QGroupBox* Grupo;
  QCheckBox *eNO, *e50, *e60, *e70, *e80, *e90;
  QGroupBox* AdvGroupBox1;
  QCheckBox *CBike, *CMoto, *COutros;
  QComboBox* CCDS;
  QPushButton* Button1;
  QFrame* Shape1;
  QLabel* Label14;
  // The list.
  DataGrid* Grade;
  QLineEdit* Edit2;
  // Bottom bar: the search and the commands.
  QFrame* eBarra;
  QComboBox* cCampos;
  QLineEdit* eValor;
  QToolButton *btNovo, *AdvGlowButton1, *btProm, *btMontagem, *BtImprimir, *btPrivilegios, *btFiltro,
      *AdvGlowButton4;
  QMenu *MenuCadastro, *MenuExibir;
  QAction *CadastrarNovoProduto1, *NovoProduto1, *AvulsoImportandodaDorval1, *AlterarProdutoSelecionado1,
      *AlterarObservaes1, *abelasPromocionais1, *EstoqueporCDs1;
  QAction* CompararFiliais1 = nullptr;  // "Exibir" menu: the product in every branch database
  QAction* PendenciasFiliais1 = nullptr;  // "Exibir" menu: changes not written in every branch
  QLabel* lPendencias = nullptr;          // how many such changes there are
  QAction* Historico1 = nullptr;          // "Exibir" menu, Ctrl+H: the current product's changes
  QAction* DivergenciasFiliais1 = nullptr;  // "Exibir" menu: families that differ between branches
  QLabel* lDivergencias = nullptr;          // how many, for holders of Altera_Cadastro
  // The status line: how far the list's load has come, or how many products it holds.
  QStatusBar* StatusBar1;
  QLabel* lLista;

  // Re-points AIBZEL at the branch selected in CCDS and loads the list. A failure to connect
  // raises, with CCDS and AIBZEL back on the branch whose rows stay listed; any later failure
  // leaves the list empty without a message. The first screenful comes at once, the rest while
  // the program is idle (kFirstRows); a load still running ends here.
  void CarregarProdutos();
  static constexpr int kFirstRows = 100;
  // Reads the user's rights for the selected branch into SessionRights and enables the
  // guarded commands. Failures are shown; the rights then stay cleared.
  void AplicarPrivilegios();
  // Enter in eValor: an empty text reloads the list, any other moves to the first product
  // whose field (cCampos) begins with it; on the web server it fetches those products.
  void Pesquisar();
  // The count of families that differ between the branches, in the bottom bar, for holders of
  // Altera_Cadastro, as the last check left it. Quiet when it cannot be read.
  void showDivergenceCount();
  // At login: the same count checked anew from the changes logged since the last check, on a
  // thread of its own, so the list does not wait for the branches (through the web server,
  // once the screen is up). The label follows when the check ends.
  void checkDivergencesInBackground();
  void waitForDivergenceCheck();  // until that check has ended (its count may still be on its way)

  // Runs a handler of the screen (or the entry point's start): a failure is reported, in the
  // error box unless told otherwise. A close asked for while it runs (from inside one of its
  // dialogs or boxes) ends those dialogs and waits for it to finish, so nothing is freed under it.
  using Report = void (*)(const QString& text, const QString& caption);
  void runHandler(const std::function<void()>& action, Report report = nullptr);

  // The screen that a command opens. A command without one stays disabled, whatever the rights.
  void setCommandHandler(QObject* command, std::function<void()> handler);
  bool hasCommandHandler(QObject* command) const;

 public slots:
  // Reads the count of changes not written in every branch into the bottom bar, after anything
  // that may have changed it (a change to several databases, a screen that makes them,
  // Completar). Quiet when it cannot be read. A quick edit shows the count its record's last
  // statement read instead (showPendingCount).
  void refreshPendingCount();
  void showPendingCount(int count);

 public:

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildTopPanel();
  void buildGrid();
  void buildBottomBar();
  void buildStatusLine();
  void connectControls();
  void installPromotionCommands();  // "Visualizar Promoções" and "Tabelas"
  void installComparisonCommands();  // "Comparar Filiais" and "Pendências entre Filiais"
  void CompararFiliais1Click();
  void PendenciasFiliais1Click();
  QString listedBranchName() const;
  void installHistoryCommands();  // TFormPrincipalHistory.cpp
  void Historico1Click();
  void installDivergenceCommands();  // TFormPrincipalDivergences.cpp
  void DivergenciasFiliais1Click();
  void installRegistrationCommands();  // TFormPrincipalRegistration.cpp
  void installExitsAndPrivilegesCommands();  // "Montag." and "Privilégios"
  void endHandlerDialogs();
  void runCommand(QObject* command);
  void setCommandEnabled(QObject* command, bool enabled);
  void setGuardedCommandsEnabled();

  void GradeTitleBtnClick(const QString& fieldName);
  void GradeGetCellParams(CellParams& params) const;
  void btFiltroClick();
  void AdvGlowButton1Click();
  void FormClose();

  // The stock box follows the current product, the status line the list's load.
  void dataSetChanged() override;
  void recordChanged(int row) override;
  void scrolled() override;
  void rowsAppended(int firstRecord, int count) override;
  void loadEnded() override;
  void showListState();
  // The list's load failed after `rows` products, which stay: said, with a reload offered.
  void reportLoadFailure(const QString& message, int rows);
  // With familyTotalLater a family's total, a statement of its own, comes once the screen has
  // been drawn (unless the cursor moves first).
  void showStock(bool familyTotalLater = false);
  void refreshStock(bool familyTotalLater);
  // A failure of the listed branch's connection (the stock box, the list's unread texts).
  void reportListFailure(const QString& message);
  void openProducts(const QString& sql);  // Tra_Produtos anew, then Open with the labels
  bool connectSelectedBranch();  // true: the connection already open serves the list
  void showSearchMiss(bool missed);
  void showFilterState();
  bool hasObservation(int row) const;

  std::map<QObject*, std::function<void()>> commandHandlers_;
  int handlersRunning_ = 0;
  QPointer<QWidget> modalBeforeHandlers_;  // the modal window that was open when they began
  bool closeRequested_ = false;
  bool closed_ = false;
  const Field* novidadesField_ = nullptr;  // the colour rules' fields, found at every load
  const Field* obsField_ = nullptr;

  // The current product: the quick edit of a grid cell (TFormPrincipalQuickEdit.cpp) and the
  // commands on the product (TFormPrincipalProduct.cpp).
 public:
  TKestIBDatabase IBCD{QStringLiteral("IBCD")};  // one centre after the other, AIBZEL's login
  TKestIBTransaction Tra_CD{&IBCD};
  TKestIBQuery Qry_CD{QStringLiteral("Qry_CD")};
  DataSet cs_Estoque{QStringLiteral("cs_Estoque")};

  // Writes Edit2 into the field of the current column for the row's family: to every active
  // branch database, or to the connected one alone, each on a connection of its own, with one
  // summary of where it went. True when every database holds it; a support database that
  // cannot be reached raises before anything is written.
  bool GravarCelula();
  // The observations dialog on the current product; OK writes them to its family in the
  // connected database.
  void AlterarObservaes1Click();
  // The current product's stock in every CDS centre into cs_Estoque, then TFrmEstoque over it.
  // A centre out of reach or a failed statement raises before the dialog.
  void EstoqueporCDs1Click();
  // The current product's picture in TFrmImagem, downloaded through the support connection.
  void BtImprimirClick();

 private:
  void installProductCommands();
  void GradeF2();
  bool Edit2KeyDown(int key);
  void GradeCellClick(const QString& fieldName);
  void closeQuickEdit();
  std::unique_ptr<BranchChange> quickEdits_;  // the last quick edit, finished by saving it again
  void setDivergenceCount(int count);
  std::unique_ptr<BackgroundWork> divergenceCheck_;  // the check at login, while it runs
  std::vector<std::pair<QString, QString>> activeBranches();  // Nome, Db of Filiais_PF
  void showInCurrentRow(const QString& fieldName, const QString& value);  // in memory only
  bool propagar_ = true;  // the quick edit goes to every active branch
  void Edit2Exit();
  std::optional<QuickEditValues> quickEdit_;  // bound when the box opened; none while closed
  qint64 quickEditRow_ = 0;                   // the row's own code
  bool savingQuickEdit_ = false;
  mutable std::vector<signed char> observed_;  // per row: OBS worth the mark (1), not (0), unread (-1)
  int listedBranch_ = -1;        // the CCDS position whose database the list was last read from
  bool listIncomplete_ = false;  // the last load failed before its last row
  // What kept the last list readable (its connection, as a rule): ended once the new list is on
  // screen, or with the screen.
  std::vector<std::shared_ptr<void>> lettingGo_;
  static constexpr int kLetGoAfterMsecs = 300;
  bool stockBoxFailed_ = false;  // its failure was shown: no more queries until a reload
  bool familyTotalLater_ = false;  // the stock box's statement waits for the drawing
  bool openingList_ = false;       // Qry_Produtos opens on a new list
};

}  // namespace mercalis

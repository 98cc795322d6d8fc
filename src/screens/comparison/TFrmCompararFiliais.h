#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/dataset/DataSet.h"
#include "data/branchwrite/ChangeIntent.h"
#include "screens/comparison/BranchComparison.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace mercalis {

class BranchChange;
class DataGrid;
struct CellParams;

// "Comparar Filiais": one product family as each of the seven databases holds it, the cells that
// differ from the chosen source marked, and the propagation of chosen fields to the branches
// that differ.
class TFrmCompararFiliais : public QDialog {
  Q_OBJECT

 public:
  // The login is the main connection's parameter lines; the source starts on the given branch.
  TFrmCompararFiliais(qint64 reference, const QString& productName, BranchId source, QStringList loginParams,
                      QWidget* parent = nullptr);
  ~TFrmCompararFiliais() override;

  QComboBox* cOrigem;
  DataGrid* Grade;
  QListWidget* lCampos;
  QLabel* lStatus;
  QPushButton *btPropagar, *btAtualizar, *btFechar;
  DataSet cs_Comparacao{QStringLiteral("cs_Comparacao")};

  // Reads every database anew and shows what now differs.
  void Carregar();
  const std::vector<BranchSnapshot>& snapshots() const { return snapshots_; }
  // True when any database was written since the dialog opened.
  bool wroteTo(BranchId branch) const;

 private:
  void buildControls();
  void fillRows();
  void cOrigemChange();
  void btPropagarClick();
  void writeChange(const ChangeIntent& intent);  // with one summary, then the view read again
  void GradeGetCellParams(CellParams& params) const;
  const BranchSnapshot& source() const;
  QString fieldOfRow(int row) const;
  void showStatus(const QString& text);

  qint64 reference_;
  QStringList loginParams_;
  std::vector<BranchSnapshot> snapshots_;
  std::vector<BranchId> written_;
  ChangeIntent lastPropagation_;
  std::unique_ptr<BranchChange> propagations_;  // the last Propagar, finished by Propagar again
};

}  // namespace mercalis

#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

#include "platform/dataset/DataSet.h"
#include "screens/divergence/DivergenceCheck.h"

class QLabel;
class QPushButton;

namespace mercalis {

class DataGrid;

// "Divergências entre Filiais": every family whose shared fields differ between the active
// branches, from the changes logged since the last check or, on demand, from every product;
// each line opens "Comparar Filiais" on its product, where "Propagar" repairs it.
class TFrmDivergencias : public QDialog {
  Q_OBJECT

 public:
  // The active branches, the support database and the user's login (the check is recorded
  // under his name).
  TFrmDivergencias(std::vector<DivergenceBranch> branches, QString supportConnection, QStringList loginParams,
                   QWidget* parent = nullptr);
  ~TFrmDivergencias() override;

  DataGrid* Grade;
  QLabel* lStatus;
  QPushButton *btVerificar, *btCompleta, *btComparar, *btFechar;
  DataSet cs_Divergencias{QStringLiteral("cs_Divergencias")};

  void btVerificarClick();  // from the changes logged since the last check
  void btCompletaClick();   // every product of every branch
  const std::vector<DivergentFamily>& families() const { return families_; }

 private:
  void buildControls();
  void showOutcome(const CheckOutcome& outcome, const QString& done);
  void btCompararClick();
  const DivergentFamily* current() const;

  std::vector<DivergenceBranch> branches_;
  QString support_;
  QStringList loginParams_;
  std::vector<DivergentFamily> families_;
};

}  // namespace mercalis

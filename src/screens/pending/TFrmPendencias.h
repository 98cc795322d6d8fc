#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

#include "data/branchwrite/PendingRecord.h"
#include "platform/dataset/DataSet.h"

class QLabel;
class QPushButton;

namespace mercalis {

class DataGrid;

// "Pendências entre Filiais": the changes to several databases not written everywhere, as the
// support database keeps them. Anyone may look; "Completar" writes the databases left, for a
// holder of the change's right; "Comparar Filiais" opens the product's comparison.
class TFrmPendencias : public QDialog {
  Q_OBJECT

 public:
  // The login is the main connection's parameter lines.
  explicit TFrmPendencias(QStringList loginParams, QWidget* parent = nullptr);
  ~TFrmPendencias() override;

  DataGrid* Grade;
  QLabel* lDetalhes;  // the current record whole: each branch's state with the engine's own text
  QLabel* lStatus;
  QPushButton *btCompletar, *btComparar, *btFechar;
  DataSet cs_Pendencias{QStringLiteral("cs_Pendencias")};

  // Reads the support database anew; a failure is shown in the status line.
  void Carregar();
  const std::vector<PendingOperation>& operations() const { return operations_; }

 private:
  void buildControls();
  void btCompletarClick();
  void btCompararClick();
  const PendingOperation* current() const;
  void showDetails();

  QStringList loginParams_;
  std::vector<PendingOperation> operations_;
};

}  // namespace mercalis

#pragma once
#include <QDialog>
#include <QStringList>
#include <vector>

#include "platform/dataset/DataSet.h"
#include "screens/history/HistoryEntry.h"

class QLabel;
class QPushButton;

namespace mercalis {

class DataGrid;

// "Histórico": the changes of a product in the branches, or of a user's rights, newest first, in
// a grid that sorts by a title click and exports like the others.
class TFrmHistorico : public QDialog {
  Q_OBJECT

 public:
  // The caption names what the history is of ("Histórico do produto 1000123 - PNEU ARO 26");
  // `unread` names the databases whose history could not be read.
  TFrmHistorico(const QString& caption, std::vector<HistoryEntry> entries, const QStringList& unread = {},
                QWidget* parent = nullptr);
  ~TFrmHistorico() override;

  DataGrid* Grade;
  QLabel* lStatus;
  QPushButton* btFechar;
  DataSet cs_Historico{QStringLiteral("cs_Historico")};

  const std::vector<HistoryEntry>& entries() const { return entries_; }

 private:
  void buildControls();
  void fillRows();
  void GradeTitleBtnClick(const QString& fieldName);

  std::vector<HistoryEntry> entries_;
};

}  // namespace mercalis

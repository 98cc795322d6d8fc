#pragma once
#include <QDialog>
#include <memory>
#include <optional>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/branchwrite/ChangeIntent.h"
#include "platform/dataset/DataSet.h"
#include "plugin/Branch.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mercalis {

class BranchChange;
class DataGrid;

// "Tabelas Promocionais": one product family (the reference product and its promotional
// copies). Criar makes the missing copies in the head office and four branches, Gravar saves
// the quantities of every row.
class TFrmTabelas : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmTabelas(QWidget* parent = nullptr);
  ~TFrmTabelas() override;

  // The dialog's own connection: it starts on the main screen's database and is re-pointed by
  // Criar, which brings it back there at the end.
  TKestIBDatabase IBDados{QStringLiteral("IBDados")};
  TKestIBTransaction Tra_Dados{&IBDados};
  TKestIBQuery Qry_Dados{QStringLiteral("Qry_Dados")};    // reads
  TKestIBQuery Qry_Grava{QStringLiteral("Qry_Grava")};    // changes
  DataSet cs_Tabelas{QStringLiteral("cs_Tabelas")};  // the family grid, by Codigo

  DataGrid* Grade2;
  QLabel* lStatus;
  QPushButton *btCriar, *btGravar;
  QLineEdit* eQuant;  // the in-cell editor of a quantity

  void btCriarClick();
  void btGravarClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void fitCodeColumn();  // the bold codes and their title, as styled when the window shows
  void connectControls();
  void setStatus(const QString& text);

  // Criar.
  std::vector<int> familyCodes() const;
  int referenceCode() const;
  std::optional<int> freeCode(int faixa);
  void appendFamilyRow(int code);
  bool databaseHolds(const QString& sql);
  void pointAt(BranchId database);
  void returnToMainDatabase(const QString& databaseName);

  // The quantities.
  bool editingQuantity() const;
  void beginQuantityEdit(const QString& typed = {});
  void postQuantityEdit();
  void cancelQuantityEdit();
  QString quantityField_;  // the field being edited
  ChangeIntent lastCreation_;               // the copies Criar last wrote
  std::unique_ptr<BranchChange> creations_;  // finished by Criar again
};

}  // namespace mercalis

#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "plugin/Branch.h"
#include "screens/registration/ProductCopyPlan.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace mercalis {

class BranchChange;
class NumberEdit;

// The copy of one product's registration data from one branch's database into another's.
class TFrmCadastroAvulso : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmCadastroAvulso(QWidget* parent = nullptr);
  ~TFrmCadastroAvulso() override;

  TKestIBDatabase IBDados{QStringLiteral("IBDados")};
  TKestIBTransaction TraDados{&IBDados};
  TKestIBQuery QryDados{QStringLiteral("QryDados")};

  QComboBox* eOrigem;
  NumberEdit* eCodigo;
  QLabel* Label4;
  QComboBox* eDestino;
  QPushButton* Button1;
  QLabel* Label5;

  void eCodigoEnter();  // connects to the origin
  void eCodigoExit();   // shows what the code is in the origin
  void Button1Click();  // "Gravar"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  std::optional<BranchId> chosen(const QComboBox* list) const;
  void pointAt(BranchId branch);
  void showStatus(const QString& text);  // at once, while the copy goes on
  void refuse(const QString& text, QWidget* focus);
  QJsonObject readTravellingProduct() const;

  ChangeIntent copied_;  // the copy last written, as it was read from the origin
  std::unique_ptr<BranchChange> copies_;
};

}  // namespace mercalis

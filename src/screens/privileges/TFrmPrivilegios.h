#pragma once
#include <QDialog>
#include <array>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace mercalis {

// "Privilégios do Usuário": the fifteen rights of one server user at one branch, read from and
// saved to Autoriza_Produtos of the support database. Ticks change only the screen until
// "Aplicar Privilégios".
class TFrmPrivilegios : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmPrivilegios(QWidget* parent = nullptr);

  // Connects IBDados to the support database with the given login (under the editor's role)
  // and lists the server's users. Raises when either cannot be read.
  void Abrir(const QStringList& dbParams);

  TKestIBDatabase IBDados{QStringLiteral("IBDados")};
  TKestIBTransaction Tra_Suporte{&IBDados};
  TKestIBQuery Qry_Suporte{QStringLiteral("Qry_Suporte")};

  QComboBox* eUsuarios;
  QComboBox* eLoja;
  QPushButton *AdvGlowButton1, *AdvGlowButton2, *AdvGlowButton3;
  QPushButton *btCopiar, *btHistorico;  // the rights of another user at every branch; the user's history
  std::array<QCheckBox*, 15> eOpcao;  // eOpcao1 ... eOpcao15, in the order of the right columns

  void Carregar();  // the stored rights of the selected user and branch
  void Gravar();    // "Aplicar Privilégios"
  // "Copiar de...": the selected user gets, at every branch, the rights of the user chosen, in
  // one call of the rights procedure.
  void btCopiarClick();
  void btHistoricoClick();  // the selected user's rights history

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildLayout();
  void connectControls();
  void run(const std::function<void()>& action);  // a failure goes to the error box
  QString selectedBranchCode() const;
  // One call of a rights procedure in its own transaction; `bind` sets its parameters on Qry_Suporte.
  void callRightsProcedure(const QString& sql, const std::function<void()>& bind);
  void AdvGlowButton2Click();  // Todos
  void AdvGlowButton3Click();  // Inverter Seleção
  QStringList dbParams_;
};

}  // namespace mercalis

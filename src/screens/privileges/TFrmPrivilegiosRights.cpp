// The rights of the privilege editor: loading, the two buttons, saving.
#include <QCheckBox>
#include <QComboBox>

#include "platform/dialogs/Dialogs.h"
#include "plugin/Branch.h"
#include "plugin/SessionRights.h"
#include "screens/privileges/PrivilegeEditorRules.h"
#include "screens/privileges/TFrmPrivilegios.h"

namespace mercalis {

QString TFrmPrivilegios::selectedBranchCode() const { return privilegeEditorCode(eLoja->currentText()); }

// Shows the stored rights by matching the i-th box with the i-th entry of sessionRightColumns(),
// the same pairing Gravar uses to write them.
void TFrmPrivilegios::Carregar() {
  Tra_Suporte.setActive(false);
  Tra_Suporte.setActive(true);
  Qry_Suporte.Close();
  Qry_Suporte.SQL().Clear();
  Qry_Suporte.SQL().setText(rightsSelectSql());
  Qry_Suporte.ParamByName(QStringLiteral("xUsuario")).setAsString(eUsuarios->currentText());
  Qry_Suporte.ParamByName(QStringLiteral("xCD")).setAsString(selectedBranchCode());
  Qry_Suporte.Open();
  // The boxes are cleared before the test for an empty result, so a user without a row at this
  // branch shows no rights instead of those of the previous choice.
  for (QCheckBox* box : eOpcao) box->setChecked(false);
  if (Qry_Suporte.IsEmpty()) return;
  for (size_t i = 0; i < eOpcao.size(); ++i) {
    const Field& column = Qry_Suporte.FieldByName(QLatin1String(sessionRightColumns()[i].column));
    // Only the exact text "SIM" ticks a box; NULL, "NÃO" and "sim" leave it clear.
    eOpcao[i]->setChecked(!column.IsNull() && column.AsString() == QLatin1String("SIM"));
  }
}

void TFrmPrivilegios::AdvGlowButton2Click() {
  for (QCheckBox* box : eOpcao) box->setChecked(true);
}

void TFrmPrivilegios::AdvGlowButton3Click() {
  for (QCheckBox* box : eOpcao) box->setChecked(!box->isChecked());
}

void TFrmPrivilegios::callRightsProcedure(const QString& sql, const std::function<void()>& bind) {
  try {
    Tra_Suporte.setActive(false);
    Tra_Suporte.setActive(true);
    Qry_Suporte.Close();
    Qry_Suporte.SQL().Clear();
    Qry_Suporte.SQL().setText(sql);
    bind();
    Qry_Suporte.ExecSQL();
    Tra_Suporte.Commit();
    Tra_Suporte.setActive(false);
  } catch (...) {
    Tra_Suporte.setActive(false);  // the stored rights stay as they were
    throw;
  }
}

void TFrmPrivilegios::Gravar() {
  const QString user = eUsuarios->currentText();
  const QString code = selectedBranchCode();
  if (user.isEmpty()) return;  // no user to grant anything to
  callRightsProcedure(rightsSaveSql(), [&] {
    Qry_Suporte.ParamByName(QStringLiteral("Usuario")).setAsString(user);
    Qry_Suporte.ParamByName(QStringLiteral("Cd")).setAsString(code);
    for (size_t i = 0; i < eOpcao.size(); ++i)
      Qry_Suporte.ParamByName(QLatin1String(sessionRightColumns()[i].column))
          .setAsString(storedRightValue(eOpcao[i]->isChecked()));
  });
  Dialogs::information(QStringLiteral("Dados Gravado"));
}

}  // namespace mercalis

// The permission gate of the main screen: the user's rights for the selected branch.
#include <QAction>
#include <QComboBox>
#include <QToolButton>

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/ZelSettings.h"
#include "platform/widgets/BusyCursor.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "data/SupportConnection.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

void TFormPrincipal::AplicarPrivilegios() {
  // The database administrator holds every right without any row.
  if (PluginState.UserName == QLatin1String("SYSDBA")) {
    SessionRights.grantAll();
    setGuardedCommandsEnabled();
    refreshPendingCount();
    return;
  }
  SessionRights.clear();
  try {
    BusyCursor busy;  // gone before the catch shows a failure
    const int position = CCDS->currentIndex();
    const QString branchCode = position >= 0 && position < int(mainScreenBranches().size())
                                   ? branchOf(mainScreenBranches()[size_t(position)]).Code
                                   : QString();
    const auto readRights = [&] {
      Tra_Suporte.setActive(false);
      Tra_Suporte.setActive(true);
      Qry_Suporte.Close();
      Qry_Suporte.SQL().Clear();
      Qry_Suporte.SQL().setText(
          QStringLiteral("Select * From Autoriza_Produtos Where Usuario = :xUsuario and CD = :xCD"));
      Qry_Suporte.ParamByName(QStringLiteral("xUsuario")).setAsString(PluginState.UserName);
      Qry_Suporte.ParamByName(QStringLiteral("xCD")).setAsString(branchCode);
      Qry_Suporte.Open();
    };
    // The screen's support connection serves again (the opening attaches it beside the head
    // office); one gone unnoticed since (a server restarted) is made anew, once.
    const bool kept = IBSuporte.Connected();
    if (!kept) connectSupportDatabase(IBSuporte);
    try {
      readRights();
    } catch (const std::exception&) {
      if (!kept) throw;
      connectSupportDatabase(IBSuporte);
      readRights();
    }
    if (!Qry_Suporte.IsEmpty()) {
      for (const SessionRight& right : sessionRightColumns()) {
        const Field& column = Qry_Suporte.FieldByName(QLatin1String(right.column));
        SessionRights.*right.flag = !column.IsNull() && column.AsString() == QLatin1String("SIM");
      }
    }
  } catch (const std::exception& e) {
    SessionRights.clear();
    Dialogs::error(messageOf(e));
  }
  setGuardedCommandsEnabled();
  refreshPendingCount();
}

// Runs after a failure as well, when the cleared flags disable all six commands.
void TFormPrincipal::setGuardedCommandsEnabled() {
  setCommandEnabled(btPrivilegios, SessionRights.Tela_Privilegios);
  setCommandEnabled(CadastrarNovoProduto1, SessionRights.Cadastra_Novo);
  setCommandEnabled(NovoProduto1, SessionRights.Cadastra_Novo);
  setCommandEnabled(AvulsoImportandodaDorval1, SessionRights.Cadastra_Novo);
  setCommandEnabled(abelasPromocionais1, SessionRights.Visualiza_Promocoes);
  setCommandEnabled(EstoqueporCDs1, SessionRights.Visualiza_EstoqueCds);
}

}  // namespace mercalis

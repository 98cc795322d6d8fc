// The bottom bar's "Montag." and "Privilégios": the stock-exit screen and the privilege editor.
#include <QDate>
#include <QLabel>
#include <QToolButton>

#include "platform/grid/DataGrid.h"
#include "plugin/PluginState.h"
#include "screens/exits/TFormSaida.h"
#include "screens/main/TFormPrincipal.h"
#include "screens/privileges/TFrmPrivilegios.h"
#include "util/GridTitles.h"

namespace mercalis {

void TFormPrincipal::installExitsAndPrivilegesCommands() {
  setCommandHandler(btMontagem, [this] {
    TFormSaida exits(AIBZEL, this);  // on the branch the screen shows
    exits.Usuario = PluginState.UserName;
    exits.LLancado->setText(QStringLiteral("Lançado: ") + PluginState.UserName);
    exits.LData->setText(QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    StyleGridTitles(*exits.Grade1);
    exits.exec();
  });
  // Guarded by Tela_Privilegios; the user's new rights count as soon as the editor closes.
  setCommandHandler(btPrivilegios, [this] {
    TFrmPrivilegios editor(this);
    editor.Abrir(*PluginState.DbParams);  // a failure leaves the editor unopened
    editor.exec();
    AplicarPrivilegios();
  });
}

}  // namespace mercalis

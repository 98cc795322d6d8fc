// The privilege editor's copy of another user's rights and the selected user's rights history.
#include <QComboBox>

#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BusyCursor.h"
#include "screens/history/HistorySources.h"
#include "screens/history/TFrmHistorico.h"
#include "screens/privileges/PrivilegeEditorRules.h"
#include "screens/privileges/TFrmPrivilegios.h"

namespace mercalis {

void TFrmPrivilegios::btCopiarClick() {
  const QString user = eUsuarios->currentText();
  if (user.isEmpty()) return;
  QStringList offered;
  for (int i = 0; i < eUsuarios->count(); ++i) offered << eUsuarios->itemText(i);
  const QStringList sources = copySources(offered, user);
  QString source;
  if (!Dialogs::input(QStringLiteral("Copiar privilégios"),
                      QStringLiteral("Copiar para %1 os privilégios, em todas as lojas, de qual usuário?\n(%2)")
                          .arg(user, sources.join(QStringLiteral(", "))),
                      source))
    return;
  source = source.trimmed().toUpper();
  if (!sources.contains(source)) {
    Dialogs::information(QStringLiteral("O usuário \"%1\" não está entre os usuários que podem ser copiados.").arg(source));
    return;
  }
  if (!Dialogs::confirm(QStringLiteral("%1 passará a ter, em todas as lojas, os mesmos privilégios de %2. Confirma?").arg(user, source)))
    return;
  {
    BusyCursor busy;
    callRightsProcedure(rightsCopySql(), [&] {
      Qry_Suporte.ParamByName(QStringLiteral("Origem")).setAsString(source);
      Qry_Suporte.ParamByName(QStringLiteral("Destino")).setAsString(user);
    });
    Carregar();
  }
  Dialogs::information(QStringLiteral("Privilégios de %1 copiados para %2 em todas as lojas.").arg(source, user));
}

void TFrmPrivilegios::btHistoricoClick() {
  const QString user = eUsuarios->currentText();
  if (user.isEmpty()) return;
  std::vector<HistoryEntry> entries;
  {
    BusyCursor busy;
    entries = rightsHistory(user, IBDados.DatabaseName(), dbParams_);
  }
  TFrmHistorico dialog(QStringLiteral("Histórico dos privilégios de %1").arg(user), std::move(entries), {}, this);
  dialog.exec();
}

}  // namespace mercalis

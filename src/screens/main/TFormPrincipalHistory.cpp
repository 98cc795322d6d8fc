// "Histórico" of the "Exibir" menu (Ctrl+H anywhere on the screen): the current product's
// changes, the module's own from their record and those logged in every active branch, newest
// first.
#include <QAction>
#include <QMenu>

#include "platform/settings/ZelSettings.h"
#include "platform/widgets/WorkProgress.h"
#include "plugin/Branch.h"
#include "data/branchwrite/PendingRecord.h"
#include "platform/Error.h"
#include "screens/history/HistorySources.h"
#include "screens/history/RecordedHistory.h"
#include "screens/history/TFrmHistorico.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

void TFormPrincipal::installHistoryCommands() {
  Historico1 = MenuExibir->addAction(QStringLiteral("Histórico do Produto"));
  Historico1->setObjectName(QStringLiteral("Historico1"));
  // Ctrl+H: no other key of the screen, its grid or its edits takes it.
  Historico1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  Historico1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(Historico1);  // the key works wherever the focus is on the screen, the menu closed
  connect(Historico1, &QAction::triggered, this, [this] { runCommand(Historico1); });
  setCommandHandler(Historico1, [this] { Historico1Click(); });
}

void TFormPrincipal::Historico1Click() {
  if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
  const Field& referenceField = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA"));
  const qint64 reference = referenceField.IsNull() ? Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsLargeInt()
                                                   : referenceField.AsLargeInt();
  const QString name = Qry_Produtos.FieldByName(QStringLiteral("NOME")).AsString();
  HistoryRead read;
  {
    WorkProgress progress(*this);
    std::vector<HistoryBranch> branches;
    const ZelSettings settings = ZelSettings::read();
    for (const auto& [nome, db] : activeBranches()) branches.emplace_back(nome, mapHostDatabaseName(db, settings));
    read = loggedProductChanges(reference, branches, AIBZEL.Params(), [&](const QString& branch) {
      progress.show(QStringLiteral("Lendo o histórico na loja ") + branch);
    });
    // The module's own changes, from their record in the support database.
    progress.show(QStringLiteral("Lendo as alterações registradas no banco de suporte"));
    try {
      TKestIBDatabase support(QStringLiteral("IBHistorico"));
      connectSupportAs(support, AIBZEL.Params());
      read.entries = mergeHistory(recordedHistory(PendingRecord(support).operationsOf(reference)), read.entries);
    } catch (const std::exception& e) {
      read.unread << QStringLiteral("Banco de suporte: ") + messageOf(e);
    }
  }
  TFrmHistorico dialog(QStringLiteral("Histórico do produto %1 - %2").arg(reference).arg(name), std::move(read.entries),
                       read.unread, this);
  dialog.exec();
}

}  // namespace mercalis

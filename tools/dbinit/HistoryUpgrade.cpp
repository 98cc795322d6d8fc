#include "dbinit/HistoryUpgrade.h"

#include <QSet>
#include <map>

#include "dbinit/CatalogueRows.h"
#include "dbinit/SchemaScript.h"
#include "plugin/Branch.h"

namespace mercalis::dbinit {
namespace {

void runScript(fb::AttachmentHandle& attachment, const QString& fileName) {
  for (const QString& statement : scriptStatements(fileName)) attachment.executeImmediate(statement);
}

// The clause of a REVOKE naming who holds the grant, by its kind in rdb$user_privileges.
QString holderClause(const QString& holder, const QString& kind) {
  if (holder == QLatin1String("PUBLIC")) return QStringLiteral("public");
  static const std::map<QString, QString> kinds = {{QStringLiteral("1"), QStringLiteral("view")},
                                                   {QStringLiteral("2"), QStringLiteral("trigger")},
                                                   {QStringLiteral("5"), QStringLiteral("procedure")},
                                                   {QStringLiteral("13"), QStringLiteral("role")}};
  const auto found = kinds.find(kind);
  return (found == kinds.end() ? QStringLiteral("user") : found->second) + u' ' + quotedName(holder);
}

QString privilegeWord(const QString& letter) {
  return letter == QLatin1String("I") ? QStringLiteral("insert")
         : letter == QLatin1String("U") ? QStringLiteral("update")
                                        : QStringLiteral("delete");
}

// The views that read AUTORIZA_PRODUTOS, directly or through another view.
QStringList viewsOverTheRights(fb::AttachmentHandle& support) {
  QStringList views, reached{QStringLiteral("AUTORIZA_PRODUTOS")};
  while (!reached.isEmpty()) {
    const QString relation = reached.takeFirst();
    for (const QStringList& row :
         rowsOf(support, QStringLiteral("select distinct rdb$view_name from rdb$view_relations where rdb$relation_name = '%1'")
                             .arg(QString(relation).replace(u'\'', QStringLiteral("''"))))) {
      if (views.contains(row[0])) continue;
      views << row[0];
      reached << row[0];
    }
  }
  return views;
}

}  // namespace

QStringList rightsHistoryTable(fb::AttachmentHandle& support) {
  if (hasTable(support, QStringLiteral("HISTORICO_PRIVILEGIOS"))) return {};
  runScript(support, QStringLiteral("support-rights-history.sql"));
  return {QStringLiteral("HISTORICO_PRIVILEGIOS criada")};
}

QStringList writesThroughRightsViewsTakenBack(fb::AttachmentHandle& support) {
  QStringList changed;
  for (const QString& view : viewsOverTheRights(support)) {
    const QString quoted = QString(view).replace(u'\'', QStringLiteral("''"));
    // On the view: every holder but its owner. On the table: the view's own grant.
    const QString grants = QStringLiteral(
        "select p.rdb$relation_name, p.rdb$user, p.rdb$user_type, p.rdb$privilege, p.rdb$grantor "
        "from rdb$user_privileges p where p.rdb$privilege in ('I', 'U', 'D') and ("
        "(p.rdb$relation_name = '%1' and p.rdb$user is distinct from "
        "(select r.rdb$owner_name from rdb$relations r where r.rdb$relation_name = '%1')) "
        "or (p.rdb$relation_name = 'AUTORIZA_PRODUTOS' and p.rdb$user = '%1' and p.rdb$user_type = 1))");
    for (const QStringList& grant : rowsOf(support, grants.arg(quoted))) {  // on, holder, kind, privilege, grantor
      support.executeImmediate(QStringLiteral("revoke %1 on %2 from %3 granted by %4")
                                   .arg(privilegeWord(grant[3]), quotedName(grant[0]), holderClause(grant[1], grant[2]),
                                        quotedName(grant[4])));
      changed << QStringLiteral("%1 em %2 retirado de %3").arg(privilegeWord(grant[3]), grant[0], grant[1]);
    }
  }
  return changed;
}

QStringList productChangeLogs(const UpgradeTarget& target) {
  QStringList changed;
  for (const DatabaseFile& file : target.layout) {
    if (file.kind != DatabaseKind::Branch) continue;
    const QString name = branchOf(*file.branch).Name;
    auto attachment = fb::AttachmentHandle::attach(file.connection, target.options.user, target.options.password);
    if (!hasTable(*attachment, QStringLiteral("ALTERACOES_PRODUTOS"))) {
      runScript(*attachment, QStringLiteral("branch-history.sql"));
      changed << QStringLiteral("ALTERACOES_PRODUTOS criada em %1").arg(name);
    }
    const QList<QStringList> trigger = rowsOf(
        *attachment,
        QStringLiteral("select coalesce(rdb$trigger_inactive, 0) from rdb$triggers where rdb$trigger_name = 'PRODUTOS_ALTERACOES'"));
    if (trigger.isEmpty()) {
      runScript(*attachment, QStringLiteral("branch-history-trigger.sql"));
      changed << QStringLiteral("gatilho PRODUTOS_ALTERACOES criado em %1").arg(name);
    } else if (trigger[0][0] != QLatin1String("0")) {
      attachment->executeImmediate(QStringLiteral("alter trigger PRODUTOS_ALTERACOES active"));
      changed << QStringLiteral("gatilho PRODUTOS_ALTERACOES reativado em %1").arg(name);
    }
  }
  return changed;
}

QStringList divergenceTables(const UpgradeTarget& target) {
  auto support = fb::AttachmentHandle::attach(target.database(DatabaseKind::Support).connection, target.options.user,
                                              target.options.password);
  if (hasTable(*support, QStringLiteral("DIVERGENCIAS_FILIAIS"))) return {};
  runScript(*support, QStringLiteral("support-divergences.sql"));
  return {QStringLiteral("VERIFICACAO_FILIAIS e DIVERGENCIAS_FILIAIS criadas")};
}

}  // namespace mercalis::dbinit

#include "dbinit/SetUpgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include <map>

#include "data/firebird/FbApi.h"
#include "dbinit/CatalogueRows.h"
#include "dbinit/HistoryUpgrade.h"
#include "dbinit/SchemaScript.h"
#include "platform/Error.h"
#include "platform/settings/IniFile.h"

namespace mercalis::dbinit {

namespace {

// Every grant to write the table that a user, a role or PUBLIC holds, taken back: its own
// procedures write it. One line per grant taken back.
QStringList writeGrantsTakenBack(fb::AttachmentHandle& attachment, const QString& table) {
  const QList<QStringList> grants = rowsOf(
      attachment,
      QStringLiteral("select p.rdb$user, p.rdb$user_type, p.rdb$privilege, p.rdb$grantor from rdb$user_privileges p where p.rdb$relation_name = "
                     "'%1' and p.rdb$privilege in ('I', 'U', 'D', 'R') and p.rdb$user_type in (8, 13) "
                     "and p.rdb$user is distinct from (select r.rdb$owner_name from rdb$relations r "
                     "where r.rdb$relation_name = '%1')")
          .arg(table));
  static const std::map<QString, QString> privileges = {{QStringLiteral("I"), QStringLiteral("insert")},
                                                        {QStringLiteral("U"), QStringLiteral("update")},
                                                        {QStringLiteral("D"), QStringLiteral("delete")},
                                                        {QStringLiteral("R"), QStringLiteral("references")}};
  QStringList changed;
  for (const QStringList& grant : grants) {  // holder, its kind, privilege, grantor
    const QString& holder = grant[0];
    const QString privilege = privileges.at(grant[2]);
    const QString from = holder == QLatin1String("PUBLIC") ? QStringLiteral("public")
                         : grant[1] == QLatin1String("13") ? QStringLiteral("role ") + quotedName(holder)
                                                           : QStringLiteral("user ") + quotedName(holder);
    attachment.executeImmediate(QStringLiteral("revoke %1 on %2 from %3 granted by %4")
                                    .arg(privilege, quotedName(table), from, quotedName(grant[3])));
    changed << QStringLiteral("%1 em %2 retirado de %3").arg(privilege, table, holder);
  }
  return changed;
}

// The rights table is written through ZEL_GRAVA_PRIVILEGIOS alone: the procedure and its grants,
// the old editor's role dropped, and every grant to write the table that a user, a role or PUBLIC
// held taken back.
QStringList rightsThroughTheProcedure(const UpgradeTarget& target) {
  const DatabaseFile& support = target.database(DatabaseKind::Support);
  auto attachment = fb::AttachmentHandle::attach(support.connection, target.options.user, target.options.password);
  QStringList changed = rightsHistoryTable(*attachment);
  const bool hadProcedure = hasRows(*attachment, QStringLiteral("select 1 from rdb$procedures where "
                                                                "rdb$procedure_name = 'ZEL_GRAVA_PRIVILEGIOS'"));
  for (const QString& statement : scriptStatements(QStringLiteral("support-rights.sql"))) attachment->executeImmediate(statement);
  if (!hadProcedure) changed << QStringLiteral("ZEL_GRAVA_PRIVILEGIOS criada");

  if (hasRows(*attachment, QStringLiteral("select 1 from rdb$roles where rdb$role_name = 'ZEL_PRIVILEGIOS'"))) {
    attachment->executeImmediate(QStringLiteral("drop role ZEL_PRIVILEGIOS"));  // its grants go with it
    changed << QStringLiteral("papel ZEL_PRIVILEGIOS removido");
  }

  changed << writeGrantsTakenBack(*attachment, QStringLiteral("AUTORIZA_PRODUTOS"));
  changed << writesThroughRightsViewsTakenBack(*attachment);
  return changed;
}

// Nobody but the set's owner may write its folder (else another account could put a ZEL.ini of
// its own in place), and the settings file is the owner's alone.
QStringList ownerOnlyFolder(const UpgradeTarget& target) {
  QStringList changed;
  // Clears the forbidden bits and leaves the others as they were, so a mode is never widened. A
  // path without any forbidden bit is neither touched nor reported.
  const auto tighten = [&](const QString& path, mode_t forbidden) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || (info.st_mode & forbidden) == 0) return;
    if (::chmod(name.constData(), info.st_mode & 07777 & ~forbidden) != 0)
      throw Error(QStringLiteral("Cannot change the modes of %1.").arg(path));
    // The mode is shown as four octal digits, such as 0755.
    changed << QStringLiteral("%1: modo %2").arg(path).arg(info.st_mode & 07777 & ~forbidden, 4, 8, QLatin1Char('0'));
  };
  // Removes the mask 022, so 0775 becomes 0755. Only the top folder is changed, not those below
  // it.
  tighten(target.root, S_IWGRP | S_IWOTH);
  // Removes the mask 077, so 0644 becomes 0600.
  tighten(target.root + QStringLiteral("/ZEL.ini"), S_IRWXG | S_IRWXO);
  return changed;
}

// The changes to several branch databases are recorded in the support database before the first
// branch is written, as intents written through procedures. A table of the first form (each row
// holding statements and connection strings that anyone could write) is never run again: its
// records are listed, for Comparar Filiais, and it is replaced.
QStringList pendingChangesTable(const UpgradeTarget& target) {
  const DatabaseFile& support = target.database(DatabaseKind::Support);
  auto attachment = fb::AttachmentHandle::attach(support.connection, target.options.user, target.options.password);
  QStringList changed;
  const QString table = QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = 'PENDENCIAS_FILIAIS'");
  if (hasRows(*attachment, table + QStringLiteral(" and rdb$field_name = 'BANCO'"))) {
    for (const QStringList& row : rowsOf(*attachment, QStringLiteral("select operacao, codigos, list(trim(loja), ', ') from "
                                                                     "pendencias_filiais where estado <> 'GRAVADO' group by "
                                                                     "operacao_id, operacao, codigos")))
      changed << QStringLiteral("registro antigo descartado: %1 %2 em %3 (confira em Comparar Filiais)").arg(row[0], row[1], row[2]);
    attachment->executeImmediate(QStringLiteral("drop table PENDENCIAS_FILIAIS"));
    changed << QStringLiteral("PENDENCIAS_FILIAIS antiga removida");
  }
  if (!hasRows(*attachment, table)) {
    for (const QString& statement : scriptStatements(QStringLiteral("support-pending.sql"))) attachment->executeImmediate(statement);
    changed << QStringLiteral("PENDENCIAS_FILIAIS criada");
  }
  const bool hadProcedures =
      hasRows(*attachment, QStringLiteral("select 1 from rdb$procedures where rdb$procedure_name = 'ZEL_PENDENCIA_ABRE'"));
  for (const QString& statement : scriptStatements(QStringLiteral("support-pending-procedures.sql")))
    attachment->executeImmediate(statement);
  if (!hadProcedures) changed << QStringLiteral("procedimentos ZEL_PENDENCIA_* criados");
  for (const char* name : {"PENDENCIAS_FILIAIS", "PENDENCIAS_FILIAIS_LOJAS"})
    changed << writeGrantsTakenBack(*attachment, QLatin1String(name));
  return changed;
}

// Every head office and branch database records the changes it took by their operation's id.
QStringList operationMarks(const UpgradeTarget& target) {
  QStringList changed;
  for (const DatabaseFile& file : target.layout) {
    if (file.kind != DatabaseKind::Branch) continue;
    auto attachment = fb::AttachmentHandle::attach(file.connection, target.options.user, target.options.password);
    if (hasRows(*attachment, QStringLiteral("select 1 from rdb$relations where rdb$relation_name = 'OPERACOES_APLICADAS'"))) continue;
    for (const QString& statement : scriptStatements(QStringLiteral("branch-operations.sql"))) attachment->executeImmediate(statement);
    changed << QStringLiteral("OPERACOES_APLICADAS criada em %1").arg(file.connection);
  }
  return changed;
}

}  // namespace

// The reference points into layout and is valid only as long as the target.
const DatabaseFile& UpgradeTarget::database(DatabaseKind kind) const {
  for (const DatabaseFile& f : layout)
    if (f.kind == kind) return f;
  throw Error(QStringLiteral("The set has no database of this kind."));
}

const std::vector<UpgradeStep>& upgradeSteps() {
  static const std::vector<UpgradeStep> steps = {
      {QStringLiteral("direitos gravados só pelo procedimento"), rightsThroughTheProcedure},
      {QStringLiteral("pasta do conjunto só do dono"), ownerOnlyFolder},
      {QStringLiteral("tabela de pendências entre filiais"), pendingChangesTable},
      {QStringLiteral("operações registradas em cada loja"), operationMarks},
      {QStringLiteral("histórico de alterações de produtos nas filiais"), productChangeLogs},
      {QStringLiteral("divergências entre filiais"), divergenceTables},
  };
  return steps;
}

UpgradeTarget upgradeTarget(const UpgradeOptions& options) {
  const QString root = QDir::cleanPath(QDir(options.folder).absolutePath());
  const QString iniPath = root + QStringLiteral("/ZEL.ini");
  if (!QFileInfo(iniPath).isFile())
    throw Error(QStringLiteral("%1 holds no database set (%2 is missing).").arg(root, iniPath));
  const QString server = options.server.isEmpty()
                             ? IniFile::load(iniPath).text(QStringLiteral("Mercalis"), QStringLiteral("DatabaseServer"))
                             : options.server;
  return UpgradeTarget{options, root, setLayout(root, server)};
}

QStringList upgradeDatabaseSet(const UpgradeOptions& options) {
  const UpgradeTarget target = upgradeTarget(options);
  QStringList report;
  for (const UpgradeStep& step : upgradeSteps()) {
    QStringList changed;
    try {
      changed = step.apply(target);
    } catch (const Error& e) {
      throw Error(QStringLiteral("%1: %2").arg(step.name, e.message()));
    }
    report << step.name + QStringLiteral(": ") +
                  (changed.isEmpty() ? QStringLiteral("em dia") : changed.join(QStringLiteral("; ")));
  }
  return report;
}

}  // namespace mercalis::dbinit

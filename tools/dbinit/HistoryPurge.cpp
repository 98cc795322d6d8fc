#include "dbinit/HistoryPurge.h"

#include "dbinit/CatalogueRows.h"
#include "platform/Error.h"
#include "platform/settings/IniFile.h"
#include "plugin/Branch.h"

namespace mercalis::dbinit {
namespace {

struct KeptHistory {
  const char* table;
  const char* what;  // how the line names its rows
};

// Deletes the table's rows older than the days; the count deleted.
uint64_t purgeTable(fb::AttachmentHandle& attachment, const QString& table, int days) {
  fb::TransactionHandle transaction(attachment);
  fb::StatementHandle statement(
      attachment, transaction,
      QStringLiteral("delete from %1 where momento < dateadd(%2 day to current_timestamp)").arg(table).arg(-days));
  const uint64_t deleted = statement.execute();
  transaction.commit();
  return deleted;
}

// The closed records of the changes to several databases older than the days, with their branch
// rows; an open one stays whatever its age. The count of records deleted.
uint64_t purgeChangeRecords(fb::AttachmentHandle& attachment, int days) {
  const QString old = QStringLiteral("p.SITUACAO <> 'ABERTA' and p.MOMENTO < dateadd(%1 day to current_timestamp)").arg(-days);
  fb::TransactionHandle transaction(attachment);
  fb::StatementHandle(attachment, transaction,
                      QStringLiteral("delete from PENDENCIAS_FILIAIS_LOJAS l where exists (select 1 from PENDENCIAS_FILIAIS p "
                                     "where p.OPERACAO_ID = l.OPERACAO_ID and %1)")
                          .arg(old))
      .executeOnly();
  const uint64_t deleted =
      fb::StatementHandle(attachment, transaction, QStringLiteral("delete from PENDENCIAS_FILIAIS p where ") + old).execute();
  transaction.commit();
  return deleted;
}

}  // namespace

int historyDaysSetting(const UpgradeTarget& target) {
  const QString text =
      IniFile::load(target.root + QStringLiteral("/ZEL.ini")).text(QStringLiteral("Mercalis"), QStringLiteral("HistoryDays")).trimmed();
  if (text.isEmpty()) return kDefaultHistoryDays;
  bool ok = false;
  const int days = text.toInt(&ok);
  if (!ok || days <= 0)
    throw Error(QStringLiteral("HistoryDays of %1/ZEL.ini must be a positive whole number of days, not '%2'.")
                    .arg(target.root, text));
  return days;
}

PurgeReport purgeHistory(const UpgradeOptions& options, int days) {
  const UpgradeTarget target = upgradeTarget(options);
  if (days <= 0) days = historyDaysSetting(target);
  static const KeptHistory products{"ALTERACOES_PRODUTOS", "alteração(ões) de produtos"};
  static const KeptHistory rights{"HISTORICO_PRIVILEGIOS", "alteração(ões) de privilégios"};
  PurgeReport report;
  for (const DatabaseFile& file : target.layout) {
    if (file.kind == DatabaseKind::DistributionCentre) continue;
    const KeptHistory& kept = file.kind == DatabaseKind::Branch ? products : rights;
    const QString name = file.kind == DatabaseKind::Branch ? branchOf(*file.branch).Name : QStringLiteral("SUPORTE");
    try {
      auto attachment = fb::AttachmentHandle::attach(file.connection, options.user, options.password);
      const QString table = QString::fromLatin1(kept.table);
      if (!hasTable(*attachment, table)) {
        report.lines << QStringLiteral("%1: sem %2 (rode zel-dbinit %3 --upgrade)").arg(name, table, options.folder);
        continue;
      }
      report.lines << QStringLiteral("%1: %2 %3 com mais de %4 dias removida(s)")
                    .arg(name)
                    .arg(purgeTable(*attachment, table, days))
                    .arg(QString::fromUtf8(kept.what))
                    .arg(days);
      if (file.kind == DatabaseKind::Support && hasTable(*attachment, QStringLiteral("PENDENCIAS_FILIAIS_LOJAS")))
        report.lines << QStringLiteral("%1: %2 alteração(ões) entre filiais encerrada(s) com mais de %3 dias removida(s)")
                            .arg(name)
                            .arg(purgeChangeRecords(*attachment, days))
                            .arg(days);
    } catch (const Error& e) {
      // The other databases are still purged; the run fails at the end.
      report.lines << QStringLiteral("%1: nada removido (%2): %3").arg(name, file.connection, e.message());
      report.failed = true;
    }
  }
  return report;
}

}  // namespace mercalis::dbinit

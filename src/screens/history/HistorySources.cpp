#include "screens/history/HistorySources.h"

#include "data/DatabaseAction.h"
#include "platform/Error.h"
#include "screens/history/HistorySql.h"
#include "util/DatabaseReader.h"

namespace mercalis {
namespace {

QList<QVariantList> rowsOf(TKestIBQuery& query) {
  QList<QVariantList> rows;
  for (query.First(); !query.Eof(); query.Next()) {
    QVariantList row;
    for (int i = 0; i < query.fieldCount(); ++i) row << query.fieldAt(i).Value();
    rows << row;
  }
  return rows;
}

}  // namespace

HistoryRead loggedProductChanges(qint64 reference, const std::vector<HistoryBranch>& branches, const QStringList& loginParams,
                                 const std::function<void(const QString& branch)>& progress) {
  DatabaseAction action(QStringLiteral("Ler o histórico do produto"));
  HistoryRead read;
  for (const auto& [name, connection] : branches) {
    if (progress) progress(name);
    try {
      DatabaseReader reader(connection, loginParams);
      TKestIBQuery& rows = reader.read(productChangesSql(), [&](TKestIBQuery& q) {
        q.ParamByName(QStringLiteral("xReferencia")).setAsLargeInt(reference);
        q.ParamByName(QStringLiteral("xReferenciaTexto")).setAsString(QString::number(reference));
      });
      for (const QVariantList& row : rowsOf(rows)) read.entries.push_back(productChangeEntry(name, row));
    } catch (const std::exception& e) {
      read.unread << QStringLiteral("%1: %2").arg(name, messageOf(e));
    }
  }
  sortNewestFirst(read.entries);
  return read;
}

std::vector<HistoryEntry> rightsHistory(const QString& user, const QString& supportConnection, const QStringList& loginParams) {
  DatabaseAction action(QStringLiteral("Ler o histórico dos privilégios"));
  DatabaseReader reader(supportConnection, loginParams);
  TKestIBQuery& rows =
      reader.read(rightsHistorySql(), [&](TKestIBQuery& q) { q.ParamByName(QStringLiteral("xUsuario")).setAsString(user); });
  std::vector<HistoryEntry> entries;
  for (const QVariantList& row : rowsOf(rows)) entries.push_back(rightsHistoryEntry(row));
  sortNewestFirst(entries);
  return entries;
}

}  // namespace mercalis

#include "dbinit/CatalogueRows.h"

#include "platform/dataset/DataSet.h"

namespace mercalis::dbinit {

QList<QStringList> rowsOf(fb::AttachmentHandle& attachment, const QString& sql) {
  fb::TransactionHandle transaction(attachment);
  fb::StatementHandle statement(attachment, transaction, sql);
  DataSet rows;
  statement.fetchAll({}, rows);
  transaction.commit();
  QList<QStringList> texts;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    QStringList row;
    for (int i = 0; i < rows.fieldCount(); ++i) row << rows.fieldAt(i).AsString().trimmed();
    texts << row;
  }
  return texts;
}

bool hasRows(fb::AttachmentHandle& attachment, const QString& sql) { return !rowsOf(attachment, sql).isEmpty(); }

bool hasTable(fb::AttachmentHandle& attachment, const QString& table) {
  return hasRows(attachment, QStringLiteral("select 1 from rdb$relations where rdb$relation_name = '%1'").arg(table));
}

QString quotedName(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

}  // namespace mercalis::dbinit

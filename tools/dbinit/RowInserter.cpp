/*
 * Builds one parameterised INSERT for a table and runs it per row, refusing a row whose value
 * count differs from the column count.
 */
#include "dbinit/RowInserter.h"

#include "platform/Error.h"

namespace mercalis::dbinit {

RowInserter::RowInserter(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                         const QString& table, const QStringList& columns)
    : columns_(columns.size()), statement_(attachment, transaction, insertSql(table, columns)) {}

// Names go into the SQL text as they are and only the values are bound: table T with columns A and
// B gives "INSERT INTO T (A, B) VALUES (?, ?)".
QString RowInserter::insertSql(const QString& table, const QStringList& columns) {
  QStringList marks;
  for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                 marks.join(QStringLiteral(", ")));
}

void RowInserter::insert(const QVariantList& values) {
  if (values.size() != columns_)
    throw Error(QStringLiteral("Internal error: %1 values for %2 columns").arg(values.size()).arg(columns_));
  statement_.execute(values);
}

}  // namespace mercalis::dbinit

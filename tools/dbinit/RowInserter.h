#pragma once
// One INSERT prepared once and executed per row, inside the caller's transaction.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

class RowInserter {
 public:
  RowInserter(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction, const QString& table,
              const QStringList& columns);
  void insert(const QVariantList& values);  // one value per column, in the columns' order

 private:
  static QString insertSql(const QString& table, const QStringList& columns);
  qsizetype columns_;
  fb::StatementHandle statement_;
};

}  // namespace mercalis::dbinit

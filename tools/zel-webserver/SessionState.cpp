#include "zel-webserver/SessionState.h"

#include <QRegularExpression>

#include "data/firebird/FbApi.h"
#include "platform/dataset/DataSet.h"

namespace mercalis::gateway {

namespace {

void readRows(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction, const char* sql, DataSet& rows) {
  fb::StatementHandle statement(attachment, transaction, QString::fromLatin1(sql));
  statement.fetchAll({}, rows);
}

const char kDefinitionsMark[] =
    "select count(*), max(rdb$record_version) from rdb$procedures "
    "union all select count(*), max(rdb$record_version) from rdb$triggers "
    "union all select count(*), max(rdb$record_version) from rdb$functions "
    "union all select count(*), max(rdb$record_version) from rdb$packages "
    "union all select count(*), max(rdb$record_version) from rdb$relations";

// Each count is of definitions that can leave state; routines of packages keep their source
// in the package body. A context variable of the transaction (USER_TRANSACTION) ends with it,
// and each request commits: only one of the session can stay.
const char kDefinitionsLeavingState[] =
    "select count(*) from rdb$relations where rdb$relation_type = 4 "
    "union all select count(*) from rdb$triggers where rdb$trigger_type in (8192, 8193) "
    " or rdb$engine_name is not null"
    " or (rdb$trigger_source containing 'USER_SESSION' or (rdb$trigger_source containing 'SET_CONTEXT' and rdb$trigger_source not containing 'USER_TRANSACTION')) or rdb$trigger_source containing 'STATEMENT' "
    "union all select count(*) from rdb$procedures where rdb$engine_name is not null"
    " or (rdb$procedure_source containing 'USER_SESSION' or (rdb$procedure_source containing 'SET_CONTEXT' and rdb$procedure_source not containing 'USER_TRANSACTION')) or rdb$procedure_source containing 'STATEMENT' "
    "union all select count(*) from rdb$functions where rdb$engine_name is not null"
    " or (rdb$function_source containing 'USER_SESSION' or (rdb$function_source containing 'SET_CONTEXT' and rdb$function_source not containing 'USER_TRANSACTION')) or rdb$function_source containing 'STATEMENT' "
    "union all select count(*) from rdb$packages"
    " where (rdb$package_body_source containing 'USER_SESSION' or (rdb$package_body_source containing 'SET_CONTEXT' and rdb$package_body_source not containing 'USER_TRANSACTION')) or rdb$package_body_source containing 'STATEMENT'";

}  // namespace

bool statementMayLeaveState(const QString& sql) {
  static const QRegularExpression words(QStringLiteral("\\b(USER_SESSION|STATEMENT|TRANSACTION|ROLE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression context(QStringLiteral("\\bSET_CONTEXT\\b"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression ofTheTransaction(QStringLiteral("'USER_TRANSACTION'"), QRegularExpression::CaseInsensitiveOption);
  if (words.match(sql).hasMatch()) return true;
  return context.match(sql).hasMatch() && !ofTheTransaction.match(sql).hasMatch();
}

QString definitionsMark(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction) {
  DataSet rows;
  readRows(attachment, transaction, kDefinitionsMark, rows);
  QString mark;
  for (int row = 0; row < rows.RecordCount(); ++row)
    mark += QStringLiteral("%1/%2 ").arg(rows.fieldAt(0).integerAt(row)).arg(rows.fieldAt(1).integerAt(row));
  return mark;
}

bool definitionsKeepNoState(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction) {
  DataSet rows;
  readRows(attachment, transaction, kDefinitionsLeavingState, rows);
  for (int row = 0; row < rows.RecordCount(); ++row)
    if (rows.fieldAt(0).integerAt(row) != 0) return false;
  return true;
}

}  // namespace mercalis::gateway

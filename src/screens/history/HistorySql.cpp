#include "screens/history/HistorySql.h"

#include "plugin/SessionRights.h"
#include "screens/privileges/PrivilegeEditorRules.h"
#include "util/SharedProductFields.h"

namespace mercalis {

QString productChangesSql() {
  return QStringLiteral(
      "select min(MOMENTO), USUARIO, CAMPO, VALOR_ANTERIOR, VALOR_NOVO, OPERACAO_ID from ALTERACOES_PRODUTOS "
      "where CODIGO_REFERENCIA = :xReferencia or (CAMPO = 'CODIGO_REFERENCIA' and VALOR_ANTERIOR = :xReferenciaTexto) "
      "group by TRANSACAO, USUARIO, CAMPO, VALOR_ANTERIOR, VALOR_NOVO, OPERACAO_ID");
}

QString historyFieldLabel(const QString& column) {
  for (const SharedProductField& f : sharedProductFields())
    if (column.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return QString::fromUtf8(f.label);
  for (size_t i = 0; i < sessionRightColumns().size(); ++i)
    if (column.compare(QLatin1String(sessionRightColumns()[i].column), Qt::CaseInsensitive) == 0) return rightCaptions()[i];
  return column;
}

HistoryEntry productChangeEntry(const QString& branch, const QVariantList& row) {
  HistoryEntry e;
  e.at = row.value(0).toDateTime();
  e.user = row.value(1).toString().trimmed();
  e.branch = branch;
  e.field = historyFieldLabel(row.value(2).toString().trimmed());
  e.oldValue = row.value(3).toString();
  e.newValue = row.value(4).toString();
  e.operationId = row.value(5).toString().trimmed();
  e.outside = e.operationId.isEmpty();
  e.outcome = e.outside ? QStringLiteral("feita fora do módulo") : QStringLiteral("gravado");
  return e;
}

QString rightsHistorySql() {
  return QStringLiteral(
      "select MOMENTO, AUTOR, CD, DIREITO, ANTERIOR, NOVO, OPERACAO from HISTORICO_PRIVILEGIOS where USUARIO = :xUsuario");
}

HistoryEntry rightsHistoryEntry(const QVariantList& row) {
  HistoryEntry e;
  e.at = row.value(0).toDateTime();
  e.user = row.value(1).toString().trimmed();
  e.branch = row.value(2).toString().trimmed();
  e.field = historyFieldLabel(row.value(3).toString().trimmed());
  e.oldValue = row.value(4).toString();
  e.newValue = row.value(5).toString();
  e.outcome = row.value(6).toString();
  return e;
}

}  // namespace mercalis

#include "screens/divergence/DivergenceSql.h"

#include <QStringList>

#include "screens/divergence/DivergenceCollector.h"

namespace mercalis {

QString divergenceScanSql() { return QStringLiteral("select %1 from PRODUTOS").arg(divergenceColumns()); }

QString divergenceFamiliesSql(const QList<qint64>& references) {
  QStringList codes;
  for (qint64 r : references) codes << QString::number(r);
  return QStringLiteral("select %1 from PRODUTOS where CODIGO_REFERENCIA in (%2)")
      .arg(divergenceColumns(), codes.join(QStringLiteral(", ")));
}

QString changedFamiliesSql() {
  return QStringLiteral(
      "select distinct CODIGO_REFERENCIA, CAMPO, VALOR_ANTERIOR from ALTERACOES_PRODUTOS where TRANSACAO >= :xTransacao");
}

QString oldestActiveTransactionSql() { return QStringLiteral("select MON$OLDEST_ACTIVE from MON$DATABASE"); }

QString openDivergencesSql() {
  return QStringLiteral(
      "select CODIGO_REFERENCIA, NOME, CAMPOS, LOJAS, MOMENTO, USUARIO from DIVERGENCIAS_FILIAIS order by CODIGO_REFERENCIA");
}

QString checkMarksSql() { return QStringLiteral("select LOJA, TRANSACAO from VERIFICACAO_FILIAIS"); }

QString recordDivergenceSql() {
  return QStringLiteral("execute procedure ZEL_GRAVA_DIVERGENCIA (:xReferencia, :xNome, :xCampos, :xLojas)");
}

QString clearDivergencesSql() { return QStringLiteral("execute procedure ZEL_LIMPA_DIVERGENCIAS"); }

QString recordCheckMarkSql() { return QStringLiteral("execute procedure ZEL_GRAVA_VERIFICACAO (:xLoja, :xTransacao)"); }

}  // namespace mercalis

#include "data/branchwrite/ChangeBlock.h"

#include <QRegularExpression>

namespace mercalis {
namespace {

// Raised inside a block; the branch databases define it.
constexpr char kException[] = "ZEL_ALTERACAO_RECUSADA";
constexpr char kNoProduct[] = "MERCALIS_SEM_PRODUTO";
constexpr char kChanged[] = "MERCALIS_ALTERADO_DEPOIS";
constexpr char kNoRows[] = "MERCALIS_SEM_LINHAS_";  // + the statement's position

// The text with each parameter replaced by what value gives for it.
QString withValues(const QString& sql, const PlannedStatement& valuesFrom, const BlockValue& value) {
  const PositionalSql positional = toPositionalSql(sql);
  QString text;
  qsizetype from = 0;
  const auto quoted = quotedSpans(positional.text);
  for (int position = 0; position < positional.names.size(); ++position) {
    qsizetype at = positional.text.indexOf(u'?', from);
    for (const auto& [start, end] : quoted)
      while (at >= start && at < end) at = positional.text.indexOf(u'?', end);
    text += positional.text.mid(from, at - from) + value(valuesFrom, sql, position, positional.names[position]);
    from = at + 1;
  }
  return text + positional.text.mid(from);
}

QString raise(const QString& tag) { return QStringLiteral("exception %1 '%2';").arg(QLatin1String(kException), tag); }

}  // namespace

QString changeBlockBody(const QString& operationId, const std::vector<PlannedStatement>& statements, const BlockValue& value) {
  QStringList lines{QStringLiteral("declare variable n integer; begin")};
  PlannedStatement mark(operationMarkSql());
  mark.param(QStringLiteral("xOperacao")).setAsString(operationId);
  lines << withValues(mark.sql, mark, value) + u';';
  for (size_t i = 0; i < statements.size(); ++i) {
    const PlannedStatement& s = statements[i];
    if (!s.presenceSql.isEmpty()) {
      lines << withValues(s.presenceSql, s, value) + QStringLiteral(" into n;");
      lines << QStringLiteral("if (n = 0) then ") + raise(QLatin1String(kNoProduct));
    }
    lines << withValues(s.sql, s, value) + u';';
    if (!s.presenceSql.isEmpty())
      lines << QStringLiteral("if (row_count < n) then ") + raise(QLatin1String(kChanged));
    else if (s.mustChangeRows)
      lines << QStringLiteral("if (row_count = 0) then ") +
                   raise(s.noRowsMessage.isEmpty() ? QLatin1String(kNoProduct) : QLatin1String(kNoRows) + QString::number(i));
  }
  lines << QStringLiteral("end");
  return lines.join(u'\n');
}

QString changeBlock(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  return QStringLiteral("execute block as ") +
         changeBlockBody(operationId, statements, [](const PlannedStatement& from, const QString&, int, const QString& name) {
           TParam value(name);
           value.setValue(from.typeOf(name), from.valueOf(name));
           return SqlLiteral(value);
         });
}

std::optional<RowsMissing> rowsMissingIn(const QString& engineMessage, const std::vector<PlannedStatement>& statements) {
  if (!engineMessage.contains(QLatin1String(kException))) return std::nullopt;
  if (engineMessage.contains(QLatin1String(kNoProduct))) return RowsMissing(noProductMessage(), RowsMissing::Why::NoProduct);
  if (engineMessage.contains(QLatin1String(kChanged))) return RowsMissing(changedSinceMessage(), RowsMissing::Why::ChangedSince);
  static const QRegularExpression noRows(QLatin1String(kNoRows) + QStringLiteral("(\\d+)"));
  const QRegularExpressionMatch m = noRows.match(engineMessage);
  const size_t at = m.hasMatch() ? m.captured(1).toULongLong() : statements.size();
  if (at < statements.size()) return RowsMissing(statements[at].noRowsMessage, RowsMissing::Why::Refused);
  return std::nullopt;
}

}  // namespace mercalis

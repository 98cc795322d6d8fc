#include "data/branchwrite/WebExecutor.h"

#include <QRegularExpression>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

namespace mercalis {
namespace {

// Raised inside a block; the branch databases define it.
constexpr char kException[] = "ZEL_ALTERACAO_RECUSADA";
constexpr char kNoProduct[] = "MERCALIS_SEM_PRODUTO";
constexpr char kChanged[] = "MERCALIS_ALTERADO_DEPOIS";
constexpr char kNoRows[] = "MERCALIS_SEM_LINHAS_";  // + the statement's position

// The text with each parameter written in as the literal of the value its name has.
QString withValues(const QString& sql, const PlannedStatement& valuesFrom) {
  const PositionalSql positional = toPositionalSql(sql);
  QString text;
  qsizetype from = 0;
  const auto quoted = quotedSpans(positional.text);
  for (const QString& name : positional.names) {
    qsizetype at = positional.text.indexOf(u'?', from);
    for (const auto& [start, end] : quoted)
      while (at >= start && at < end) at = positional.text.indexOf(u'?', end);
    TParam value(name);
    value.setValue(valuesFrom.typeOf(name), valuesFrom.valueOf(name));
    text += positional.text.mid(from, at - from) + SqlLiteral(value);
    from = at + 1;
  }
  return text + positional.text.mid(from);
}

QString raise(const QString& tag) { return QStringLiteral("exception %1 '%2';").arg(QLatin1String(kException), tag); }

}  // namespace

QString changeBlock(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  QStringList lines{QStringLiteral("execute block as declare variable n integer; begin")};
  PlannedStatement mark(operationMarkSql());
  mark.param(QStringLiteral("xOperacao")).setAsString(operationId);
  lines << withValues(mark.sql, mark) + u';';
  for (size_t i = 0; i < statements.size(); ++i) {
    const PlannedStatement& s = statements[i];
    if (!s.presenceSql.isEmpty()) {
      lines << withValues(s.presenceSql, s) + QStringLiteral(" into n;");
      lines << QStringLiteral("if (n = 0) then ") + raise(QLatin1String(kNoProduct));
    }
    lines << withValues(s.sql, s) + u';';
    if (!s.presenceSql.isEmpty())
      lines << QStringLiteral("if (row_count < n) then ") + raise(QLatin1String(kChanged));
    else if (s.mustChangeRows)
      lines << QStringLiteral("if (row_count = 0) then ") +
                   raise(s.noRowsMessage.isEmpty() ? QLatin1String(kNoProduct) : QLatin1String(kNoRows) + QString::number(i));
  }
  lines << QStringLiteral("end");
  return lines.join(u'\n');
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

WebExecutor::WebExecutor(std::unique_ptr<TKestIBDatabase> database) : database_(std::move(database)) {}

WebExecutor::~WebExecutor() = default;

QString WebExecutor::check(const WritePlan& plan, bool replaying) {
  return firstValueProblem(plan, replaying, [](const QString&) { return nullptr; });  // the gateway describes nothing
}

bool WebExecutor::apply(const QString& operationId, const std::vector<PlannedStatement>& statements) {
  TKestIBTransaction transaction(database_.get());
  TKestIBQuery query(QStringLiteral("qryFiliais"));
  query.Database = database_.get();
  query.Transaction = &transaction;
  // The values are written in; outside its literals the block holds no colon, so nothing in it
  // is read as a parameter again.
  query.SQL().setText(changeBlock(operationId, statements));
  try {
    query.ExecSQL();
  } catch (const WebServerRefusal& refusal) {
    if (heldAlready(refusal.message())) return false;
    if (std::optional<RowsMissing> missing = rowsMissingIn(refusal.message(), statements)) throw *missing;
    throw;
  } catch (const std::exception& e) {
    throw CommitLost(messageOf(e));  // the request went out; whether it ran is not known
  }
  return true;
}

}  // namespace mercalis

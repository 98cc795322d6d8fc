#include "data/SqlParams.h"

#include <algorithm>

#include "platform/Error.h"
#include "platform/text/TypedText.h"

namespace mercalis {

// ---------------------------------------------------------------- TParam

void TParam::setAsInteger(int32_t value) { setValue(FieldType::Integer, value); }
void TParam::setAsLargeInt(int64_t value) { setValue(FieldType::LargeInt, qlonglong(value)); }
void TParam::setAsSmallInt(int16_t value) { setValue(FieldType::SmallInt, int(value)); }
void TParam::setAsFloat(double value) { setValue(FieldType::Float, value); }
void TParam::setAsCurrency(double value) { setValue(FieldType::Currency, value); }
void TParam::setAsString(const QString& value) { setValue(FieldType::String, value); }
void TParam::setAsMemo(const QString& value) { setValue(FieldType::Memo, value); }
void TParam::setAsDate(const QDate& value) { setValue(FieldType::Date, value); }
void TParam::setAsDateTime(const QDateTime& value) { setValue(FieldType::DateTime, value); }
void TParam::setAsTime(const QTime& value) { setValue(FieldType::Time, value); }
void TParam::setAsBoolean(bool value) { setValue(FieldType::Boolean, value); }
void TParam::Clear() { value_ = QVariant(); }

void TParam::setValue(FieldType type, const QVariant& value) {
  type_ = type;
  value_ = value;
}

// ---------------------------------------------------------------- TParams

void TParams::rebuildFrom(const QString& sql) {
  items_.clear();
  for (const QString& name : scanParameterNames(sql)) items_.emplace_back(name);
}

TParam* TParams::FindParam(const QString& name) {
  for (TParam& p : items_)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- scanning

namespace {

bool endsName(QChar c) {
  switch (c.unicode()) {
    case ' ': case ',': case ';': case ')': case '\r': case '\n': return true;
    default: return false;
  }
}

bool isQuote(QChar c) { return c == u'\'' || c == u'"' || c == u'`'; }

bool isWordDelimiter(QChar c) {
  switch (c.unicode()) {
    case '\t': case '\n': case '\r': case ' ': case '!': case '(': case ')': case ',': case '.': case '?':
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {

enum class Piece { Quoted, Parameter, Colon, Other };

// Walks the text by the scanning rule, calling piece(kind, start, end) for each quoted text, each
// ":name", each literal colon ("::") and each other character, in order.
template <typename F>
void walkSql(const QString& sql, F&& piece) {
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = sql[i];
    qsizetype end = i + 1;
    Piece kind = Piece::Other;
    if (isQuote(c)) {
      const qsizetype close = sql.indexOf(c, i + 1);
      end = close < 0 ? n : close + 1;
      kind = Piece::Quoted;
    } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
      end = i + 2;
      kind = Piece::Colon;
    } else if (c == u':') {
      while (end < n && !endsName(sql[end])) ++end;
      kind = end == i + 1 ? Piece::Other : Piece::Parameter;  // a colon with no name is no parameter
    }
    piece(kind, i, end);
    i = end;
  }
}

}  // namespace

std::vector<std::pair<qsizetype, qsizetype>> quotedSpans(const QString& sql) {
  std::vector<std::pair<qsizetype, qsizetype>> spans;
  walkSql(sql, [&](Piece kind, qsizetype start, qsizetype end) {
    if (kind == Piece::Quoted) spans.emplace_back(start, end);
  });
  return spans;
}

PositionalSql toPositionalSql(const QString& sql) {
  PositionalSql out;
  out.text.reserve(sql.size());
  walkSql(sql, [&](Piece kind, qsizetype start, qsizetype end) {
    switch (kind) {
      case Piece::Parameter:
        out.names << sql.mid(start + 1, end - start - 1);
        out.text += u'?';
        break;
      case Piece::Colon: out.text += u':'; break;
      default: out.text += QStringView(sql).mid(start, end - start); break;
    }
  });
  return out;
}

QStringList scanParameterNames(const QString& sql) { return toPositionalSql(sql).names; }

// ---------------------------------------------------------------- web-server text helpers

int FindWholeWord(const QString& text, const QString& word, int start) {
  if (word.isEmpty()) return -1;
  for (qsizetype at = text.indexOf(word, std::max(start, 0), Qt::CaseInsensitive); at >= 0;
       at = text.indexOf(word, at + 1, Qt::CaseInsensitive)) {
    qsizetype after = at + word.size();
    bool startsWord = at == 0 || isWordDelimiter(text[at - 1]);
    bool endsWord = after == text.size() || isWordDelimiter(text[after]);
    if (startsWord && endsWord) return int(at);
  }
  return -1;
}

QString ReplaceWholeWord(const QString& text, const QString& word, const QString& replacement) {
  // Each replacement continues on the rest of the text as a text of its own, so the character
  // before the next occurrence may be the start of that rest.
  QString result;
  QString rest = text;
  for (int at = FindWholeWord(rest, word); at >= 0; at = FindWholeWord(rest, word)) {
    result += rest.left(at) + replacement;
    rest = rest.mid(at + word.size());
  }
  return result + rest;
}

QString FloatToSqlText(double value) {
  QString text = QString::number(value, 'f', 4);
  if (text == QLatin1String("-0.0000")) text.remove(0, 1);
  return text.replace(u',', u'.');
}

QString QuotedSqlString(const QString& value) {
  QString quoted = value;
  quoted.replace(u'\'', QLatin1String("''"));
  return u'\'' + quoted + u'\'';
}

QString SqlLiteral(const TParam& p) {
  const QVariant& v = p.Value();
  switch (p.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      return p.IsNull() ? QStringLiteral("null") : v.toString();
    case FieldType::Float:
    case FieldType::Currency:
      return p.IsNull() ? QStringLiteral("null") : FloatToSqlText(v.toDouble());
    case FieldType::Date:
    case FieldType::DateTime: {
      QDate date = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
      return p.IsNull() || !date.isValid() ? QStringLiteral("null")
                                           : QuotedSqlString(date.toString(QStringLiteral("MM/dd/yyyy")));
    }
    case FieldType::Time:
      return p.IsNull() ? QStringLiteral("null") : QuotedSqlString(v.toTime().toString(QStringLiteral("HH:mm:ss")));
    case FieldType::Boolean:
      if (!p.IsNull()) return QuotedSqlString(v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
      break;
    default:
      break;
  }
  const QString text = p.IsNull() ? QString() : v.toString();
  // As for a bound parameter: no statement stores a control character but line breaks and tabs.
  if (const QString problem = typedTextProblem(text, true); !problem.isEmpty()) throw Error(problem);
  return QuotedSqlString(text);
}

namespace {

struct Span {
  qsizetype start, end;
};

// ReplaceWholeWord for one parameter, leaving the kept spans alone: each replacement goes on with
// the rest of the text as a text of its own, and the literal written in becomes a kept span.
void replaceParameter(QString& text, std::vector<Span>& kept, const QString& word, const QString& literal) {
  auto touchesKept = [&](qsizetype at) {
    return std::any_of(kept.begin(), kept.end(), [&](const Span& s) { return at < s.end && at + word.size() > s.start; });
  };
  for (qsizetype restStart = 0;;) {
    const QString rest = text.mid(restStart);
    int at = FindWholeWord(rest, word);
    while (at >= 0 && touchesKept(restStart + at)) at = FindWholeWord(rest, word, at + 1);
    if (at < 0) return;
    const qsizetype position = restStart + at;
    text.replace(position, word.size(), literal);
    const qsizetype shift = literal.size() - word.size();
    for (Span& s : kept)
      if (s.start >= position + word.size()) {
        s.start += shift;
        s.end += shift;
      }
    kept.push_back({position, position + literal.size()});
    restStart = position + literal.size();
  }
}

}  // namespace

QString InlineParameters(const QString& sql, const TParams& params) {
  QString text = sql;
  text.replace(u'\r', u' ').replace(u'\n', u' ').replace(QLatin1String("=:"), QLatin1String("= :"));
  // Quoted text is skipped by the rule of the parameter scan: a ":name" typed inside a literal of
  // the statement is text, not a parameter. The literals written in are kept the same way, so a
  // later parameter changes neither them nor a value that holds its name.
  std::vector<Span> kept;
  for (const auto& [start, end] : quotedSpans(text)) kept.push_back({start, end});
  for (const TParam& p : params.items()) replaceParameter(text, kept, u':' + p.Name(), SqlLiteral(p));
  return text;
}

}  // namespace mercalis

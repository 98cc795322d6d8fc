#include "data/SqlParams.h"

#include <algorithm>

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

qsizetype quotedTextEnd(const QString& sql, qsizetype start) {
  const qsizetype close = sql.indexOf(sql[start], start + 1);
  return close < 0 ? sql.size() : close + 1;
}

PositionalSql toPositionalSql(const QString& sql) {
  PositionalSql out;
  out.text.reserve(sql.size());
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    QChar c = sql[i];
    if (isQuote(c)) {
      const qsizetype end = quotedTextEnd(sql, i);
      out.text += QStringView(sql).mid(i, end - i);
      i = end - 1;
    } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
      out.text += c;
      ++i;
    } else if (c == u':') {
      qsizetype end = i + 1;
      while (end < n && !endsName(sql[end])) ++end;
      if (end == i + 1) {  // a colon with no name is no parameter
        out.text += c;
        continue;
      }
      out.names << sql.mid(i + 1, end - i - 1);
      out.text += u'?';
      i = end - 1;
    } else {
      out.text += c;
    }
  }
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

namespace {

QString literalOf(const TParam& p) {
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
  return QuotedSqlString(p.IsNull() ? QString() : v.toString());
}

}  // namespace

namespace {

// ReplaceWholeWord that leaves quoted text alone, quoted by the rule of the parameter scan: a
// ":name" typed inside a literal of the statement is text, not a parameter. Each replacement
// goes on with the rest of the text as a text of its own, as ReplaceWholeWord does.
QString replaceOutsideQuotes(const QString& text, const QString& word, const QString& replacement) {
  std::vector<std::pair<qsizetype, qsizetype>> quoted;  // [opening quote, after the closing one)
  for (qsizetype i = 0; i < text.size(); ++i)
    if (isQuote(text[i])) {
      const qsizetype end = quotedTextEnd(text, i);
      quoted.emplace_back(i, end);
      i = end - 1;
    }
  auto isQuoted = [&](qsizetype at) {
    return std::any_of(quoted.begin(), quoted.end(), [at](const auto& q) { return at > q.first && at < q.second; });
  };
  QString result;
  for (qsizetype restStart = 0;;) {
    const QString rest = text.mid(restStart);
    int at = FindWholeWord(rest, word);
    while (at >= 0 && isQuoted(restStart + at)) at = FindWholeWord(rest, word, at + 1);
    if (at < 0) return result + rest;
    result += rest.left(at) + replacement;
    restStart += at + word.size();
  }
}

}  // namespace

QString InlineParameters(const QString& sql, const TParams& params) {
  QString text = sql;
  text.replace(u'\r', u' ').replace(u'\n', u' ').replace(QLatin1String("=:"), QLatin1String("= :"));
  // The literals written in are quoted text or numbers, so a later parameter changes neither
  // them nor a value that holds its name.
  for (const TParam& p : params.items()) text = replaceOutsideQuotes(text, u':' + p.Name(), literalOf(p));
  return text;
}

}  // namespace mercalis

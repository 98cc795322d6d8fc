/*
 * Turns a typed value into an SQL literal and puts a comparison with it into a statement's text.
 * FilteredSql picks the operator, takes the operand from FieldToSqlLiteral and places the
 * condition; literal chooses by field type how the value is checked and written. Bad numbers and
 * texts raise RefusedFilterValue, while unreadable dates and times raise a plain Error, and
 * ApplyFilter catches only the former around this step.
 */
#include "util/FilterSql.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "data/SqlParams.h"
#include "platform/text/TypedText.h"
#include "platform/text/Win1252.h"

namespace mercalis {

namespace {

// 5/3/2024 is read as 5 March. 5/3/2024 14:30 fails the first format, passes the time check and is
// read again up to the blank, while 5/3/2024 abc is refused.
QDate readDate(const QString& value) {
  const QString text = value.trimmed();
  QDate date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
  if (!date.isValid()) {
    // A date and time: the time is dropped, but it must be a time.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0) {
      const QString timePart = text.mid(blank + 1).trimmed();
      if (QTime::fromString(timePart, QStringLiteral("H:m:s")).isValid() ||
          QTime::fromString(timePart, QStringLiteral("H:m")).isValid())
        date = QDate::fromString(text.left(blank), QStringLiteral("d/M/yyyy"));
    }
  }
  if (!date.isValid()) throw Error(QStringLiteral("'%1' não é uma data válida").arg(value));
  return date;
}

// Seconds are optional: 14:30 is accepted and literal writes it as 14:30:00.
QTime readTime(const QString& value) {
  const QString text = value.trimmed();
  QTime time = QTime::fromString(text, QStringLiteral("H:m:s"));
  if (!time.isValid()) time = QTime::fromString(text, QStringLiteral("H:m"));
  if (!time.isValid()) throw Error(QStringLiteral("'%1' não é uma hora válida").arg(value));
  return time;
}

QString integerLiteral(const QString& value) {
  // The anchors matter because the text goes into the statement unquoted: nothing but a sign and
  // digits may pass.
  static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
  const QString text = value.trimmed();
  if (!integer.match(text).hasMatch())
    throw RefusedFilterValue(QStringLiteral("'%1' não é um número inteiro válido.").arg(value));
  return text;
}

QString floatLiteral(const QString& value) {
  // Digits may be missing on one side of the decimal mark but not on both: 5, and ,5 pass, a lone
  // comma or 1.234,56 does not.
  static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
  const QString text = value.trimmed();
  if (!number.match(text).hasMatch())
    throw RefusedFilterValue(QStringLiteral("'%1' não é um número válido: escreva-o sem separador de milhares, "
                                            "com vírgula ou ponto antes dos decimais (1234,56).")
                                 .arg(value));
  // The pattern leaves at most one comma, so 1234,56 becomes 1234.56.
  return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
}

// A text that no database of the chain can hold never reaches a statement.
const QString& storableText(const QString& value) {
  // The converted bytes are not used: the conversion only tests the text, and its Error is turned
  // into the type that ApplyFilter catches.
  try {
    win1252::fromQString(value);
  } catch (const Error& e) {
    throw RefusedFilterValue(e.message());
  }
  if (const QString problem = typedTextProblem(value, false); !problem.isEmpty()) throw RefusedFilterValue(problem);
  return value;
}

QString literal(FieldType type, const QString& value, const QString& prefix, const QString& suffix) {
  switch (type) {
    case FieldType::String:
    case FieldType::WideString:
      // Prefix and suffix go inside the quotes, so abc between percent signs gives '%abc%'.
      return QuotedSqlString(prefix + storableText(value) + suffix);
    case FieldType::Integer:
      // Numbers ignore prefix and suffix, so Contains with 12 gives like 12, without wildcards.
      return integerLiteral(value);
    case FieldType::Date:
    case FieldType::DateTime:
      return QuotedSqlString(prefix + readDate(value).toString(QStringLiteral("MM/dd/yyyy")) + suffix);
    case FieldType::Time:
      return QuotedSqlString(prefix + readTime(value).toString(QStringLiteral("HH:mm:ss")) + suffix);
    case FieldType::Float:
      return floatLiteral(value);
    default:
      return QuotedSqlString(storableText(value));
  }
}

bool isDateOrTime(FieldType type) {
  return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

}  // namespace

const QStringList& FilterComparisonNames() {
  // Each name must stand at the position of its enum value, because ApplyFilter casts the chosen
  // index to FilterComparison.
  static const QStringList names = {
      QStringLiteral("EXATAMENTE IGUAL"), QStringLiteral("CONTENHA"),       QStringLiteral("DIFERENTE"),
      QStringLiteral("MENOR"),            QStringLiteral("MAIOR"),          QStringLiteral("MENOR OU IGUAL"),
      QStringLiteral("MAIOR OU IGUAL"),   QStringLiteral("ENTRE")};
  return names;
}

QString RemoveChar(const QString& text, QChar character) { return QString(text).remove(character); }

QString FieldToSqlLiteral(FieldType type, const QString& value, const QString& prefix, const QString& suffix) {
  // An empty date or time goes on to literal, which throws. For other types the comparison is left
  // without a right side, which the database rejects.
  if (value.isEmpty() && !isDateOrTime(type)) return {};
  return literal(type, value, prefix, suffix);
}

QString FilteredSql(const QString& sql, const FilterChoice& choice) {
  const qsizetype where = sql.indexOf(QLatin1String("WHERE "), 0, Qt::CaseInsensitive);
  const qsizetype orderBy = sql.indexOf(QLatin1String("ORDER BY "), 0, Qt::CaseInsensitive);
  // Joins the new condition to the ones already there; without a WHERE it stands alone.
  const QString connector = where >= 0 ? QStringLiteral(" and ") : QString();

  const QString percent = QStringLiteral("%");
  const auto value = [&](const QString& text) { return FieldToSqlLiteral(choice.type, text); };
  QString test;
  switch (choice.comparison) {
    case FilterComparison::Equal: test = QStringLiteral(" = ") + value(choice.first); break;
    case FilterComparison::Contains:
      test = QStringLiteral(" like ") + FieldToSqlLiteral(choice.type, choice.first, percent, percent);
      break;
    case FilterComparison::NotContains:
      test = QStringLiteral(" not like ") + FieldToSqlLiteral(choice.type, choice.first, percent, percent);
      break;
    case FilterComparison::Less: test = QStringLiteral(" < ") + value(choice.first); break;
    case FilterComparison::Greater: test = QStringLiteral(" > ") + value(choice.first); break;
    case FilterComparison::LessOrEqual: test = QStringLiteral(" <= ") + value(choice.first); break;
    case FilterComparison::GreaterOrEqual: test = QStringLiteral(" >= ") + value(choice.first); break;
    case FilterComparison::Between:
      test = QStringLiteral(" between ") + value(choice.first) + QStringLiteral(" and ") + value(choice.second);
      break;
  }
  const QString condition = QStringLiteral(" (") + choice.column + test + QStringLiteral(") ") + connector;

  // Skipping the five letters of WHERE turns where A = 1 into where (X = 2) and A = 1, apart from
  // extra blanks.
  if (where >= 0) return QString(sql).insert(where + 5, condition);  // right after the word WHERE
  // With neither WHERE nor ORDER BY the clause goes at the end. In from P order by N it goes right
  // after P, so the blank stays in front of order by.
  if (orderBy < 0) return sql + QStringLiteral(" WHERE ") + condition;
  // Before the character that precedes ORDER BY.
  return QString(sql).insert(qMax<qsizetype>(0, orderBy - 1), QStringLiteral(" WHERE ") + condition);
}

}  // namespace mercalis

#pragma once
// The SQL text of the filter command: the literal of a typed value and the condition put into
// a statement's WHERE clause.
#include <QString>
#include <QStringList>

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {

// A typed value refused before it reaches a statement: a number that is not well formed, or a
// text that Windows-1252, the databases' character set, cannot hold. The filter leaves the
// list unfiltered and shows the message.
class RefusedFilterValue : public Error {
 public:
  using Error::Error;
};

// The comparisons of the filter, in list order.
enum class FilterComparison { Equal, Contains, NotContains, Less, Greater, LessOrEqual, GreaterOrEqual, Between };
const QStringList& FilterComparisonNames();  // "EXATAMENTE IGUAL" ... "ENTRE"

// The text without any occurrence of the character.
QString RemoveChar(const QString& text, QChar character);

// The SQL literal of a value typed for a field of the given type:
// - text fields: prefix + value + suffix, quoted, inner quotes doubled;
// - Integer: the number as typed, unquoted (an optional sign and digits, else RefusedFilterValue);
// - Float: the number unquoted, a decimal comma written as a point (digits with at most one
//   decimal point or comma and an optional sign, else RefusedFilterValue);
// - Date and DateTime: read as dd/mm/yyyy (a time after the date is dropped), written quoted as
//   prefix + mm/dd/yyyy + suffix; Time: read as hh:mm[:ss], written quoted as prefix + hh:mm:ss
//   + suffix; a value that cannot be read (also an empty one) raises the conversion error;
// - every other type: the value quoted, without prefix and suffix.
// An empty value gives an empty literal, except for dates and times. A quoted value that
// Windows-1252 cannot hold raises RefusedFilterValue.
QString FieldToSqlLiteral(FieldType type, const QString& value, const QString& prefix = {},
                          const QString& suffix = {});

struct FilterChoice {
  QString column;  // the column as the statement names it (origin without quotes, or field name)
  FieldType type = FieldType::Unknown;
  FilterComparison comparison = FilterComparison::Equal;
  QString first, second;  // the typed values
};

// The statement with the condition as the first one of its WHERE clause, or a WHERE clause
// of its own put before ORDER BY or at the end. Raises what FieldToSqlLiteral raises.
QString FilteredSql(const QString& sql, const FilterChoice& choice);

}  // namespace mercalis

#pragma once
// Named parameters of an SQL text and the text helpers of the web-server path.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "platform/dataset/DataSet.h"

namespace mercalis {

class TParam {
 public:
  explicit TParam(const QString& name) : name_(name) {}
  const QString& Name() const { return name_; }
  FieldType DataType() const { return type_; }  // Unknown until a value is set
  const QVariant& Value() const { return value_; }
  bool IsNull() const { return value_.isNull() || !value_.isValid(); }

  void setAsInteger(int32_t value);
  void setAsLargeInt(int64_t value);
  void setAsSmallInt(int16_t value);
  void setAsFloat(double value);
  void setAsCurrency(double value);
  void setAsString(const QString& value);
  void setAsMemo(const QString& value);
  void setAsDate(const QDate& value);
  void setAsDateTime(const QDateTime& value);
  void setAsTime(const QTime& value);
  void setAsBoolean(bool value);
  void Clear();  // null; the data type stays
  void setValue(FieldType type, const QVariant& value);

 private:
  QString name_;
  FieldType type_ = FieldType::Unknown;
  QVariant value_;
};

class TParams {
 public:
  // Clears the list and adds one parameter per ":name" of the text (scanning rule below).
  void rebuildFrom(const QString& sql);
  int Count() const { return int(items_.size()); }
  TParam& operator[](int i) { return items_[size_t(i)]; }
  const TParam& operator[](int i) const { return items_[size_t(i)]; }
  TParam* FindParam(const QString& name);  // case ignored
  std::vector<TParam>& items() { return items_; }
  const std::vector<TParam>& items() const { return items_; }

 private:
  std::vector<TParam> items_;
};

// Names of the parameters in text order: quoted text ('...', "...", `...`) is skipped,
// "::" is a literal colon, a name runs to a blank, comma, semicolon, ')', CR, LF or the end.
QStringList scanParameterNames(const QString& sql);

// The text as the engine takes it, by the same rule: every parameter a "?", every "::" a
// colon; names holds the parameters in the order of the "?".
struct PositionalSql {
  QString text;
  QStringList names;
};
PositionalSql toPositionalSql(const QString& sql);

// The quoted texts by the same rule, each from its opening quote to one past its closing one
// (or the end of the text).
std::vector<std::pair<qsizetype, qsizetype>> quotedSpans(const QString& sql);

// Search of a whole word, case ignored; positions are 0-based; -1 when absent.
int FindWholeWord(const QString& text, const QString& word, int start = 0);
QString ReplaceWholeWord(const QString& text, const QString& word, const QString& replacement);
QString FloatToSqlText(double value);  // "0.0000" with a decimal point
QString QuotedSqlString(const QString& value);  // single quotes, inner quotes doubled

// A value as an SQL literal (numbers with a point, dates month/day/year, text quoted); raises
// for a text with a control character other than a line break or a tab.
QString SqlLiteral(const TParam& p);

// The SQL text with every parameter written in as a literal (web-server path).
QString InlineParameters(const QString& sql, const TParams& params);

}  // namespace mercalis

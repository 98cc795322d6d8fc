/*
 * Turns the values handed to a field into what it stores and back into text. storedInteger picks
 * its path by field type and then by variant type: text goes to the valuetext parsers, dates and
 * times become julian days, milliseconds or both packed into one integer, and other values go
 * through wholeNumber. A value that does not convert comes back as an empty optional, so the
 * caller must test the result before using it. The functions share no state.
 */
#include "platform/dataset/FieldValue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

#include "platform/dataset/ValueText.h"

namespace mercalis::fieldvalue {
namespace {

bool isText(const QVariant& v) { return v.typeId() == QMetaType::QString; }

bool isFloating(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

// A fraction is refused, not rounded: the double 3.0 gives 3, while 3.5 gives nothing.
std::optional<int64_t> wholeNumber(const QVariant& v) {
  if (isText(v)) return valuetext::parseInteger(v.toString());
  if (isFloating(v)) {
    double d = v.toDouble();
    // NaN fails the first test because it is unequal to itself; infinities fail the second. The
    // bound lies just under 2^63 (about 9.223e18), as casting a double beyond int64_t is undefined
    // behaviour.
    if (d != std::trunc(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return int64_t(d);
  }
  bool ok = false;
  qlonglong n = v.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}

// An empty input passes through, so a failed conversion and a value out of range look the same to
// the caller: 40000 for a SmallInt gives nothing.
std::optional<int64_t> within(std::optional<int64_t> n, int64_t low, int64_t high) {
  if (n && (*n < low || *n > high)) return std::nullopt;
  return n;
}

}  // namespace

std::optional<int64_t> storedInteger(FieldType type, const QVariant& v) {
  using valuetext::encodeDateTime;
  switch (type) {
    case FieldType::SmallInt: return within(wholeNumber(v), INT16_MIN, INT16_MAX);
    case FieldType::Integer: return within(wholeNumber(v), INT32_MIN, INT32_MAX);
    case FieldType::LargeInt: return wholeNumber(v);
    case FieldType::Boolean: {
      // Text must be one of the words parseBoolean knows, so the text "2" is refused, while the
      // number 2 below counts as true and is stored as 1.
      if (isText(v)) {
        auto b = valuetext::parseBoolean(v.toString());
        return b ? std::optional<int64_t>(*b) : std::nullopt;
      }
      if (v.typeId() == QMetaType::Bool) return int64_t(v.toBool());
      auto n = wholeNumber(v);
      return n ? std::optional<int64_t>(*n != 0) : std::nullopt;
    }
    case FieldType::Date:
      if (isText(v)) return valuetext::parseDate(v.toString());
      if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return v.toDate().toJulianDay();
      // A date-time given to a date field loses its time of day.
      if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return v.toDateTime().date().toJulianDay();
      return std::nullopt;
    case FieldType::Time:
      if (isText(v)) return valuetext::parseTime(v.toString());
      if (v.typeId() == QMetaType::QTime && v.toTime().isValid()) return v.toTime().msecsSinceStartOfDay();
      if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return v.toDateTime().time().msecsSinceStartOfDay();
      return std::nullopt;
    case FieldType::DateTime:
      if (isText(v)) return valuetext::parseDateTime(v.toString());
      if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
        QDateTime dt = v.toDateTime();
        return encodeDateTime(dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay());
      }
      // A bare date becomes midnight of that day.
      if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return encodeDateTime(v.toDate().toJulianDay(), 0);
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Text takes its own path because QVariant's conversion does not understand the decimal comma:
// "1.234,5" becomes 1234.5 here.
std::optional<double> storedFloat(const QVariant& v) {
  if (isText(v)) return valuetext::parseFloat(v.toString());
  bool ok = false;
  double d = v.toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

QString textOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return valuetext::formatFloat(v.toDouble());
    // parseBoolean reads both words back, as it ignores case.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return valuetext::formatDate(v.toDate().toJulianDay());
    case QMetaType::QTime: return valuetext::formatTime(v.toTime().msecsSinceStartOfDay());
    // Packed first so that formatDateTime does the layout; milliseconds do not appear in the text.
    case QMetaType::QDateTime: {
      QDateTime dt = v.toDateTime();
      return valuetext::formatDateTime(
          valuetext::encodeDateTime(dt.date().toJulianDay(), dt.time().msecsSinceStartOfDay()));
    }
    default: return v.toString();
  }
}

// In Qt 6 a variant that holds an invalid QDate is not itself null, hence the look at the content
// below. An empty string counts as a value.
bool isNull(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.typeId()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
  }
}

QString typeName(FieldType type) {
  switch (type) {
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::WideString: return QStringLiteral("WideString");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::Unknown: break;
  }
  return QStringLiteral("Unknown");
}

}  // namespace mercalis::fieldvalue

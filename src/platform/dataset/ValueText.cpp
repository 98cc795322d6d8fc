/*
 * Converts between stored numbers and the text users read and type. Date-times travel as one
 * integer, which encodeDateTime packs and julianDayOf and msecsOf take apart. The date-time
 * functions are built from the date and time ones, so a format added to parseDate or parseTime
 * also reaches parseDateTime.
 */
#include "platform/dataset/ValueText.h"

#include <QDate>
#include <QStringList>
#include <QTime>

namespace mercalis::valuetext {

int64_t encodeDateTime(int64_t julianDay, int32_t msecsOfDay) { return julianDay * kMsecsPerDay + msecsOfDay; }

int64_t julianDayOf(int64_t dateTime) {
  int64_t day = dateTime / kMsecsPerDay;
  // Division truncates toward zero, so a negative remainder needs one day less: -1 gives day -1,
  // and msecsOf then yields 86399999 instead of a negative time.
  return dateTime % kMsecsPerDay < 0 ? day - 1 : day;
}

int32_t msecsOf(int64_t dateTime) { return int32_t(dateTime - julianDayOf(dateTime) * kMsecsPerDay); }

QString formatFloat(double value) {
  // Fifteen digits hide binary rounding noise: 0.1 + 0.2 shows as "0,3".
  return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString formatDate(int64_t julianDay) {
  return QDate::fromJulianDay(julianDay).toString(QStringLiteral("dd/MM/yyyy"));
}

QString formatTime(int32_t msecsOfDay) {
  return QTime::fromMSecsSinceStartOfDay(msecsOfDay).toString(QStringLiteral("hh:mm:ss"));
}

QString formatDateTime(int64_t dateTime) {
  return formatDate(julianDayOf(dateTime)) + QLatin1Char(' ') + formatTime(msecsOf(dateTime));
}

std::optional<int64_t> parseInteger(const QString& text) {
  bool ok = false;
  qlonglong value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<double> parseFloat(const QString& text) {
  QString t = text.trimmed();
  // A comma decides what the dots mean. With one, dots group thousands and "1.234,5" becomes
  // "1234.5"; without one the dot is the decimal point, so "1.234" stays just over one.
  if (t.contains(QLatin1Char(','))) t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  double value = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<int64_t> parseDate(const QString& text) {
  QString t = text.trimmed();
  // A day the calendar lacks, such as 31/2/2024, fits neither format and gives nothing.
  for (const char* format : {"d/M/yyyy", "yyyy-MM-dd"}) {
    QDate date = QDate::fromString(t, QLatin1String(format));
    if (date.isValid()) return date.toJulianDay();
  }
  return std::nullopt;
}

std::optional<int32_t> parseTime(const QString& text) {
  QString t = text.trimmed();
  for (const char* format : {"h:m:s", "h:m", "h:m:s.z"}) {
    QTime time = QTime::fromString(t, QLatin1String(format));
    if (time.isValid()) return time.msecsSinceStartOfDay();
  }
  return std::nullopt;
}

std::optional<int64_t> parseDateTime(const QString& text) {
  QString t = text.trimmed();
  // The blank is sought before the T of the ISO form. In "2024-03-07T15:30" the gap is 10, which
  // leaves "2024-03-07" and "15:30".
  qsizetype gap = t.indexOf(QLatin1Char(' '));
  if (gap < 0) gap = t.indexOf(QLatin1Char('T'));
  auto day = parseDate(gap < 0 ? t : t.left(gap));
  if (!day) return std::nullopt;
  if (gap < 0) return encodeDateTime(*day, 0);
  auto msecs = parseTime(t.mid(gap + 1));
  // A bad time spoils the whole value; it does not fall back to midnight.
  if (!msecs) return std::nullopt;
  return encodeDateTime(*day, *msecs);
}

std::optional<bool> parseBoolean(const QString& text) {
  static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("T"), QStringLiteral("SIM"),
                                  QStringLiteral("S"), QStringLiteral("1")};
  static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("F"), QStringLiteral("NÃO"),
                                 QStringLiteral("NAO"), QStringLiteral("N"), QStringLiteral("0")};
  // Upper-casing lets "não" match "NÃO". Empty text is in neither list and gives nothing.
  QString t = text.trimmed().toUpper();
  if (yes.contains(t)) return true;
  if (no.contains(t)) return false;
  return std::nullopt;
}

}  // namespace mercalis::valuetext

/*
 * Formatting takes two steps: parse turns the format into counts and literal text, and shape lays
 * plain digits out by them. The public functions differ in how they get those digits: formatFloat
 * rounds to the pattern's decimals, while formatInteger pads its exact digits with zeros. The sign
 * travels apart from the digits.
 */
#include "platform/dataset/DisplayFormat.h"

#include <algorithm>
#include <cmath>

namespace mercalis::displayformat {
namespace {

// "#,##0.0#" gives minIntegerDigits 1, grouping on, minDecimals 1 and maxDecimals 2.
struct Pattern {
  QString prefix, suffix;
  int minIntegerDigits = 0;
  bool grouping = false;
  int minDecimals = 0;
  int maxDecimals = 0;
};

bool isPlaceholder(QChar c) {
  return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

Pattern parse(const QString& format) {
  Pattern p;
  bool seenDigit = false, inDecimals = false;
  QChar quote;
  for (QChar c : format) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      else (seenDigit ? p.suffix : p.prefix) += c;
      continue;
    }
    if (c == QLatin1Char(';')) break;
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // Once the suffix has begun, placeholders are plain text too, so the last point of "0 kg."
      // is copied.
      quote = c;
    } else if (isPlaceholder(c) && p.suffix.isEmpty()) {
      if (c == QLatin1Char('.')) inDecimals = true;
      else if (c == QLatin1Char(',')) p.grouping = p.grouping || !inDecimals;
      else if (inDecimals) {
        ++p.maxDecimals;
        // A '0' makes the places before it required as well: "0.#0" shows two decimals.
        if (c == QLatin1Char('0')) p.minDecimals = p.maxDecimals;
      } else if (c == QLatin1Char('0')) {
        ++p.minIntegerDigits;
      }
      seenDigit = true;
    } else {
      (seenDigit ? p.suffix : p.prefix) += c;
    }
  }
  return p;
}

// digits: the absolute value in plain decimal, with exactly maxDecimals decimals after a '.'.
QString shape(const Pattern& p, bool negative, const QString& digits) {
  qsizetype point = digits.indexOf(QLatin1Char('.'));
  QString integer = point < 0 ? digits : digits.left(point);
  QString decimals = point < 0 ? QString() : digits.mid(point + 1);
  while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
  // Without a '0' in the integer part, 0.5 under "#.00" becomes ",50".
  if (integer == QLatin1String("0") && p.minIntegerDigits == 0) integer.clear();
  if (integer.size() < p.minIntegerDigits) integer = QString(p.minIntegerDigits - integer.size(), QLatin1Char('0')) + integer;
  // Padding comes first, so its zeros are grouped too: 42 under "0,000" gives "0.042".
  if (p.grouping)
    for (qsizetype i = integer.size() - 3; i > 0; i -= 3) integer.insert(i, QLatin1Char('.'));
  // Judged on the rounded digits: -0.004 with two decimals is "0.00" and loses its minus.
  bool zero = std::none_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
  QString out = (negative && !zero) ? QStringLiteral("-") : QString();
  out += p.prefix + integer;
  if (!decimals.isEmpty()) out += QLatin1Char(',') + decimals;
  return out + p.suffix;
}

}  // namespace

QString formatFloat(double value, const QString& format) {
  Pattern p = parse(format);
  return shape(p, std::signbit(value), QString::number(std::fabs(value), 'f', p.maxDecimals));
}

QString formatInteger(int64_t value, const QString& format) {
  Pattern p = parse(format);
  // The magnitude as unsigned, so INT64_MIN has one too.
  uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  QString digits = QString::number(magnitude);
  if (p.maxDecimals > 0) digits += QLatin1Char('.') + QString(p.maxDecimals, QLatin1Char('0'));
  return shape(p, value < 0, digits);
}

}  // namespace mercalis::displayformat

#pragma once
// Numeric display formats in the Delphi style, shown the Brazilian way ('.' groups thousands,
// ',' marks decimals): "#,##0.00" gives "1.234,50", "00000" gives "00042".
// '0' is a digit always shown, '#' a digit shown when significant, '.' the decimal point,
// ',' in the integer part turns on grouping; other characters (or text in quotes) are copied
// before or after the number. Only the first ';'-separated section is used.
#include <QString>
#include <cstdint>

namespace mercalis::displayformat {

QString formatFloat(double value, const QString& format);
QString formatInteger(int64_t value, const QString& format);

}  // namespace mercalis::displayformat

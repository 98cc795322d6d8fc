#pragma once
// The numeric display formats of report items: "%W.Dn" prints a number with thousands
// separators and D decimals, the Brazilian way ("%2.2n": 1.234,50; "%2.0n": 1.234).
#include <QString>

namespace mercalis {
class Field;
}

namespace mercalis::report {

QString formatNumber(double value, const QString& format);
// The text of a field at a physical row in a format ("" for null; text fields as they are).
QString fieldText(const Field& field, int row, const QString& format);

}  // namespace mercalis::report

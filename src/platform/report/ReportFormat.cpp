/*
 * Turns field values into the texts a report prints, mapping a report format to a display mask.
 */
#include "platform/report/ReportFormat.h"

#include <QRegularExpression>

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DisplayFormat.h"

namespace mercalis::report {

QString formatNumber(double value, const QString& format) {
  static const QRegularExpression pattern(QStringLiteral("^%\\d*\\.(\\d+)n$"));
  const QRegularExpressionMatch match = pattern.match(format);
  // The width before the dot is ignored: "%8.2n" gives 2 and the mask #,##0.00, while a format
  // that does not match prints without decimals.
  const int decimals = match.hasMatch() ? match.captured(1).toInt() : 0;
  const QString display = decimals > 0 ? "#,##0." + QString(decimals, QLatin1Char('0')) : QStringLiteral("#,##0");
  return displayformat::formatFloat(value, display);
}

QString fieldText(const Field& field, int row, const QString& format) {
  if (field.isNullAt(row)) return {};
  if (format.isEmpty() || field.isText()) return field.stringAt(row);
  return formatNumber(field.floatAt(row), format);
}

}  // namespace mercalis::report

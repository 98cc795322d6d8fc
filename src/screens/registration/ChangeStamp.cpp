/*
 * Builds the stamp by measuring its fixed parts first and giving the user name what is left.
 */
#include "screens/registration/ChangeStamp.h"

namespace mercalis {

QString changeStamp(const QString& user, const QDateTime& when) {
  const QString prefix = QStringLiteral("ALTERADO POR ");
  const QString suffix = QStringLiteral(" EM ") + when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  // 50 - 13 - 23 leaves 14 characters for the user. The floor of 0 matters because left() with a
  // negative length returns the whole name.
  const qsizetype room = kChangeStampLength - prefix.size() - suffix.size();
  return prefix + user.left(qMax<qsizetype>(0, room)) + suffix;
}

}  // namespace mercalis

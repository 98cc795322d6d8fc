#include "screens/pending/PendingRules.h"

#include <QRegularExpression>
#include <QStringList>

#include "data/EngineReasons.h"

namespace mercalis {

QString pendingTargetsText(const PendingOperation& operation) {
  QStringList left;
  for (const DatabaseOutcome& o : operation.outcomes) {
    if (settled(o.state)) continue;
    QString text = o.target + QStringLiteral(": ") + stateText(o.state);
    // The clerk's words here; the engine's own text is in the details line.
    const QString reason = o.message.trimmed().isEmpty() ? QString() : engineReason(o.message).reason;
    if (!reason.isEmpty()) text += QStringLiteral(" - ") + reason;
    left << text;
  }
  return left.join(QStringLiteral("; "));
}

QString pendingDetailsText(const PendingOperation& operation) {
  QStringList lines{QStringLiteral("%1 por %2 em %3, códigos %4.")
                        .arg(pendingOperationText(operation), operation.intent.user,
                             operation.intent.at.toString(QStringLiteral("dd/MM/yyyy HH:mm")), operation.intent.codes)};
  if (!operation.unreadable.isEmpty()) lines << operation.unreadable;
  if (!operation.completingBy.isEmpty()) lines << QStringLiteral("Sendo completada por %1.").arg(operation.completingBy);
  for (const DatabaseOutcome& o : operation.outcomes) {
    QString line = o.target + QStringLiteral(": ") + stateText(o.state);
    const QString message = o.message.simplified();
    if (!message.isEmpty()) line += QStringLiteral(" - ") + message;
    lines << line;
  }
  return lines.join(u'\n');
}

QString pendingOperationText(const PendingOperation& operation) {
  if (!operation.unreadable.isEmpty()) return QStringLiteral("Registro ilegível");
  return kindText(operation.intent.kind);
}

bool mayComplete(const PendingOperation& operation, const QString& user, const SessionRightsRecord& rights) {
  if (!operation.unreadable.isEmpty()) return false;
  if (operation.intent.user.compare(user.trimmed(), Qt::CaseInsensitive) == 0) return true;
  const QString right = kindRight(operation.intent.kind);
  for (const SessionRight& r : sessionRightColumns())
    if (right.compare(QLatin1String(r.column), Qt::CaseInsensitive) == 0) return rights.*r.flag;
  return false;  // a right this module does not know is held by nobody
}

qint64 pendingProductCode(const PendingOperation& operation) {
  static const QRegularExpression firstNumber(QStringLiteral("\\d+"));
  const QRegularExpressionMatch m = firstNumber.match(operation.intent.codes);
  return m.hasMatch() ? m.captured().toLongLong() : 0;
}

}  // namespace mercalis

#include "screens/history/RecordedHistory.h"

#include <QJsonArray>
#include <QJsonObject>

#include "screens/pending/ChangePlans.h"
#include "screens/registration/RegistrationEditPlan.h"

namespace mercalis {
namespace {

struct FieldChange {
  QString field, oldValue, newValue;
};

QString text(const QJsonValue& v) { return v.isNull() || v.isUndefined() ? QString() : v.toString(); }

// What the change did to each field, as far as its operation names fields.
std::vector<FieldChange> fieldChanges(const PendingOperation& o) {
  const QJsonObject& v = o.intent.values;
  if (!o.unreadable.isEmpty()) return {{QStringLiteral("Registro ilegível"), {}, o.unreadable}};
  switch (o.intent.kind) {
    case ChangeKind::QuickEdit: return {{text(v.value("campo")), text(v.value("antigo")), text(v.value("novo"))}};
    case ChangeKind::RegistrationEdit: {
      std::vector<FieldChange> changes;
      const QJsonObject old = v.value("antigos").toObject();
      for (const QString& field : registrationGuardedFields())
        if (text(old.value(field)) != text(v.value(field))) changes.push_back({field, text(old.value(field)), text(v.value(field))});
      if (changes.empty()) changes.push_back({QStringLiteral("ALTERADO_POR"), {}, text(v.value("ALTERADO_POR"))});
      return changes;
    }
    case ChangeKind::BranchSave: {
      std::vector<FieldChange> changes;
      for (const QJsonValue& f : v.value("campos").toArray())
        changes.push_back({f.toObject().value("campo").toString(), text(f.toObject().value("antigo")),
                           text(f.toObject().value("novo"))});
      return changes;
    }
    default: return {{kindText(o.intent.kind), {}, describeChange(o.intent).section(u'\n', 0, 0)}};
  }
}

}  // namespace

std::vector<HistoryEntry> recordedHistory(const std::vector<PendingOperation>& operations) {
  std::vector<HistoryEntry> entries;
  for (const PendingOperation& o : operations) {
    const QString superseded =
        o.situation == QLatin1String("SUPERADA") ? QStringLiteral(" (superada por uma alteração mais nova)") : QString();
    for (const FieldChange& change : fieldChanges(o))
      for (const DatabaseOutcome& outcome : o.outcomes) {
        HistoryEntry e;
        e.at = o.intent.at;
        e.user = o.intent.user;
        e.branch = outcome.target;
        e.field = change.field;
        e.oldValue = change.oldValue;
        e.newValue = change.newValue;
        e.outcome = stateText(outcome.state) + (settled(outcome.state) ? QString() : superseded);
        e.operationId = o.intent.id;
        entries.push_back(e);
      }
  }
  sortNewestFirst(entries);
  return entries;
}

}  // namespace mercalis

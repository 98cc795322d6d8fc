#pragma once
// What the plan builders' tests share: a plan as comparable text, an intent taken through the
// pending record's stored form, and an intent with one value changed.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "data/branchwrite/WritePlan.h"

namespace mercalis::test {

// Every database with its statements (first and replayed), each parameter by name, type and value.
inline QStringList planText(const WritePlan& plan) {
  QStringList lines;
  const auto statements = [&](const char* what, const std::vector<PlannedStatement>& list) {
    for (const PlannedStatement& s : list) {
      lines << QStringLiteral("  %1: %2 [%3%4]").arg(QLatin1String(what), s.sql, s.mustChangeRows ? "muda linhas" : "",
                                                      s.noRowsMessage.isEmpty() ? QString() : "; " + s.noRowsMessage);
      if (!s.presenceSql.isEmpty()) lines << "    presença: " + s.presenceSql;
      for (const TParam& p : s.params.items())
        lines << QStringLiteral("    %1 %2 = %3").arg(p.Name()).arg(int(p.DataType())).arg(p.IsNull() ? "null" : p.Value().toString());
    }
  };
  for (const DatabasePlan& d : plan.databases) {
    lines << d.target + " @ " + d.connection;
    statements("primeira", d.statements);
    statements("de novo", d.replay);
  }
  return lines;
}

// The intent as Completar reads it back from the support database.
inline ChangeIntent throughTheRecord(const ChangeIntent& intent) {
  ChangeIntent read = intent;
  read.values = valuesFromStore(storedValues(intent));
  return read;
}

// A value set at a path of nested objects ("produto/NOME"); an undefined value removes it.
inline ChangeIntent withValue(ChangeIntent intent, const QString& path, const QJsonValue& value) {
  const QStringList keys = path.split('/');
  std::function<QJsonObject(QJsonObject, qsizetype)> set = [&](QJsonObject object, qsizetype i) {
    if (i == keys.size() - 1) {
      if (value.isUndefined())
        object.remove(keys[i]);
      else
        object.insert(keys[i], value);
    } else {
      object.insert(keys[i], set(object.value(keys[i]).toObject(), i + 1));
    }
    return object;
  };
  intent.values = set(intent.values, 0);
  return intent;
}

inline QString fakeConnection(const QString& target) { return "servidor:" + target; }

}  // namespace mercalis::test

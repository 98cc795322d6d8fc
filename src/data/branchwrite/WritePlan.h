#pragma once
// A change to several databases as data: for each database, in the operation's order, the
// statements it gets with their values. The plan is what the writer runs, what the pending
// record keeps, and what "Completar" runs again later.
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "data/SqlParams.h"

namespace mercalis {

struct PlannedStatement {
  explicit PlannedStatement(const QString& sql = {}, bool mustChangeRows = false);
  QString sql;
  TParams params;  // one per ":name" of the text
  // A statement that changes no row fails with this message (an update whose rows are not
  // there, a copy whose source row is missing).
  bool mustChangeRows = false;
  QString noRowsMessage;
  TParam& param(const QString& name);  // raises for a name the text does not hold
};

struct DatabasePlan {
  QString target;      // the branch as the clerk knows it: "ORBELHA NOVA"
  QString connection;  // its connection string
  // For a database that does not hold this change yet.
  std::vector<PlannedStatement> statements;
  // For one that holds an earlier write of it (a retry after the values changed, or after a
  // lost answer): the same change written again without meeting its own rows. Empty: the
  // statements above serve both.
  std::vector<PlannedStatement> rewrite;
  // Returns a row when the change is there: settles a commit whose answer was lost.
  std::optional<PlannedStatement> readBack;

  const std::vector<PlannedStatement>& statementsFor(bool holdsEarlierWrite) const;
};

struct WritePlan {
  QString operation;  // what the clerk did: "Cadastro de produto"
  QString codes;      // the products it concerns: "1000123"
  QString right;      // the session right that may complete it; empty: anyone
  std::vector<DatabasePlan> databases;

  // A database added after the others, to be filled by the caller.
  DatabasePlan& addDatabase(const QString& target, const QString& connection);

  bool sameChangeAs(const WritePlan& other) const;  // the same statements and values
};

// The read-back of an inserted row: "select <key> from <table> where <key> = :x<key>".
PlannedStatement rowReadBack(const QString& table, const QString& key, int64_t value);

QJsonObject toJson(const DatabasePlan& plan);
DatabasePlan databasePlanFromJson(const QJsonObject& json);

}  // namespace mercalis

#pragma once
// A change to several databases as statements: for each database, in the operation's order, the
// statements it gets with their values, built from the change's intent by the operation's plan
// builder. Nothing of this is stored; the pending record keeps the intent.
#include <QString>
#include <vector>

#include "data/SqlParams.h"
#include "data/branchwrite/ChangeIntent.h"

namespace mercalis {

struct PlannedStatement {
  explicit PlannedStatement(const QString& sql = {}, bool mustChangeRows = false);
  QString sql;
  TParams params;  // set by name: a name the text repeats takes the one value
  // A statement that changes no row: with noRowsMessage the database refuses the change with
  // it (a copy whose source row is missing); without, the database does not hold the product.
  bool mustChangeRows = false;
  QString noRowsMessage;
  // Of a replayed update: "select count(*) ..." of the rows the update is meant for, whatever
  // their values, with the update's parameter names. Fewer rows changed than counted means
  // someone changed them since: the database keeps its values.
  QString presenceSql;
  TParam& param(const QString& name);  // raises for a name the text does not hold
  QVariant valueOf(const QString& name) const;
  FieldType typeOf(const QString& name) const;
};

struct DatabasePlan {
  QString target;      // the branch as the clerk knows it: "ORBELHA NOVA"
  QString connection;  // its connection string, from the set's catalogue
  // For a database written for the first time.
  std::vector<PlannedStatement> statements;
  // For one written again (a retry, Completar): updates that apply only where the database still
  // holds the value the clerk started from (or already the new one). Empty: the statements above.
  std::vector<PlannedStatement> replay;

  const std::vector<PlannedStatement>& statementsFor(bool replaying) const;
};

struct WritePlan {
  ChangeIntent intent;
  std::vector<DatabasePlan> databases;  // in the order of intent.targets

  // A database added after the others, to be filled by the caller; its target joins the intent.
  DatabasePlan& addDatabase(const QString& target, const QString& connection);
};

// The update of a field of a family, first and replayed: the replay sets it only where the old
// value (or the new one) is there. set: "NOME = :xNome"; where: "Codigo_Referencia = :xCodigo";
// guards: the columns with the parameter of the old value and of the new one.
struct GuardedColumn {
  QString column, oldParam, newParam;
};
QString guardedWhere(const QString& where, const std::vector<GuardedColumn>& guards);

}  // namespace mercalis

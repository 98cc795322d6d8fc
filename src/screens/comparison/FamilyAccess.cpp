/*
 * Reads one product family from one branch database over a connection that lasts for the call.
 * Both readers start a new transaction, select by CODIGO_REFERENCIA and copy the rows out before
 * the connection is destroyed. readFamily turns a standard exception into a snapshot, so one
 * failing branch does not stop a loop over the others; readFamilyRows lets it through, because its
 * caller cannot go on without the rows.
 */
#include "screens/comparison/FamilyAccess.h"

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"

namespace mercalis {

namespace {

// A connection to one branch database, with its transaction and query.
struct BranchConnection {
  BranchConnection(BranchId branch, const QStringList& loginParams) {
    database.LoginPrompt = false;
    database.setDatabaseName(BranchPath(branch));
    database.Params() = loginParams;
    database.Open();
    query.Database = &database;
    query.Transaction = &transaction;
  }
  // Declaration order matters: members are destroyed in reverse, so the query goes before the
  // transaction and the database it points to.
  TKestIBDatabase database{QStringLiteral("ibComparacao")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery query{QStringLiteral("qryComparacao")};
};

}  // namespace

BranchSnapshot readFamily(BranchId branch, qint64 reference, const QStringList& loginParams) {
  try {
    BranchConnection c(branch, loginParams);
    // Switching off and on makes the select run in a transaction started now.
    c.transaction.setActive(false);
    c.transaction.setActive(true);
    c.query.SQL().setText(familySelectSql());
    c.query.ParamByName(QStringLiteral("xCodigo")).setAsLargeInt(reference);
    c.query.Open();
    QList<QVariantList> rows;
    for (c.query.First(); !c.query.Eof(); c.query.Next()) {
      QVariantList row;
      for (int i = 0; i < c.query.fieldCount(); ++i) row << c.query.fieldAt(i).Value();
      rows << row;
    }
    return snapshotFromRows(branch, reference, rows);
  } catch (const std::exception& e) {
    BranchSnapshot unreachable;
    unreachable.branch = branch;
    unreachable.state = BranchSnapshot::State::Unreachable;
    unreachable.message = messageOf(e);
    return unreachable;
  }
}

QList<QVariantMap> readFamilyRows(BranchId branch, qint64 reference, const QStringList& loginParams) {
  BranchConnection c(branch, loginParams);
  c.transaction.setActive(false);
  c.transaction.setActive(true);
  c.query.SQL().setText(QStringLiteral("select * from PRODUTOS where CODIGO_REFERENCIA = :xCodigo order by CODIGO"));
  c.query.ParamByName(QStringLiteral("xCodigo")).setAsLargeInt(reference);
  c.query.Open();
  QList<QVariantMap> rows;
  for (c.query.First(); !c.query.Eof(); c.query.Next()) {
    QVariantMap row;
    // Upper-case keys are what the lookup in propagationPlan expects.
    for (int i = 0; i < c.query.fieldCount(); ++i) row.insert(c.query.fieldAt(i).FieldName().toUpper(), c.query.fieldAt(i).Value());
    rows << row;
  }
  return rows;
}

}  // namespace mercalis

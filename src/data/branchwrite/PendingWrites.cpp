/*
 * Stores an unfinished change as rows of PENDENCIAS_FILIAIS and rebuilds it from them. record()
 * deletes the operation's rows and inserts one per database of the plan, with the statements
 * packed as JSON by storedValues(). all() joins the rows back into operations through
 * valuesFromStore(), and count() counts distinct ids. Each method opens its own transaction on the
 * shared support connection.
 */
#include "data/branchwrite/PendingWrites.h"

#include <QJsonDocument>
#include <map>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

// Longest message kept, in QString characters; the end of a longer one is cut off.
constexpr int kMessageLength = 1000;

// A database's statements as the record keeps them: compressed, since a new product's are tens
// of kilobytes and the web server takes them as one literal.
QString storedValues(const DatabasePlan& plan) {
  // Base64 leaves plain ASCII, so the compressed bytes can travel as text.
  return QString::fromLatin1(qCompress(QJsonDocument(toJson(plan)).toJson(QJsonDocument::Compact)).toBase64());
}

DatabasePlan valuesFromStore(const QString& stored) {
  const QByteArray json = qUncompress(QByteArray::fromBase64(stored.toLatin1()));
  // qUncompress returns an empty array for damaged data; raising here ends all() instead of
  // handing back a database with no statements.
  if (json.isEmpty()) throw Error(QStringLiteral("A pendência guardada está ilegível."));
  return databasePlanFromJson(QJsonDocument::fromJson(json).object());
}

// One query bound to its connection and transaction; it keeps their addresses, so it must not
// outlive either.
struct Statement {
  explicit Statement(TKestIBDatabase& database, TKestIBTransaction& transaction, const QString& sql) {
    query.Database = &database;
    query.Transaction = &transaction;
    query.SQL().setText(sql);
  }
  TKestIBQuery query{QStringLiteral("qryPendencias")};
  TParam& param(const char* name) { return query.ParamByName(QLatin1String(name)); }
};

}  // namespace

PendingWrites::PendingWrites(TKestIBDatabase& support) : support_(support) {}

void PendingWrites::record(const PendingOperation& operation) {
  TKestIBTransaction transaction(&support_);
  transaction.StartTransaction();
  // Removing by id first lets the same call serve a first record, a retry and a finished change.
  Statement remove(support_, transaction, QStringLiteral("delete from PENDENCIAS_FILIAIS where OPERACAO_ID = :xId"));
  remove.param("xId").setAsString(operation.id);
  remove.query.ExecSQL();
  if (!allWritten(operation.outcomes)) {
    Statement insert(support_, transaction,
                     QStringLiteral("insert into PENDENCIAS_FILIAIS (OPERACAO_ID, POSICAO, OPERACAO, CODIGOS, DIREITO, "
                                    "LOJA, BANCO, ESTADO, MENSAGEM, USUARIO, MOMENTO, VALORES) values (:xId, :xPosicao, "
                                    ":xOperacao, :xCodigos, :xDireito, :xLoja, :xBanco, :xEstado, :xMensagem, :xUsuario, "
                                    ":xMomento, :xValores)"));
    // Databases already written get a row too, so that all() rebuilds the whole plan with outcomes
    // at the same positions.
    for (size_t i = 0; i < operation.plan.databases.size(); ++i) {
      const DatabasePlan& database = operation.plan.databases[i];
      // A shorter outcome list is filled up with Pending: three databases and two outcomes store
      // the third as PENDENTE with no message.
      const DatabaseOutcome outcome = i < operation.outcomes.size() ? operation.outcomes[i] : DatabaseOutcome{};
      insert.param("xId").setAsString(operation.id);
      insert.param("xPosicao").setAsInteger(int32_t(i));
      insert.param("xOperacao").setAsString(operation.plan.operation);
      insert.param("xCodigos").setAsString(operation.plan.codes);
      insert.param("xDireito").setAsString(operation.plan.right);
      insert.param("xLoja").setAsString(database.target);
      insert.param("xBanco").setAsString(database.connection);
      insert.param("xEstado").setAsString(stateCode(outcome.state));
      insert.param("xMensagem").setAsString(outcome.message.left(kMessageLength));
      insert.param("xUsuario").setAsString(operation.user);
      insert.param("xMomento").setAsDateTime(operation.at);
      insert.param("xValores").setAsMemo(storedValues(database));
      insert.query.ExecSQL();
    }
  }
  transaction.Commit();
}

std::vector<PendingOperation> PendingWrites::all() {
  TKestIBTransaction transaction(&support_);
  // MOMENTO is the same in every row of an operation, since record() binds operation.at to each;
  // POSICAO then restores the plan's order.
  Statement read(support_, transaction,
                 QStringLiteral("select OPERACAO_ID, POSICAO, OPERACAO, CODIGOS, DIREITO, LOJA, ESTADO, MENSAGEM, "
                                "USUARIO, MOMENTO, VALORES from PENDENCIAS_FILIAIS order by MOMENTO, OPERACAO_ID, POSICAO"));
  read.query.Open();
  std::vector<PendingOperation> operations;
  std::map<QString, size_t> byId;
  auto text = [&](const char* name) { return read.query.FieldByName(QLatin1String(name)).AsString(); };
  for (read.query.First(); !read.query.Eof(); read.query.Next()) {
    const QString id = text("OPERACAO_ID");
    // The map holds the index of each id in operations, and emplace keeps the first one: rows A,
    // A, B give 0, 0 and 1. An index stays right when push_back moves the vector's elements, which
    // a pointer would not.
    auto [at, fresh] = byId.emplace(id, operations.size());
    if (fresh) {
      PendingOperation operation;
      operation.id = id;
      operation.user = text("USUARIO");
      operation.at = read.query.FieldByName(QStringLiteral("MOMENTO")).AsDateTime();
      operation.plan.operation = text("OPERACAO");
      operation.plan.codes = text("CODIGOS");
      operation.plan.right = text("DIREITO");
      operations.push_back(operation);
    }
    PendingOperation& operation = operations[at->second];
    operation.plan.databases.push_back(valuesFromStore(text("VALORES")));
    // An unknown code counts as not tried. Plan and outcomes grow by one each per row, so their
    // positions match.
    operation.outcomes.push_back(
        {text("LOJA"), stateFromCode(text("ESTADO")).value_or(WriteState::Pending), text("MENSAGEM")});
  }
  transaction.setActive(false);
  return operations;
}

int PendingWrites::count() {
  TKestIBTransaction transaction(&support_);
  Statement read(support_, transaction,
                 QStringLiteral("select count(distinct OPERACAO_ID) from PENDENCIAS_FILIAIS"));
  read.query.Open();
  // An operation with three rows counts once.
  const int n = read.query.IsEmpty() ? 0 : read.query.fieldAt(0).AsInteger();
  transaction.setActive(false);
  return n;
}

}  // namespace mercalis

#include "data/branchwrite/BranchWriter.h"

#include <map>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/branchwrite/ValueCheck.h"
#include "data/firebird/FbApi.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {
namespace {

QVariantList positionalValues(const PlannedStatement& s, const QStringList& names) {
  QVariantList values;
  values.reserve(names.size());
  for (const QString& name : names) {
    const TParam* p = const_cast<TParams&>(s.params).FindParam(name);
    values << (!p || p->IsNull() ? QVariant() : p->Value());
  }
  return values;
}

QString noRows(const PlannedStatement& s) {
  return s.noRowsMessage.isEmpty() ? QStringLiteral("Nenhum registro foi alterado.") : s.noRowsMessage;
}

// One database through a connection of its own with the change's login.
struct Target {
  Target(const QString& connection, const QStringList& login) {
    database.LoginPrompt = false;
    database.Params() = login;
    database.setDatabaseName(connection);
  }
  TKestIBDatabase database{QStringLiteral("ibFiliais")};
};

// Direct mode: the statements in one transaction, each text prepared once.
class DirectRun {
 public:
  explicit DirectRun(fb::AttachmentHandle& attachment) : attachment_(attachment) {}

  bool holdsChange(const PlannedStatement& readBack) {
    fb::TransactionHandle transaction(attachment_);
    fb::StatementHandle statement(attachment_, transaction, toPositionalSql(readBack.sql).text);
    DataSet rows(QStringLiteral("readBack"));
    statement.fetchAll(positionalValues(readBack, toPositionalSql(readBack.sql).names), rows);
    transaction.commit();
    return !rows.IsEmpty();
  }

  // Raises the engine's message; a commit whose answer was lost is reported apart.
  WriteState run(const std::vector<PlannedStatement>& statements, QString& message) {
    fb::TransactionHandle transaction(attachment_);
    struct Prepared {
      std::unique_ptr<fb::StatementHandle> handle;
      QStringList names;
    };
    std::map<QString, Prepared> prepared;
    for (const PlannedStatement& s : statements) {
      Prepared& p = prepared[s.sql];
      if (!p.handle) {
        const PositionalSql positional = toPositionalSql(s.sql);
        p.handle = std::make_unique<fb::StatementHandle>(attachment_, transaction, positional.text);
        p.names = positional.names;
      }
      if (p.handle->execute(positionalValues(s, p.names)) == 0 && s.mustChangeRows) throw Error(noRows(s));
    }
    prepared.clear();
    try {
      transaction.commit();
    } catch (const std::exception& e) {
      message = messageOf(e);
      return attachment_.lost() ? WriteState::Unconfirmed : WriteState::Rejected;
    }
    return WriteState::Written;
  }

 private:
  fb::AttachmentHandle& attachment_;
};

// Web mode: the web server runs every statement on its own; a refusal raises.
void copyStatement(TKestIBQuery& query, const PlannedStatement& s) {
  query.Close();
  query.SQL().setText(s.sql);
  for (const TParam& p : s.params.items()) query.ParamByName(p.Name()).setValue(p.DataType(), p.Value());
}

}  // namespace

BranchWriter::BranchWriter(QStringList loginParams, Progress progress)
    : login_(std::move(loginParams)), progress_(std::move(progress)) {}

QString BranchWriter::check(const WritePlan& plan) const {
  // The same text is described once: every database has the same columns.
  std::map<QString, std::vector<fb::ParameterShape>> shapes;
  std::unique_ptr<Target> describer;
  for (const DatabasePlan& database : plan.databases) {
    if (!describer) {
      try {
        describer = std::make_unique<Target>(database.connection, login_);
        describer->database.Open();
        if (describer->database.webMode()) describer.reset();  // the web server describes nothing
      } catch (const std::exception&) {
        describer.reset();  // the next database may answer
      }
    }
    for (const auto* list : {&database.statements, &database.rewrite}) {
      for (const PlannedStatement& s : *list) {
        const PositionalSql positional = toPositionalSql(s.sql);
        auto found = shapes.find(s.sql);
        if (found == shapes.end() && describer) {
          fb::AttachmentHandle& attachment = describer->database.attachment();
          fb::TransactionHandle transaction(attachment);
          fb::StatementHandle statement(attachment, transaction, positional.text);
          found = shapes.emplace(s.sql, statement.parameterShapes()).first;
        }
        for (qsizetype i = 0; i < positional.names.size(); ++i) {
          const TParam* p = const_cast<TParams&>(s.params).FindParam(positional.names[i]);
          if (!p) continue;
          const fb::ParameterShape shape =
              found != shapes.end() && size_t(i) < found->second.size() ? found->second[size_t(i)] : fb::ParameterShape{};
          const QString problem = valueProblem(shape, *p);
          if (!problem.isEmpty()) return database.target + QStringLiteral(": ") + problem;
        }
      }
    }
  }
  return {};
}

std::vector<DatabaseOutcome> BranchWriter::write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier,
                                                 bool rewriteWritten) const {
  std::vector<DatabaseOutcome> outcomes;
  for (size_t i = 0; i < plan.databases.size(); ++i) {
    const WriteState before = i < earlier.size() ? earlier[i].state : WriteState::Pending;
    if (before == WriteState::Written && !rewriteWritten) {
      outcomes.push_back(earlier[i]);
      continue;
    }
    outcomes.push_back(writeOne(plan.databases[i], before));
  }
  return outcomes;
}

DatabaseOutcome BranchWriter::writeOne(const DatabasePlan& plan, WriteState earlier) const {
  DatabaseOutcome outcome{plan.target, WriteState::NotReached, {}};
  if (progress_) progress_(plan.target);
  Target target(plan.connection, login_);
  try {
    target.database.Open();
    if (!target.database.Connected()) throw Error(QStringLiteral("O servidor web não aceitou a conexão."));
  } catch (const std::exception& e) {
    outcome.message = messageOf(e);
    return outcome;
  }
  bool holds = earlier == WriteState::Written;
  try {
    if (target.database.webMode()) {
      TKestIBTransaction transaction(&target.database);
      TKestIBQuery query(QStringLiteral("qryFiliais"));
      query.Database = &target.database;
      query.Transaction = &transaction;
      if (earlier == WriteState::Unconfirmed) {
        holds = true;
        if (plan.readBack) {
          copyStatement(query, *plan.readBack);
          query.Open();
          holds = !query.IsEmpty();
        }
      }
      for (const PlannedStatement& s : plan.statementsFor(holds)) {
        copyStatement(query, s);
        query.ExecSQL();
      }
      outcome.state = WriteState::Written;
      return outcome;
    }
    DirectRun run(target.database.attachment());
    if (earlier == WriteState::Unconfirmed) holds = !plan.readBack || run.holdsChange(*plan.readBack);
    outcome.state = run.run(plan.statementsFor(holds), outcome.message);
  } catch (const std::exception& e) {
    outcome.state = WriteState::Rejected;
    outcome.message = messageOf(e);
  }
  return outcome;
}

}  // namespace mercalis

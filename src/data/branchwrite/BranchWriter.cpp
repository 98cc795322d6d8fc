#include "data/branchwrite/BranchWriter.h"

#include <algorithm>
#include <map>
#include <memory>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/branchwrite/ValueCheck.h"
#include "data/firebird/FbApi.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {
namespace {

using Shapes = std::vector<fb::ParameterShape>;

// The parameter at a position of the statement's text. The parameters were built from that same
// text, in its order; a repeated name is set through its first occurrence.
const TParam* parameterAt(const PlannedStatement& s, const QStringList& names, qsizetype i) {
  const std::vector<TParam>& items = s.params.items();
  if (items.size() == size_t(names.size())) {
    const TParam& own = items[size_t(i)];
    if (own.DataType() != FieldType::Unknown || !own.IsNull()) return &own;
  }
  return const_cast<TParams&>(s.params).FindParam(names[i]);
}

QVariantList positionalValues(const PlannedStatement& s, const QStringList& names) {
  QVariantList values;
  values.reserve(names.size());
  for (qsizetype i = 0; i < names.size(); ++i) {
    const TParam* p = parameterAt(s, names, i);
    values << (!p || p->IsNull() ? QVariant() : p->Value());
  }
  return values;
}

QString noRows(const PlannedStatement& s) {
  return s.noRowsMessage.isEmpty() ? QStringLiteral("Nenhum registro foi alterado.") : s.noRowsMessage;
}

// The first value of the plan that its parameter cannot take; shapeOf gives what the engine
// described for a text (nothing over the web server, which describes nothing).
// The rewrite forms count only when some database may take them (it holds an earlier write).
QString firstProblem(const WritePlan& plan, bool withRewrites,
                     const std::function<const Shapes*(const QString& sql)>& shapeOf) {
  for (const DatabasePlan& database : plan.databases) {
    for (const auto* list : {&database.statements, &database.rewrite}) {
      if (list == &database.rewrite && !withRewrites) continue;
      for (const PlannedStatement& s : *list) {
        const QStringList names = toPositionalSql(s.sql).names;
        const Shapes* shapes = shapeOf(s.sql);
        for (qsizetype i = 0; i < names.size(); ++i) {
          const TParam* p = parameterAt(s, names, i);
          if (!p) continue;
          const fb::ParameterShape shape = shapes && size_t(i) < shapes->size() ? (*shapes)[size_t(i)] : fb::ParameterShape{};
          const QString problem = valueProblem(shape, *p);
          if (!problem.isEmpty()) return database.target + QStringLiteral(": ") + problem;
        }
      }
    }
  }
  return {};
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
    const PositionalSql positional = toPositionalSql(readBack.sql);
    fb::StatementHandle statement(attachment_, transaction, positional.text);
    DataSet rows(QStringLiteral("readBack"));
    statement.fetchAll(positionalValues(readBack, positional.names), rows);
    transaction.commit();
    return !rows.IsEmpty();
  }

  void begin() { transaction_ = std::make_unique<fb::TransactionHandle>(attachment_); }

  // Every text of the plan described in this transaction (the ones this database runs stay
  // prepared for it); the first value that does not fit.
  QString check(const WritePlan& plan, bool withRewrites) {
    return firstProblem(plan, withRewrites, [this](const QString& sql) { return &prepare(sql).shapes; });
  }

  // Raises the engine's message; a commit whose answer was lost is reported apart.
  WriteState run(const std::vector<PlannedStatement>& statements, QString& message) {
    for (const PlannedStatement& s : statements) {
      Prepared& p = prepare(s.sql);
      if (p.handle->execute(positionalValues(s, p.names)) == 0 && s.mustChangeRows) throw Error(noRows(s));
    }
    prepared_.clear();
    try {
      transaction_->commit();
    } catch (const std::exception& e) {
      message = messageOf(e);
      return attachment_.lost() ? WriteState::Unconfirmed : WriteState::Rejected;
    }
    return WriteState::Written;
  }

 private:
  struct Prepared {
    std::unique_ptr<fb::StatementHandle> handle;
    QStringList names;
    Shapes shapes;
  };
  Prepared& prepare(const QString& sql) {
    Prepared& p = prepared_[sql];
    if (!p.handle) {
      const PositionalSql positional = toPositionalSql(sql);
      p.handle = std::make_unique<fb::StatementHandle>(attachment_, *transaction_, positional.text);
      p.names = positional.names;
      p.shapes = p.handle->parameterShapes();
    }
    return p;
  }

  fb::AttachmentHandle& attachment_;
  std::unique_ptr<fb::TransactionHandle> transaction_;
  std::map<QString, Prepared> prepared_;  // ended before the transaction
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

std::vector<DatabaseOutcome> BranchWriter::write(const WritePlan& plan, const std::vector<DatabaseOutcome>& earlier,
                                                 bool rewriteWritten) const {
  std::vector<DatabaseOutcome> outcomes;
  bool checked = false;
  const bool withRewrites = std::any_of(earlier.begin(), earlier.end(), [](const DatabaseOutcome& o) {
    return o.state == WriteState::Written || o.state == WriteState::Unconfirmed;
  });
  for (size_t i = 0; i < plan.databases.size(); ++i) {
    const WriteState before = i < earlier.size() ? earlier[i].state : WriteState::Pending;
    if (before == WriteState::Written && !rewriteWritten) {
      outcomes.push_back(earlier[i]);
      continue;
    }
    outcomes.push_back(writeOne(plan, i, before, withRewrites, checked));
  }
  return outcomes;
}

DatabaseOutcome BranchWriter::writeOne(const WritePlan& whole, size_t index, WriteState earlier, bool withRewrites,
                                       bool& checked) const {
  const DatabasePlan& plan = whole.databases[index];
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
      if (!checked) {
        const QString problem = firstProblem(whole, withRewrites, [](const QString&) { return nullptr; });
        if (!problem.isEmpty()) throw Refused(problem);
        checked = true;
      }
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
    run.begin();
    if (!checked) {
      const QString problem = run.check(whole, withRewrites);
      if (!problem.isEmpty()) throw Refused(problem);
      checked = true;
    }
    outcome.state = run.run(plan.statementsFor(holds), outcome.message);
  } catch (const Refused&) {
    throw;
  } catch (const std::exception& e) {
    outcome.state = WriteState::Rejected;
    outcome.message = messageOf(e);
  }
  return outcome;
}

}  // namespace mercalis

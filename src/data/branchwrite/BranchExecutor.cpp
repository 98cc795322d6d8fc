#include "data/branchwrite/BranchExecutor.h"

#include "data/TKestIBDatabase.h"
#include "data/branchwrite/DirectExecutor.h"
#include "data/branchwrite/FirstConnects.h"
#include "data/branchwrite/ValueCheck.h"
#include "data/branchwrite/WebExecutor.h"

namespace mercalis {

QString operationMarkSql() { return QStringLiteral("insert into OPERACOES_APLICADAS (OPERACAO_ID) values (:xOperacao)"); }

bool heldAlready(const QString& engineMessage) { return engineMessage.contains(QLatin1String("PK_OPERACOES_APLICADAS")); }

QString noProductMessage() { return QStringLiteral("A loja não tem o produto."); }

QString changedSinceMessage() {
  return QStringLiteral("O valor foi alterado depois por outra pessoa; a loja ficou com o valor dela.");
}

QString firstValueProblem(const WritePlan& plan, bool replaying, const ShapesOf& shapeOf) {
  for (const DatabasePlan& database : plan.databases) {
    for (const PlannedStatement& s : database.statementsFor(replaying)) {
      const QStringList names = toPositionalSql(s.sql).names;
      const std::vector<fb::ParameterShape>* shapes = shapeOf(s.sql);
      for (qsizetype i = 0; i < names.size(); ++i) {
        const TParam* p = const_cast<TParams&>(s.params).FindParam(names[i]);
        if (!p) continue;
        const fb::ParameterShape shape = shapes && size_t(i) < shapes->size() ? (*shapes)[size_t(i)] : fb::ParameterShape{};
        const QString problem = valueProblem(shape, *p);
        if (!problem.isEmpty()) return database.target + QStringLiteral(": ") + problem;
      }
    }
  }
  return {};
}

namespace {

std::unique_ptr<TKestIBDatabase> connect(const QString& connection, const QStringList& login, FirstConnects* first) {
  auto database = std::make_unique<TKestIBDatabase>(QStringLiteral("ibFiliais"));
  database->LoginPrompt = false;
  database->Params() = login;
  database->setDatabaseName(connection);
  const auto attach = [&] {
    database->Open();
    if (!database->Connected()) throw Error(QStringLiteral("O servidor web não aceitou a conexão."));
  };
  try {
    if (first)
      first->connect(connection, attach);
    else
      attach();
  } catch (const std::exception& e) {
    throw NotConnected(messageOf(e));
  }
  return database;
}

}  // namespace

std::unique_ptr<BranchExecutor> openBranch(const QString& connection, const QStringList& login, int lockTimeoutSeconds,
                                           KeptAttachments* kept, FirstConnects* first) {
  const QString key = KeptAttachments::keyOf(connection, login);
  std::unique_ptr<DirectSession> session = kept ? kept->take(key) : nullptr;
  if (!session) {
    std::unique_ptr<TKestIBDatabase> database = connect(connection, login, first);
    if (database->webMode()) return std::make_unique<WebExecutor>(std::move(database));
    session = std::make_unique<DirectSession>(std::move(database));
  }
  const auto fresh = [connection, login, first] { return std::make_unique<DirectSession>(connect(connection, login, first)); };
  return std::make_unique<DirectExecutor>(std::move(session), lockTimeoutSeconds, fresh,
                                          fb::throughServer(connection) ? kept : nullptr, key);
}

}  // namespace mercalis

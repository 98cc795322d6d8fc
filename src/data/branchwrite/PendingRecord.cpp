#include "data/branchwrite/PendingRecord.h"

#include <functional>
#include <map>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis {
namespace {

constexpr int kMessageLength = 1000;

struct Statement {
  Statement(TKestIBDatabase& database, TKestIBTransaction& transaction, const QString& sql) {
    query.Database = &database;
    query.Transaction = &transaction;
    query.SQL().setText(sql);
  }
  TKestIBQuery query{QStringLiteral("qryPendencias")};
  TParam& param(const char* name) { return query.ParamByName(QLatin1String(name)); }
  QString text(const char* name) { return query.FieldByName(QLatin1String(name)).AsString().trimmed(); }
};

// A transaction of the support database: the one begun ahead, or one started now.
class Started {
 public:
  Started(TKestIBDatabase& support, TKestIBTransaction* begun) : transaction_(begun ? *begun : own_) {
    if (!begun) {
      own_.setDefaultDatabase(&support);
      own_.StartTransaction();
    }
  }
  operator TKestIBTransaction&() { return transaction_; }

 private:
  TKestIBTransaction own_;
  TKestIBTransaction& transaction_;
};

// One procedure call in a committed transaction of its own.
void call(TKestIBDatabase& support, const QString& sql, const std::function<void(Statement&)>& bind,
          TKestIBTransaction* begun = nullptr) {
  Started started(support, begun);
  TKestIBTransaction& transaction = started;
  Statement statement(support, transaction, sql);
  bind(statement);
  statement.query.ExecSQL();
  transaction.Commit();
}

void withId(const QString& sql, TKestIBDatabase& support, const QString& id) {
  call(support, sql, [&](Statement& s) { s.param("xId").setAsString(id); });
}

}  // namespace

void connectSupportAs(TKestIBDatabase& database, const QStringList& loginParams) {
  database.Close();
  database.LoginPrompt = false;
  database.setDatabaseName(supportConnectionString(ZelSettings::read()));
  database.Params() = loginParams;
  database.Open();
}

PendingRecord::PendingRecord(TKestIBDatabase& support) : support_(support) {}

namespace {

void bindOpening(Statement& s, const ChangeIntent& intent, const QByteArray& values) {
  s.param("xId").setAsString(intent.id);
  s.param("xOperacao").setAsString(kindCode(intent.kind));
  s.param("xChave").setAsString(intent.key.left(200));
  s.param("xCodigos").setAsString(intent.codes.left(200));
  s.param("xValores").setAsMemo(QString::fromUtf8(values));
  s.param("xLojas").setAsString(intent.targets.join(u'|'));
}

const QString kOpening = QStringLiteral("execute procedure ZEL_PENDENCIA_ABRE(:xId, :xOperacao, :xChave, :xCodigos, :xValores, :xLojas)");
const QString kOpenCount = QStringLiteral("select count(*) from PENDENCIAS_FILIAIS where SITUACAO = 'ABERTA'");
const QString kBranchState = QStringLiteral("execute procedure ZEL_PENDENCIA_LOJA(:xId, :xPosicao, :xEstado, :xMensagem)");

void bindState(Statement& s, const QString& id, size_t index, const DatabaseOutcome& outcome) {
  s.param("xId").setAsString(id);
  s.param("xPosicao").setAsInteger(int32_t(index));
  s.param("xEstado").setAsString(stateCode(outcome.state));
  s.param("xMensagem").setAsString(outcome.message.left(kMessageLength));
}

}  // namespace

void PendingRecord::open(const ChangeIntent& intent, TKestIBTransaction* begun) {
  const QByteArray values = storedValues(intent);
  call(support_, kOpening, [&](Statement& s) { bindOpening(s, intent, values); }, begun);
}

void PendingRecord::recordMade(const ChangeIntent& intent, const DatabaseOutcome& outcome) {
  const QByteArray values = storedValues(intent);
  TKestIBTransaction transaction(&support_);
  transaction.StartTransaction();
  Statement opening(support_, transaction, kOpening);
  bindOpening(opening, intent, values);
  opening.query.ExecSQL();
  Statement state(support_, transaction, kBranchState);
  bindState(state, intent.id, 0, outcome);
  state.query.ExecSQL();
  transaction.Commit();
}

std::optional<int> PendingRecord::update(const QString& id, const std::vector<std::pair<size_t, DatabaseOutcome>>& outcomes,
                                         TKestIBTransaction* begun) {
  if (outcomes.empty()) return std::nullopt;
  // Every state in one statement, one round trip however many branches there are; the values
  // written in as literals, so nothing in it is read as a parameter.
  QStringList calls;
  for (const auto& [index, outcome] : outcomes) {
    TParam message(QStringLiteral("xMensagem"));
    message.setAsString(outcome.message.simplified().left(kMessageLength));
    calls << QStringLiteral("execute procedure ZEL_PENDENCIA_LOJA(%1, %2, %3, %4);")
                 .arg(QuotedSqlString(id))
                 .arg(index)
                 .arg(QuotedSqlString(stateCode(outcome.state)), SqlLiteral(message));
  }
  Started started(support_, begun);
  TKestIBTransaction& transaction = started;
  const bool counted = !support_.webMode();
  Statement block(support_, transaction,
                  (counted ? QStringLiteral("execute block returns (ABERTAS integer) as begin\n")
                           : QStringLiteral("execute block as begin\n")) +
                      calls.join(u'\n') +
                      (counted ? QStringLiteral("\n%1 into ABERTAS;\nsuspend;\nend").arg(kOpenCount) : QStringLiteral("\nend")));
  if (!counted) {
    block.query.ExecSQL();
    transaction.Commit();
    return std::nullopt;
  }
  block.query.Open();  // commits, every row being in
  const int open = block.query.IsEmpty() ? 0 : block.query.fieldAt(0).AsInteger();
  if (transaction.Active()) transaction.Commit();
  return open;
}

void PendingRecord::claim(const QString& id) {
  withId(QStringLiteral("execute procedure ZEL_PENDENCIA_ASSUME(:xId)"), support_, id);
}

void PendingRecord::release(const QString& id) {
  withId(QStringLiteral("execute procedure ZEL_PENDENCIA_LIBERA(:xId)"), support_, id);
}

void PendingRecord::close(const QString& id) {
  withId(QStringLiteral("execute procedure ZEL_PENDENCIA_ENCERRA(:xId)"), support_, id);
}

namespace {

// The records a condition selects, with their branches.
std::vector<PendingOperation> readOperations(TKestIBDatabase& support, const QString& condition,
                                             const std::function<void(TParams&)>& bind) {
  TKestIBTransaction transaction(&support);
  // The values only when they are within bounds: a record inflated by another account costs no memory.
  Statement read(support, transaction,
                 QStringLiteral("select p.OPERACAO_ID, p.OPERACAO, p.CHAVE, p.CODIGOS, p.USUARIO, p.MOMENTO, p.SITUACAO, "
                                "p.COMPLETANDO_POR, p.COMPLETANDO_DESDE, octet_length(p.VALORES) as TAMANHO, "
                                "case when octet_length(p.VALORES) <= %1 then cast(p.VALORES as varchar(32000)) end as VALORES_CURTOS, "
                                "case when octet_length(p.VALORES) > 32000 and octet_length(p.VALORES) <= %1 then p.VALORES end as VALORES_LONGOS, "
                                "l.POSICAO, l.LOJA, l.ESTADO, l.MENSAGEM from PENDENCIAS_FILIAIS p "
                                "join PENDENCIAS_FILIAIS_LOJAS l on l.OPERACAO_ID = p.OPERACAO_ID "
                                "where %2 order by p.MOMENTO, p.OPERACAO_ID, l.POSICAO")
                     .arg(kMaxValueBytes)
                     .arg(condition));
  bind(read.query.Params());
  read.query.Open();
  std::vector<PendingOperation> operations;
  std::map<QString, size_t> byId;
  for (read.query.First(); !read.query.Eof(); read.query.Next()) {
    const QString id = read.text("OPERACAO_ID");
    auto [at, fresh] = byId.emplace(id, operations.size());
    if (fresh) {
      PendingOperation o;
      o.intent.id = id;
      o.kindCode = read.text("OPERACAO");
      o.intent.key = read.text("CHAVE");
      o.intent.codes = read.text("CODIGOS");
      o.intent.user = read.text("USUARIO");
      o.intent.at = read.query.FieldByName(QStringLiteral("MOMENTO")).AsDateTime();
      o.situation = read.text("SITUACAO");
      o.completingBy = read.text("COMPLETANDO_POR");
      o.completingSince = read.query.FieldByName(QStringLiteral("COMPLETANDO_DESDE")).AsDateTime();
      try {
        const std::optional<ChangeKind> kind = kindFromCode(o.kindCode);
        if (!kind) throw Error(QStringLiteral("Operação desconhecida: ") + o.kindCode.left(40));
        o.intent.kind = *kind;
        if (read.query.FieldByName(QStringLiteral("TAMANHO")).AsLargeInt() > kMaxValueBytes)
          throw Error(QStringLiteral("O registro passa do tamanho permitido."));
        QString values = read.text("VALORES_CURTOS");
        if (values.isEmpty()) values = read.query.FieldByName(QStringLiteral("VALORES_LONGOS")).AsString();
        o.intent.values = valuesFromStore(values.toUtf8());
      } catch (const std::exception& e) {
        o.unreadable = messageOf(e);
      }
      operations.push_back(o);
    }
    PendingOperation& o = operations[at->second];
    const QString loja = read.text("LOJA");
    o.intent.targets << loja;
    o.outcomes.push_back({loja, stateFromCode(read.text("ESTADO")).value_or(WriteState::Pending), read.text("MENSAGEM")});
  }
  transaction.setActive(false);
  return operations;
}

}  // namespace

std::vector<PendingOperation> PendingRecord::openOperations() {
  return readOperations(support_, QStringLiteral("p.SITUACAO = 'ABERTA'"), [](TParams&) {});
}

std::vector<PendingOperation> PendingRecord::operationsOf(qint64 code) {
  // The codes are stored as "1000123, 5000123": one of them whole.
  return readOperations(support_,
                        QStringLiteral("(', ' || p.CODIGOS || ',') containing (', ' || cast(:xCodigo as varchar(20)) || ',')"),
                        [code](TParams& params) { params.FindParam(QStringLiteral("xCodigo"))->setAsLargeInt(code); });
}

int PendingRecord::openCount() {
  TKestIBTransaction transaction(&support_);
  Statement read(support_, transaction, kOpenCount);
  read.query.Open();
  const int n = read.query.IsEmpty() ? 0 : read.query.fieldAt(0).AsInteger();
  transaction.setActive(false);
  return n;
}

}  // namespace mercalis

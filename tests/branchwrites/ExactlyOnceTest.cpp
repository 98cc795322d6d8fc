// A change to several databases as the clerks of a chain meet it: the program stopping half-way,
// a second clerk changing the same product, two Completar at once, another product holding the
// code, and records written by other accounts. Each database ends holding the change exactly
// once, never over a newer value, and nothing runs that the module did not build.
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include "data/TKestIBDatabase.h"
#include "platform/Error.h"
#include "data/branchwrite/PendingRecord.h"
#include "fixtures/TestDatabaseSet.h"
#include "screens/CompleteFromRecord.h"
#include "platform/dialogs/Dialogs.h"
#include "plugin/Branch.h"
#include "screens/main/QuickEdit.h"
#include "screens/pending/ChangePlans.h"
#include "screens/registration/NewProductPlan.h"
#include "util/BranchChange.h"
#include "util/BranchConnections.h"

namespace mercalis::test {
namespace {

constexpr qint64 kReference = 50001;

// The program stopping in the middle of a change: nothing after the point runs.
struct ProgramStopped {};

QStringList loginOf(const QString& user) { return {QStringLiteral("user_name=") + user, QStringLiteral("password=x")}; }

class ExactlyOnce : public ::testing::Test {
 protected:
  void SetUp() override { set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 20}); }

  QStringList everyBranch() const {
    QStringList names;
    for (const Branch& b : allBranches()) names << b.Name;
    return names;
  }
  QString name(qint64 reference, BranchId branch) const {
    return set_->queryValue(set_->branch(branch), QStringLiteral("select nome from produtos where codigo = %1").arg(reference))
        .toString();
  }
  int marks(const QString& id, BranchId branch) const {
    return set_->queryValue(set_->branch(branch),
                            QStringLiteral("select count(*) from operacoes_aplicadas where operacao_id = '%1'").arg(id))
        .toInt();
  }
  WritePlan quickEdit(const QString& text, const std::optional<QString>& old) const {
    return quickEditPlan(quickEditIntent({QStringLiteral("NOME"), kReference, old, text}, everyBranch()), BranchConnections());
  }
  std::vector<PendingOperation> open(const QString& user = QStringLiteral("SYSDBA")) {
    TKestIBDatabase support;
    connectSupportAs(support, loginOf(user));
    return PendingRecord(support).openOperations();
  }
  std::vector<DatabaseOutcome> complete(const PendingOperation& operation, const QString& user = QStringLiteral("SYSDBA")) {
    return completeRecord(operation, loginOf(user));
  }
  void execute(BranchId branch, const QString& sql) { set_->attach(set_->branch(branch))->executeImmediate(sql); }
  // A quick edit of the name by the user while TERMIOLA's file is away: it stays pending there.
  void leavePendingAtTermiola(BranchChange& clerk, const QString& text) {
    const QString file = set_->branch(BranchId::Termiola);
    const std::optional<QString> old = name(kReference, BranchId::Dorval);
    ASSERT_TRUE(QFile::rename(file, file + ".away"));
    EXPECT_FALSE(clerk.run(quickEdit(text, old), {}));
    ASSERT_TRUE(QFile::rename(file + ".away", file));
  }

  std::unique_ptr<TestDatabaseSet> set_;
  std::vector<Dialogs::Request> boxes_;
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{};
  }};
};

TEST_F(ExactlyOnce, AProgramStoppedAfterAnyBranchLeavesARecordThatCompletesEachBranchOnce) {
  const size_t n = allBranches().size();
  for (size_t k = 1; k < n; ++k) {
    const QString text = QStringLiteral("PARADA %1").arg(k);
    const std::optional<QString> old = name(kReference, BranchId::Dorval);
    {
      QWidget screen;
      // The progress line names the head office, then the branches still being written, and is
      // cleared at the end: the program stops once k databases (or more, ending together) have
      // ended, before anything is noted of them.
      bool first = true;
      BranchChange change(screen, loginOf(QStringLiteral("SYSDBA")), [&](const QString& where) {
        const size_t ended = where.isEmpty() ? n : first ? 0 : n - size_t(where.split(QStringLiteral(", ")).size());
        first = false;
        if (ended >= k) throw ProgramStopped{};
      });
      EXPECT_THROW(change.run(quickEdit(text, old), {}), ProgramStopped) << k;
    }
    // The next login sees it, each branch still "a gravar" as the record was left.
    const std::vector<PendingOperation> pending = open();
    ASSERT_EQ(pending.size(), 1u) << k;
    EXPECT_EQ(pending.front().intent.user, "SYSDBA");
    for (const DatabaseOutcome& o : pending.front().outcomes) EXPECT_EQ(o.state, WriteState::Pending) << k;
    const std::vector<DatabaseOutcome> outcomes = complete(pending.front());
    EXPECT_TRUE(allSettled(outcomes)) << k;
    for (const Branch& b : allBranches()) {
      EXPECT_EQ(name(kReference, b.id), text) << k << " " << b.Name.toStdString();
      EXPECT_EQ(marks(pending.front().intent.id, b.id), 1) << k << " " << b.Name.toStdString();
    }
    EXPECT_TRUE(open().empty()) << k;
  }
}

TEST_F(ExactlyOnce, AChangeThatCannotBeRecordedWritesNothingAnywhereAndSaysWhy) {
  const std::optional<QString> old = name(kReference, BranchId::Dorval);
  const WritePlan plan = quickEdit(QStringLiteral("SEM REGISTRO"), old);
  const QString support = set_->support();
  ASSERT_TRUE(QFile::rename(support, support + ".away"));
  QWidget screen;
  BranchChange change(screen, loginOf(QStringLiteral("SYSDBA")));
  EXPECT_FALSE(change.run(plan, {}));
  ASSERT_TRUE(QFile::rename(support + ".away", support));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].text.startsWith(QString::fromUtf8("A alteração não pôde ser registrada no banco de suporte, e nada foi "
                                                          "gravado em nenhuma loja")))
      << boxes_[0].text.toStdString();
  for (const Branch& b : allBranches()) EXPECT_EQ(name(kReference, b.id), old.value_or(QString())) << b.Name.toStdString();
  EXPECT_FALSE(change.unfinished()) << "nothing to take up: the next save is a change of its own";
}

TEST_F(ExactlyOnce, ACompletionNeverWritesOverAValueChangedSince) {
  QWidget screen;
  BranchChange clerkA(screen, loginOf(QStringLiteral("SYSDBA")));
  leavePendingAtTermiola(clerkA, QStringLiteral("NOME DE A"));
  // Someone renames the product at TERMIOLA with another program.
  execute(BranchId::Termiola, QStringLiteral("update produtos set nome = 'NOME DE FORA' where codigo_referencia = %1").arg(kReference));
  const std::vector<PendingOperation> pending = open();
  ASSERT_EQ(pending.size(), 1u);
  const std::vector<DatabaseOutcome> outcomes = complete(pending.front());
  EXPECT_EQ(name(kReference, BranchId::Termiola), "NOME DE FORA");
  const auto termiola = std::find_if(outcomes.begin(), outcomes.end(), [](const DatabaseOutcome& o) { return o.target == "TERMIOLA"; });
  ASSERT_NE(termiola, outcomes.end());
  EXPECT_EQ(termiola->state, WriteState::ChangedSince);
  ASSERT_EQ(open().size(), 1u);  // shown, left for Comparar Filiais
  EXPECT_EQ(open().front().outcomes[size_t(termiola - outcomes.begin())].state, WriteState::ChangedSince);
}

TEST_F(ExactlyOnce, ANewerChangeOfTheSameFieldSupersedesTheOlderRecord) {
  QWidget screen;
  BranchChange clerkA(screen, loginOf(QStringLiteral("SYSDBA")));
  leavePendingAtTermiola(clerkA, QStringLiteral("NOME DE A"));
  BranchChange clerkB(screen, loginOf(QStringLiteral("SYSDBA")));
  EXPECT_TRUE(clerkB.run(quickEdit(QStringLiteral("NOME DE B"), QStringLiteral("NOME DE A")), {}));
  EXPECT_TRUE(open().empty());  // A's older name is never written back anywhere
  for (const Branch& b : allBranches()) EXPECT_EQ(name(kReference, b.id), "NOME DE B") << b.Name.toStdString();
}

TEST_F(ExactlyOnce, OneCompletarAtATime) {
  QWidget screen;
  BranchChange clerk(screen, loginOf(QStringLiteral("GERENTE")));
  leavePendingAtTermiola(clerk, QStringLiteral("DUAS VEZES"));
  const PendingOperation operation = open().front();
  TKestIBDatabase first, second;
  connectSupportAs(first, loginOf(QStringLiteral("GERENTE")));
  connectSupportAs(second, loginOf(QStringLiteral("SYSDBA")));
  PendingRecord(first).claim(operation.intent.id);
  try {
    PendingRecord(second).claim(operation.intent.id);
    ADD_FAILURE() << "a second Completar took the record";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("sendo completada por GERENTE"))) << e.message().toStdString();
  }
  PendingRecord(first).release(operation.intent.id);
  EXPECT_TRUE(allSettled(complete(operation)));
}

TEST_F(ExactlyOnce, AnotherProductHoldingTheCodeIsNeverWrittenOver) {
  NewProductValues v;
  v.codes = {1400001, 5400001, 6400001, 7400001, 8400001, 9400001};
  v.nome = QStringLiteral("PRODUTO NOVO");
  v.fabricante = QStringLiteral("VOLSPAR");
  v.unidade = QStringLiteral("UN");
  v.today = QDate::currentDate();
  execute(BranchId::Termiola, QStringLiteral("insert into produtos (codigo, nome, estoque_atual) values (1400001, 'DE OUTRO', 7)"));
  QWidget screen;
  BranchChange change(screen, loginOf(QStringLiteral("SYSDBA")));
  EXPECT_FALSE(change.run(newProductPlan(newProductIntent(v), BranchConnections()), {}));
  EXPECT_FALSE(allSettled(complete(open().front())));
  EXPECT_EQ(name(1400001, BranchId::Termiola), "DE OUTRO");
  EXPECT_EQ(set_->queryValue(set_->branch(BranchId::Termiola), QStringLiteral("select estoque_atual from produtos where codigo = 1400001"))
                .toInt(),
            7);
  EXPECT_EQ(name(1400001, BranchId::Lumares), "PRODUTO NOVO");
}

TEST_F(ExactlyOnce, ABranchWithoutTheProductHasNothingToChange) {
  execute(BranchId::Funta, QStringLiteral("delete from produtos where codigo_referencia = %1").arg(kReference));
  QWidget screen;
  BranchChange change(screen, loginOf(QStringLiteral("SYSDBA")));
  EXPECT_TRUE(change.run(quickEdit(QStringLiteral("SEM FUNTA"), name(kReference, BranchId::Dorval)), {}));
  ASSERT_FALSE(boxes_.empty());
  EXPECT_TRUE(boxes_.back().text.contains(QString::fromUtf8("Não têm o produto (nada a alterar): FUNTÁ"))) << boxes_.back().text.toStdString();
  EXPECT_TRUE(open().empty());
}

TEST_F(ExactlyOnce, ARowATillHoldsEndsAsInUseAfterABoundedWaitAndStaysPending) {
  auto till = set_->attach(set_->branch(BranchId::Termiola));
  fb::TransactionHandle sale(*till);
  fb::StatementHandle(*till, sale, QStringLiteral("update produtos set estoque_atual = estoque_atual - 1 where codigo = %1")
                                       .arg(kReference))
      .execute();
  QWidget screen;
  BranchChange change(screen, loginOf(QStringLiteral("SYSDBA")));
  EXPECT_FALSE(change.run(quickEdit(QStringLiteral("COM A VENDA ABERTA"), name(kReference, BranchId::Dorval)), {}));
  ASSERT_FALSE(boxes_.empty());
  EXPECT_TRUE(boxes_.back().text.contains(QStringLiteral("Produto em uso na loja TERMIOLA"))) << boxes_.back().text.toStdString();
  sale.commit();
  const std::vector<PendingOperation> pending = open();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(allSettled(complete(pending.front())));
  EXPECT_EQ(name(kReference, BranchId::Termiola), "COM A VENDA ABERTA");
}

TEST_F(ExactlyOnce, RecordsAreWrittenThroughTheProceduresAlone) {
  auto intruder = fb::AttachmentHandle::attach(set_->support(), QStringLiteral("INTRUSO"), QStringLiteral("x"));
  for (const char* sql :
       {"insert into PENDENCIAS_FILIAIS (OPERACAO_ID, OPERACAO, CHAVE, VALORES, USUARIO, MOMENTO, SITUACAO) values "
        "('00000000-0000-0000-0000-000000000000', 'ALTERACAO_RAPIDA', 'X', '{}', 'GERENTE', current_timestamp, 'ABERTA')",
        "delete from PENDENCIAS_FILIAIS", "update PENDENCIAS_FILIAIS_LOJAS set ESTADO = 'GRAVADO'"})
    EXPECT_THROW(intruder->executeImmediate(QString::fromLatin1(sql)), Error) << sql;
  // Another user's record is neither closed nor advanced by him.
  QWidget screen;
  BranchChange clerk(screen, loginOf(QStringLiteral("GERENTE")));
  leavePendingAtTermiola(clerk, QStringLiteral("DO GERENTE"));
  const QString id = open().front().intent.id;
  for (const QString& sql : {QStringLiteral("execute procedure ZEL_PENDENCIA_LOJA('%1', 3, 'GRAVADO', '')").arg(id),
                             QStringLiteral("execute procedure ZEL_PENDENCIA_ENCERRA('%1')").arg(id),
                             QStringLiteral("execute procedure ZEL_PENDENCIA_ASSUME('%1')").arg(id)})
    EXPECT_THROW(intruder->executeImmediate(sql), Error) << sql.toStdString();
  EXPECT_EQ(open().size(), 1u);
}

TEST_F(ExactlyOnce, AnOversizedOrUnreadableRecordIsListedAsSuchAndTheOthersStillShow) {
  auto owner = set_->attach(set_->support());
  owner->executeImmediate(QStringLiteral(
      "insert into PENDENCIAS_FILIAIS (OPERACAO_ID, OPERACAO, CHAVE, VALORES, USUARIO, MOMENTO, SITUACAO) values "
      "('11111111-1111-1111-1111-111111111111', 'ALTERACAO_RAPIDA', 'A', 'não é json', 'X', current_timestamp, 'ABERTA')"));
  owner->executeImmediate(QStringLiteral(
      "insert into PENDENCIAS_FILIAIS (OPERACAO_ID, OPERACAO, CHAVE, VALORES, USUARIO, MOMENTO, SITUACAO) values "
      "('22222222-2222-2222-2222-222222222222', 'ALTERACAO_RAPIDA', 'B', cast(lpad('', 32000, 'x') as blob sub_type text) || "
      "lpad('', 32000, 'x') || lpad('', 32000, 'x'), 'X', current_timestamp, 'ABERTA')"));
  for (const char* id : {"11111111-1111-1111-1111-111111111111", "22222222-2222-2222-2222-222222222222"})
    owner->executeImmediate(QStringLiteral("insert into PENDENCIAS_FILIAIS_LOJAS (OPERACAO_ID, POSICAO, LOJA, ESTADO) values "
                                           "('%1', 0, 'TERMIOLA', 'A_GRAVAR')").arg(QLatin1String(id)));
  QWidget screen;
  BranchChange clerk(screen, loginOf(QStringLiteral("SYSDBA")));
  leavePendingAtTermiola(clerk, QStringLiteral("LEGIVEL"));
  const std::vector<PendingOperation> listed = open();
  ASSERT_EQ(listed.size(), 3u);
  int unreadable = 0;
  for (const PendingOperation& o : listed) unreadable += o.unreadable.isEmpty() ? 0 : 1;
  EXPECT_EQ(unreadable, 2);
}

}  // namespace
}  // namespace mercalis::test

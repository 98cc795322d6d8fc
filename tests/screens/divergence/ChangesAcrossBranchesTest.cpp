// Changes made to the branches one after another, by the module (its operation named in the
// transaction), outside it with plain SQL at one branch, and by a till writing stock: what the
// product's history and the list of differences between the branches show after each, what the
// support database keeps, and the full scan that finds what no log holds.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dataset/DataSet.h"
#include "platform/settings/ZelSettings.h"
#include "screens/divergence/DivergenceCheck.h"
#include "screens/history/HistorySources.h"
#include "util/SupportFiles.h"

namespace mercalis::test {
namespace {

const QStringList kManager = {QStringLiteral("user_name=GERENTE")};
const QStringList kSeller = {QStringLiteral("user_name=VENDEDOR")};  // no Altera_Cadastro anywhere

class ChangesAcrossBranches : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 40});
    const ZelSettings settings = ZelSettings::read();
    for (const QVariantList& row : set_->queryRows(set_->support(), "select nome, db from filiais_pf where ativo = 'SIM'"))
      branches_.emplace_back(row[0].toString(), mapHostDatabaseName(row[1].toString(), settings));
    const auto families = set_->queryRows(set_->branch(BranchId::Funta),
                                          "select first 2 codigo from produtos where codigo = codigo_referencia order by codigo");
    first_ = families[0][0].toLongLong();
    second_ = families[1][0].toLongLong();
  }

  QString connectionOf(const QString& branch) const {
    for (const auto& [name, connection] : branches_)
      if (name == branch) return connection;
    return {};
  }
  // The statement as the user at the branch; with an operation the transaction names it first,
  // as the module's writes do.
  void write(const QString& branch, const QString& user, const QString& sql, const QString& operation = {}) {
    auto attachment = fb::AttachmentHandle::attach(connectionOf(branch), user, {});
    fb::TransactionHandle transaction(*attachment);
    if (!operation.isEmpty()) {
      DataSet ignored;
      fb::StatementHandle(*attachment, transaction,
                          "select rdb$set_context('USER_TRANSACTION', 'MERCALIS_OPERACAO', cast(? as varchar(38))) from rdb$database")
          .fetchAll({operation}, ignored);
    }
    fb::StatementHandle(*attachment, transaction, sql).execute();
    transaction.commit();
  }
  // "BRANCH Field: old -> new by USER [outside]" per entry of the family's history, newest first.
  QStringList history(qint64 family) const {
    const HistoryRead read = loggedProductChanges(family, branches_, kManager);
    EXPECT_TRUE(read.unread.isEmpty()) << read.unread.join("; ").toStdString();
    QStringList lines;
    for (const HistoryEntry& e : read.entries)
      lines << QStringLiteral("%1 %2: %3 -> %4 by %5%6")
                   .arg(e.branch, e.field, e.oldValue, e.newValue, e.user, e.outside ? " [fora]" : "");
    return lines;
  }
  static QStringList differences(const std::vector<DivergentFamily>& families) {
    QStringList lines;
    for (const DivergentFamily& f : families)
      lines << QStringLiteral("%1: %2 | %3").arg(f.reference).arg(divergenceFieldsText(f), divergenceBranchesText(f));
    return lines;
  }
  QStringList checked(const QStringList& login = kManager) {
    const CheckOutcome outcome = checkLoggedChanges(branches_, SupportDatabasePath(), login);
    EXPECT_TRUE(outcome.unread.isEmpty()) << outcome.unread.join("; ").toStdString();
    lastNotRecorded_ = outcome.notRecorded;
    return differences(outcome.open);
  }
  QStringList recorded() const { return differences(readDivergenceRecord(SupportDatabasePath(), kManager).open); }

  std::unique_ptr<TestDatabaseSet> set_;
  std::vector<DivergenceBranch> branches_;
  qint64 first_ = 0, second_ = 0;
  QString lastNotRecorded_;
};

TEST_F(ChangesAcrossBranches, TheHistoryAndTheDifferenceListFollowEachKindOfChange) {
  ASSERT_EQ(branches_.size(), 6u) << "VELO PONTO is inactive in the demo";
  ASSERT_EQ(checked(), QStringList()) << "the demo's branches agree";
  const QString name = QStringLiteral("update produtos set nome = 'NOME NOVO' where codigo_referencia = %1").arg(first_);
  const QString colour = QStringLiteral("update produtos set cor = 'VRD' where codigo_referencia = %1").arg(second_);
  const QString oldColour =
      set_->queryValue(connectionOf("FUNTÁ"), QStringLiteral("select cor from produtos where codigo = %1").arg(second_)).toString();

  struct Step {
    const char* what;
    std::function<void()> change;
    qint64 family;
    QStringList history;      // of the family, newest first
    QStringList differences;  // every family that differs, after a check
  };
  const Step steps[] = {
      {"the module writes the name in every branch",
       [&] {
         for (const auto& [branch, connection] : branches_) write(branch, "CADASTRO", name, "op-nome-1");
       },
       first_,
       [&] {
         QStringList lines;
         for (const auto& [branch, connection] : branches_)  // newest first: the last branch written on top
           lines.prepend(QStringLiteral("%1 Nome: PRODUTO -> NOME NOVO by CADASTRO").arg(branch));
         return lines;
       }(),
       {}},
      {"another program changes the colour at FUNTÁ", [&] { write("FUNTÁ", "OUTROPROGRAMA", colour); }, second_,
       {QStringLiteral("FUNTÁ Cor: %1 -> VRD by OUTROPROGRAMA [fora]").arg(oldColour)},
       {QStringLiteral("%1: Cor | FUNTÁ").arg(second_)}},
      {"a till writes stock at TERMIOLA",
       [&] { write("TERMIOLA", "CAIXA", QStringLiteral("update produtos set estoque_atual = 1 where codigo = %1").arg(second_)); },
       second_, {QStringLiteral("FUNTÁ Cor: %1 -> VRD by OUTROPROGRAMA [fora]").arg(oldColour)},
       {QStringLiteral("%1: Cor | FUNTÁ").arg(second_)}},
      {"the module takes the colour to every other branch (Propagar)",
       [&] {
         for (const auto& [branch, connection] : branches_)
           if (branch != QStringLiteral("FUNTÁ")) write(branch, "GERENTE", colour, "op-cor-2");
       },
       second_, {}, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    QStringList shown = history(step.family);
    if (step.family == first_)  // the old names differ per row: compare the rest
      for (QString& line : shown) line.replace(QRegularExpression(": .* -> "), ": PRODUTO -> ");
    if (QString(step.what).startsWith("the module takes")) {
      EXPECT_EQ(shown.size(), 6) << shown.join('\n').toStdString();
      EXPECT_EQ(shown.filter("[fora]").size(), 1) << "only FUNTÁ's own change was made outside";
    } else {
      EXPECT_EQ(shown, step.history);
    }
    EXPECT_EQ(checked(), step.differences);
    EXPECT_EQ(lastNotRecorded_, QString());
    EXPECT_EQ(recorded(), step.differences) << "the support database keeps what the check found";
  }
}

TEST_F(ChangesAcrossBranches, OnlyHoldersOfAlteraCadastroRecordACheckAndTheFullScanFindsWhatNoLogHolds) {
  write("FUNTÁ", "OUTROPROGRAMA", QStringLiteral("update produtos set ean = '7890000000001' where codigo = %1").arg(first_));
  EXPECT_EQ(checked(kSeller), QStringList{QStringLiteral("%1: EAN | FUNTÁ").arg(first_)}) << "he sees it";
  EXPECT_TRUE(lastNotRecorded_.contains("Altera_Cadastro")) << lastNotRecorded_.toStdString();
  EXPECT_EQ(recorded(), QStringList()) << "but the chain's list is not his to write";
  EXPECT_EQ(checked(), QStringList{QStringLiteral("%1: EAN | FUNTÁ").arg(first_)});

  // A change the log never saw (its trigger off): only the full scan finds it.
  set_->attach(connectionOf("LUMARES"))->executeImmediate("alter trigger produtos_alteracoes inactive");
  write("LUMARES", "OUTROPROGRAMA", QStringLiteral("update produtos set unidade = 'CX' where codigo = %1").arg(second_));
  EXPECT_EQ(checked(), QStringList{QStringLiteral("%1: EAN | FUNTÁ").arg(first_)});
  const CheckOutcome scan = scanEveryProduct(branches_, SupportDatabasePath(), kManager);
  EXPECT_EQ(differences(scan.open),
            QStringList({QStringLiteral("%1: EAN | FUNTÁ").arg(first_), QStringLiteral("%1: Unidade | LUMARES").arg(second_)}));
  EXPECT_EQ(recorded(), differences(scan.open));
}

TEST_F(ChangesAcrossBranches, ABranchThatCannotBeReadKeepsItsChangesForTheNextCheck) {
  write("FUNTÁ", "OUTROPROGRAMA", QStringLiteral("update produtos set tipo = 'OUTRO TIPO' where codigo = %1").arg(first_));
  ASSERT_EQ(checked(), QStringList{QStringLiteral("%1: Tipo | FUNTÁ").arg(first_)});
  std::vector<DivergenceBranch> withoutTermiola = branches_;
  for (auto& [branch, connection] : withoutTermiola)
    if (branch == QStringLiteral("TERMIOLA")) connection = set_->root() + "/nao/existe.fdb";
  write("TERMIOLA", "OUTROPROGRAMA", QStringLiteral("update produtos set cor = 'ROX' where codigo = %1").arg(second_));
  const CheckOutcome partial = checkLoggedChanges(withoutTermiola, SupportDatabasePath(), kManager);
  ASSERT_EQ(partial.unread.size(), 1);
  EXPECT_TRUE(partial.unread.first().startsWith("TERMIOLA: ")) << partial.unread.first().toStdString();
  EXPECT_EQ(differences(partial.open), QStringList{QStringLiteral("%1: Tipo | FUNTÁ").arg(first_)})
      << "nothing goes off the list while a branch is unread";
  EXPECT_EQ(checked(), QStringList({QStringLiteral("%1: Tipo | FUNTÁ").arg(first_), QStringLiteral("%1: Cor | TERMIOLA").arg(second_)}))
      << "TERMIOLA's change is read once it is back";
}

}  // namespace
}  // namespace mercalis::test

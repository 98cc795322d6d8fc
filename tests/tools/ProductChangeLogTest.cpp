// The branch databases' log of changes to a family's shared fields: what a change by the module,
// one made outside it with plain SQL and a till's update of stock leave in ALTERACOES_PRODUTOS,
// who may write it, and zel-dbinit --purge-history.
#include <gtest/gtest.h>

#include <QSet>
#include <map>
#include <tuple>

#include "DbInitProgram.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "util/SharedProductFields.h"

namespace mercalis::test {
namespace {

const QString kOperation = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

class ProductChangeLog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new TestDatabaseSet({.demo = true, .products = 40}); }
  static void TearDownTestSuite() {
    delete set_;
    set_ = nullptr;
  }
  void SetUp() override { set_->attach(funta())->executeImmediate("delete from alteracoes_produtos"); }

  static QString funta() { return set_->branch(BranchId::Funta); }
  static qint64 product() {
    return set_->queryValue(funta(), "select min(codigo) from produtos where codigo = codigo_referencia").toLongLong();
  }
  // Runs the statement as the user, in one transaction; with an operation the transaction first
  // names it as the module does.
  static void runAs(const QString& user, const QString& sql, const QString& operation = {}) {
    auto attachment = fb::AttachmentHandle::attach(funta(), user, {});
    fb::TransactionHandle transaction(*attachment);
    if (!operation.isEmpty()) {
      DataSet ignored;
      fb::StatementHandle(*attachment, transaction,
                          "select rdb$set_context('USER_TRANSACTION', 'MERCALIS_OPERACAO', cast(? as varchar(38))) "
                          "from rdb$database")
          .fetchAll({operation}, ignored);
    }
    fb::StatementHandle(*attachment, transaction, sql).execute();
    transaction.commit();
  }
  // "CAMPO: old -> new by USER [operation]" per logged row, in field order.
  static QStringList logged() {
    QStringList lines;
    for (const QVariantList& r : set_->queryRows(funta(), "select campo, valor_anterior, valor_novo, usuario, operacao_id, "
                                                          "codigo from alteracoes_produtos order by campo"))
      lines << QStringLiteral("%1: %2 -> %3 by %4%5")
                   .arg(r[0].toString().trimmed(), r[1].toString(), r[2].toString(), r[3].toString().trimmed(),
                        r[4].isValid() ? QStringLiteral(" [") + r[4].toString() + u']' : QString());
    return lines;
  }
  static TestDatabaseSet* set_;
};
TestDatabaseSet* ProductChangeLog::set_ = nullptr;

struct ChangeCase {
  const char* what;
  const char* user;
  const char* assignments;  // of "update produtos set ... where codigo = <product>"
  bool byModule;            // the transaction names the module's operation
  QStringList expected;     // with OLD for the value before
};

TEST_F(ProductChangeLog, RecordsSharedFieldChangesWithWhoAndWhichOperationAndNothingForStockOrPrices) {
  const ChangeCase cases[] = {
      {"the module's quick edit of the name", "CADASTRO", "nome = 'NOME PELO MODULO'", true,
       {"NOME: OLD -> NOME PELO MODULO by CADASTRO [" + kOperation + "]"}},
      {"a program outside the module changes colour and packing", "OUTROPROGRAMA", "cor = 'XYZ', embalagem = 77", false,
       {"COR: OLD -> XYZ by OUTROPROGRAMA", "EMBALAGEM: OLD -> 77 by OUTROPROGRAMA"}},
      {"a till writes stock", "CAIXA", "estoque_atual = estoque_atual - 1, estoque_anterior = estoque_atual", false, {}},
      {"a till writes prices and who changed it", "CAIXA", "dorval1 = 10.5, valor_balcao = 11, alterado_por = 'X'", false, {}},
      {"a value written again unchanged", "CAIXA", "nome = nome, ean = ean", false, {}},
      {"a value emptied", "OUTROPROGRAMA", "nome = null", false, {"NOME: OLD ->  by OUTROPROGRAMA"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::map<QString, QString> before;  // the shared fields as stored before the change
    for (const SharedProductField& f : sharedProductFields())
      before[QString::fromLatin1(f.name)] =
          set_->queryValue(funta(), QStringLiteral("select %1 from produtos where codigo = %2").arg(QLatin1String(f.name)).arg(product()))
              .toString();
    runAs(QString::fromLatin1(c.user),
          QStringLiteral("update produtos set %1 where codigo = %2").arg(QLatin1String(c.assignments)).arg(product()),
          c.byModule ? kOperation : QString());
    QStringList expected;
    for (QString line : c.expected) expected << line.replace(QStringLiteral("OLD"), before[line.section(u':', 0, 0)]);
    const QStringList actual = logged();
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(ProductChangeLog, EverySharedFieldIsLoggedAndNoOtherColumnIs) {
  QSet<QString> shared;
  for (const SharedProductField& f : sharedProductFields()) shared << QString::fromLatin1(f.name);
  const auto columns = set_->queryRows(
      funta(), "select trim(rf.rdb$field_name), f.rdb$field_type from rdb$relation_fields rf join rdb$fields f on "
               "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = 'PRODUTOS' order by rf.rdb$field_position");
  ASSERT_GT(columns.size(), 60);
  const qint64 code = product();
  for (const QVariantList& column : columns) {
    const QString name = column[0].toString();
    if (name == QLatin1String("CODIGO")) continue;  // the key
    const int type = column[1].toInt();
    // A value of the column's own type that no demo row holds.
    const QString value = type == 37 ? QStringLiteral("'Q'") : type == 12 ? QStringLiteral("'2001-02-03'")
                          : type == 261 ? QStringLiteral("'texto novo'")
                                        : QStringLiteral("9876");
    SetUp();
    runAs(QStringLiteral("OUTROPROGRAMA"), QStringLiteral("update produtos set %1 = %2 where codigo = %3").arg(name, value).arg(code));
    const int rows = set_->queryValue(funta(), "select count(*) from alteracoes_produtos").toInt();
    EXPECT_EQ(rows, shared.contains(name) ? 1 : 0) << name.toStdString();
  }
}

TEST_F(ProductChangeLog, ATillsUserUpdatesProductsButNobodyWritesTheLogDirectly) {
  EXPECT_NO_THROW(runAs("CAIXA", QStringLiteral("update produtos set estoque_atual = 3, nome = 'PELO CAIXA' where codigo = %1").arg(product())));
  EXPECT_EQ(logged().size(), 1);
  for (const char* sql : {"insert into alteracoes_produtos (transacao, momento, codigo, campo) values (1, current_timestamp, 1, 'NOME')",
                          "update alteracoes_produtos set usuario = 'OUTRO'", "delete from alteracoes_produtos"})
    EXPECT_THROW(runAs("CAIXA", QString::fromLatin1(sql)), Error) << sql;
  EXPECT_EQ(logged().size(), 1);
}

TEST_F(ProductChangeLog, PurgeDeletesWhatIsOlderThanTheDaysInEveryDatabaseAndSaysHowMany) {
  for (const BranchId branch : {BranchId::Funta, BranchId::Dorval}) {
    auto owner = set_->attach(set_->branch(branch));
    owner->executeImmediate("delete from alteracoes_produtos");
    for (int daysAgo : {1, 40, 400, 800})
      owner->executeImmediate(QStringLiteral("insert into alteracoes_produtos (transacao, momento, codigo, campo) values "
                                             "(1, dateadd(-%1 day to current_timestamp), 1, 'NOME')")
                                  .arg(daysAgo));
  }
  {  // closed before zel-dbinit opens the file
    auto support = set_->attach(set_->support());
    support->executeImmediate("insert into historico_privilegios (momento, usuario, cd, direito) values "
                              "(dateadd(-900 day to current_timestamp), 'X', 'DORVAL', 'CADASTRA_NOVO')");
    // Change records: an old closed one goes, an old open one and a recent closed one stay.
    for (const auto& [id, daysAgo, situation] : {std::tuple{'a', 800, "FECHADA"}, {'b', 800, "ABERTA"}, {'c', 10, "FECHADA"}}) {
      const QString operation(36, QLatin1Char(id));
      support->executeImmediate(QStringLiteral("insert into pendencias_filiais (operacao_id, operacao, chave, valores, usuario, "
                                               "momento, situacao) values ('%1', 'ALTERACAO_RAPIDA', 'K', '{}', 'X', "
                                               "dateadd(-%2 day to current_timestamp), '%3')")
                                    .arg(operation)
                                    .arg(daysAgo)
                                    .arg(QLatin1String(situation)));
      support->executeImmediate(QStringLiteral("insert into pendencias_filiais_lojas (operacao_id, posicao, loja, estado) "
                                               "values ('%1', 0, 'DORVAL', 'GRAVADO')")
                                    .arg(operation));
    }
  }

  const ProgramRun byDefault = runDbInit({set_->root(), "--purge-history"});
  ASSERT_EQ(byDefault.exitCode, 0) << byDefault.output.toStdString();
  for (const char* line : {"FUNTÁ: 1 alteração(ões) de produtos com mais de 730 dias removida(s)",
                           "DORVAL: 1 alteração(ões) de produtos com mais de 730 dias",
                           "TERMIOLA: 0 alteração(ões) de produtos", "SUPORTE: 1 alteração(ões) de privilégios",
                           "SUPORTE: 1 alteração(ões) entre filiais encerrada(s) com mais de 730 dias removida(s)"})
    EXPECT_TRUE(byDefault.output.contains(QString::fromUtf8(line))) << line << "\n" << byDefault.output.toStdString();
  EXPECT_EQ(byDefault.output.count('\n'), 9) << "one line per branch, two for the support database";
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from pendencias_filiais").toInt(), 2) << "the open one stays";
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from pendencias_filiais_lojas").toInt(), 2);

  const ProgramRun month = runDbInit({set_->root(), "--purge-history", "--older-than-days", "30"});
  ASSERT_EQ(month.exitCode, 0) << month.output.toStdString();
  EXPECT_TRUE(month.output.contains(QString::fromUtf8("FUNTÁ: 2 alteração(ões) de produtos com mais de 30 dias"))) << month.output.toStdString();
  EXPECT_EQ(set_->queryValue(funta(), "select count(*) from alteracoes_produtos").toInt(), 1) << "yesterday's stays";

  for (const QStringList& wrong : {QStringList{set_->root(), "--purge-history", "--older-than-days", "0"},
                                   QStringList{set_->root(), "--older-than-days", "10"},
                                   QStringList{set_->root(), "--purge-history", "--upgrade"}})
    EXPECT_EQ(runDbInit(wrong).exitCode, 2) << wrong.join(' ').toStdString();
}

}  // namespace
}  // namespace mercalis::test

// A demo set: a realistic catalogue with the border codes, promotional copies, stock that
// differs per branch, cost records, promotion lists, orders and users with rights.
#include <gtest/gtest.h>

#include <QDate>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "dbinit/DemoCatalogue.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis::test {
namespace {

// Checks the contents of a generated demo set, mostly by counting rows. A rule is usually stated
// as the number of rows that break it, expected to be 0, and often stands beside a count showing
// that rows of the kind exist. The DemoSet tests share one set and only read from it, so their
// order does not matter. The DemoCatalogue tests do without it: they call the generator directly
// or try to create a set of a size that is not allowed.
constexpr int kRows = 400;

class DemoSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new TestDatabaseSet({.demo = true, .products = kRows}); }
  static void TearDownTestSuite() { delete set_; }
  // Both texts go into the statement as they are, so `where` can hold a whole condition with
  // subqueries; "1 = 1" counts the entire table.
  static int count(const QString& db, const QString& where, const QString& table = QStringLiteral("produtos")) {
    return set_->queryValue(db, QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
  }
  static QString dorval() { return set_->branch(BranchId::Dorval); }
  static TestDatabaseSet* set_;
};
TestDatabaseSet* DemoSet::set_ = nullptr;

TEST_F(DemoSet, TheHeadOfficeHoldsTheBorderCodes) {
  EXPECT_EQ(count(dorval(), "1 = 1"), kRows);
  struct Border {
    int code, reference;
  };
  // An ordinary code refers to itself, while the first and last promotional codes refer to the
  // ordinary 4999999.
  for (Border b : {Border{4999999, 4999999}, Border{5000000, 4999999}, Border{9999999, 4999999}})
    EXPECT_EQ(count(dorval(), QStringLiteral("codigo = %1 and codigo_referencia = %2").arg(b.code).arg(b.reference)), 1)
        << b.code;
  EXPECT_GE(count(dorval(), "codigo >= 10000000"), 1);
  EXPECT_EQ(count(dorval(), "codigo in (50000, 50001)"), 2);  // the stock box's border
  // The branches hold every other row, so code allocation still finds a range-9 code there.
  for (const Branch& b : allBranches()) {
    // The head office is left out because it is the one database that holds the border rows.
    if (b.id == BranchId::Dorval) continue;
    EXPECT_EQ(count(set_->branch(b.id), "codigo in (4999999, 5000000, 9999999) or codigo >= 10000000"), 0);
    // The four rows are the three border codes and one code from 10000000 up: of 400 rows a branch
    // keeps 396.
    EXPECT_EQ(count(set_->branch(b.id), "1 = 1"), kRows - 4);
    // Stops at 9999998, so the border code cannot satisfy the check in place of a normal range 9
    // copy.
    EXPECT_GT(count(set_->branch(b.id), "codigo between 9000000 and 9999998"), 0);
  }
}

TEST_F(DemoSet, RowsFollowTheCatalogueRules) {
  // Families B, K, M, O and a few rows the product list must never show.
  EXPECT_GE(count(dorval(), "filo is null or filo not in ('B', 'K', 'M', 'O')"), 3);
  // Counted apart from the check above, which null or an unknown family would satisfy without a
  // single empty text.
  EXPECT_GE(count(dorval(), "filo = ''"), 1);
  for (const char* filo : {"B", "K", "M", "O"}) EXPECT_GT(count(dorval(), QStringLiteral("filo = '%1'").arg(filo)), 0);
  EXPECT_EQ(count(dorval(), "not (dorval1 < dorval2 and dorval2 < dorval3 and dorval3 < dorval4)"), 0);
  // Null needs its own test, because the length of null compares as neither longer nor shorter
  // than 30.
  EXPECT_EQ(count(dorval(), "char_length(nome) > 30 or nome is null"), 0);
  EXPECT_GT(count(dorval(), "nome like '%Ç%' or nome like '%Ã%' or nome like '%É%'"), 0);
  EXPECT_GT(count(dorval(), "novidades = 200"), 0);
  // With the next check this asks for remarks on both sides of five characters, measured without
  // the blanks around them.
  EXPECT_GT(count(dorval(), "char_length(trim(obs)) >= 5"), 0);
  EXPECT_GT(count(dorval(), "obs is not null and char_length(trim(obs)) < 5"), 0);
  EXPECT_EQ(count(dorval(), "ncm is null or cfop_dentro_uf is null or cst_icms is null or cst_pis is null"), 0);
  // Every promotional copy points at an ordinary product of the same database.
  EXPECT_GT(count(dorval(), "codigo between 5000000 and 9999999"), 0);
  // The row referred to must exist and be ordinary itself, so a copy of a copy counts as a
  // violation.
  EXPECT_EQ(count(dorval(), "codigo between 5000000 and 9999999 and not exists (select 1 from produtos r "
                            "where r.codigo = produtos.codigo_referencia and r.codigo < 5000000)"),
            0);
  EXPECT_EQ(count(dorval(), "codigo < 5000000 and codigo <> codigo_referencia"), 0);
}

TEST_F(DemoSet, CommissionFollowsTheCommissionRule) {
  const auto rows = set_->queryRows(dorval(), "select codigo, nome, classe, comissao from produtos");
  // Makes sure the loop below really covers the whole catalogue; an empty result would pass it
  // without one comparison.
  ASSERT_EQ(rows.size(), kRows);
  for (const auto& r : rows)
    EXPECT_DOUBLE_EQ(r[3].toDouble(), CalculaComissao(r[0].toInt(), r[1].toString(), r[2].toString())) << r[0].toInt();
}

TEST_F(DemoSet, HeadOfficeCdFollowsTheCodeAndBranchesWriteTheirOwnCode) {
  // Tested on the reference code, so a copy follows its ordinary product: 5000000 refers to
  // 4999999 and therefore needs IMPORTADORA, as the next check asks.
  EXPECT_EQ(count(dorval(), "cd <> 'COMERCIAL' and codigo_referencia between 3000000 and 3999999"), 0);
  EXPECT_EQ(count(dorval(), "cd <> 'IMPORTADORA' and codigo_referencia between 4000000 and 4999999"), 0);
  EXPECT_GT(count(dorval(), "cd = 'DORVAL'"), 0);
  // In this branch the code plays no part: rows of the 3 and 4 million ranges carry ORBELHAN too.
  EXPECT_EQ(count(set_->branch(BranchId::OrbelhaNova), "cd <> 'ORBELHAN'"), 0);
}

TEST_F(DemoSet, StockDiffersPerBranch) {
  auto stock = [](BranchId id) {
    // The order by code lets two branches be compared row by row.
    return set_->queryRows(set_->branch(id), "select codigo, estoque_atual from produtos where codigo < 4999999 order by codigo");
  };
  const auto lumares = stock(BranchId::Lumares), funta = stock(BranchId::Funta);
  // Equal sizes are required first, because one index runs through both lists.
  ASSERT_EQ(lumares.size(), funta.size());
  int differing = 0;
  for (qsizetype i = 0; i < lumares.size(); ++i) {
    ASSERT_EQ(lumares[i][0], funta[i][0]);
    // The comparison adds 1 for a product whose stock differs and 0 otherwise.
    differing += lumares[i][1] != funta[i][1];
  }
  // More than half must differ: of 300 products, at least 151.
  EXPECT_GT(differing, lumares.size() / 2);
}

TEST_F(DemoSet, EveryProductHasACostRecordAndThePromotionListsAreFilled) {
  for (BranchId id : {BranchId::Dorval, BranchId::VeloPonto}) {
    const QString db = set_->branch(id);
    // As many cost records as products; the check for orphans below adds that each record belongs
    // to an existing product.
    EXPECT_EQ(count(db, "1 = 1", "calculo"), count(db, "1 = 1"));
    EXPECT_EQ(count(db, "loja <> 'VENTOSA' or lancado <> 'SIM'", "calculo"), 0);
    EXPECT_EQ(count(db, "not exists (select 1 from produtos p where p.codigo = calculo.codigo)", "calculo"), 0);
  }
  const auto lists = set_->queryRows(dorval(), "select distinct promocao from tabela order by promocao");
  QStringList names;
  for (const auto& r : lists) names << r[0].toString();
  // An exact comparison, so an additional list fails as much as a missing one. The names come
  // sorted as text, digits before letters.
  EXPECT_EQ(names, (QStringList{"50000", "60000", "70000", "80000", "90000", "OFERTAS", "PNEUS"}));
  EXPECT_EQ(count(dorval(), "promocao in ('50000', '60000', '70000', '80000') and not (quant1 > 0)", "tabela"), 0);
  EXPECT_EQ(count(dorval(), "loja <> 'VENTOSA'", "tabela"), 0);
  EXPECT_EQ(count(dorval(), "codigo = 1001000 and nome is null", "tabela"), 2);  // title rows of our own lists
}

TEST_F(DemoSet, CentresHoldStockAndOrdersAroundTheNinetyDayWindow) {
  const QDate today = QDate::currentDate();
  for (const QString& centre : set_->centres()) {
    EXPECT_GT(count(centre, "1 = 1"), 0);
    // The centres hold ordinary products only, no promotional copies.
    EXPECT_EQ(count(centre, "codigo >= 5000000"), 0);
    // The month comes first, as Firebird reads a date written with slashes: 5 March is 03/05.
    const QString start = today.addDays(-90).toString("MM/dd/yyyy");
    // Orders are needed on both sides of this date, so that a 90-day filter has something to keep
    // and something to drop.
    EXPECT_GT(count(centre, QStringLiteral("data >= '%1'").arg(start), "pedidos_mestre"), 0);
    EXPECT_GT(count(centre, QStringLiteral("data < '%1'").arg(start), "pedidos_mestre"), 0);
    EXPECT_GT(count(centre, "data > current_date", "pedidos_mestre"), 0);
    EXPECT_EQ(count(centre, "not exists (select 1 from pedidos_mestre m where m.pedido = pedidos_produtos.cod_pedido)",
                    "pedidos_produtos"),
              0);
  }
}

TEST_F(DemoSet, UsersHoldDifferentRightsPerBranch) {
  // Joins the rights into one text, so that three situations stay distinct: no row gives an empty
  // text, a null column the word NULL, and a stored value appears exactly as written.
  auto rights = [](const char* user, const char* cd) {
    const auto rows = set_->queryRows(
        set_->support(), QStringLiteral("select cadastra_novo, altera_cadastro, altera_estoque, altera_fiscal, "
                                        "altera_localizacao, visualiza_promocoes, visualiza_estoquecds, tabelas_novo, "
                                        "tabelas_inseriritem, tabelas_excluiritem, tabelas_excluir, tabelas_promocoes, "
                                        "tabelas_relatorios_vendas, tabelas_relatorios_estoque, tela_privilegios from "
                                        "autoriza_produtos where usuario = '%1' and cd = '%2'")
                             .arg(QString::fromUtf8(user), QString::fromUtf8(cd)));
    QStringList values;
    for (const auto& r : rows)
      for (const QVariant& v : r) values << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
    return values.join(QLatin1Char(' '));
  };
  // 15 is the number of columns in the select above; a right added there has to be counted here
  // and in the two ESTAGIARIO checks.
  const QString all = QStringList(15, "SIM").join(' ');
  EXPECT_EQ(rights("GERENTE", "DORVAL"), all);
  EXPECT_EQ(rights("GERENTE", "QUIRAMÇA"), all);
  // Counting is case-sensitive, so a lower-case "sim" would not be included.
  EXPECT_EQ(rights("VENDEDOR", "DORVAL").count("SIM"), 3);
  EXPECT_EQ(rights("VENDEDOR", "FUNTA"), "");  // no row: no right
  EXPECT_EQ(rights("ESTAGIARIO", "DORVAL"), QStringList(15, "sim").join(' '));
  EXPECT_EQ(rights("ESTAGIARIO", "FUNTA"), QStringList(15, "NULL").join(' '));
  EXPECT_EQ(ZelSettings::read().supportUser, "SYSDBA");
  EXPECT_EQ(readZelIni().text("Host", "User"), "GERENTE");
}

TEST(DemoCatalogue, IsTheSameOnEveryRunAndHasTheAskedSize) {
  // The smallest size allowed and a larger one.
  for (int rows : {dbinit::kMinDemoProducts, 1000}) {
    // Generated twice in the same run; a random or time-dependent value in the compared fields
    // would show as a difference.
    const auto first = dbinit::demoCatalogue(rows), second = dbinit::demoCatalogue(rows);
    ASSERT_EQ(int(first.size()), rows);
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].codigo, second[i].codigo);
      EXPECT_EQ(first[i].nome, second[i].nome);
      EXPECT_EQ(first[i].dorval, second[i].dorval);
    }
  }
}

TEST(DemoCatalogue, TheProductCountIsChecked) {
  // One product outside the limit on either side.
  for (int products : {dbinit::kMinDemoProducts - 1, dbinit::kMaxDemoProducts + 1}) {
    QTemporaryDir folder;
    dbinit::Options o;
    o.folder = folder.path();
    o.demo = true;
    o.products = products;
    EXPECT_THROW(dbinit::createDatabaseSet(o), Error);
    // The count has to be refused before anything is written, so the folder must still be empty
    // after the exception.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
  }
}

}  // namespace
}  // namespace mercalis::test

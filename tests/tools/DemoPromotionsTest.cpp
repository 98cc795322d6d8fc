// The demo's promotion data: lists of both kinds, copies in several ranges, a new product and a
// product with stock in a branch only.
#include <gtest/gtest.h>

#include "fixtures/TestDatabaseSet.h"

namespace mercalis::test {
namespace {

// Builds a demo set of 200 products and queries it for the rows the promotion screens need. Most
// checks ask only for a minimum, so the demo data may grow without breaking them. The last one
// compares two databases: it takes candidates from a branch and looks each up in the head office.
TEST(DemoPromotions, ThePromotionScreensHaveSomethingToShow) {
  TestDatabaseSet set({.demo = true, .products = 200});
  const QString dorval = set.branch(BranchId::Dorval), quiramca = set.branch(BranchId::Quiramca);
  EXPECT_GT(set.queryValue(dorval, "select count(*) from tabela where promocao = '50000' and nome <> ''").toInt(), 0);
  EXPECT_GT(set.queryValue(dorval, "select count(*) from tabela where promocao = 'OFERTAS' and nome <> ''").toInt(), 0);
  // Counts first digits, not products: 5000001 and 5999999 count once, so copies in at least three
  // different ranges are needed.
  EXPECT_GE(set.queryValue(dorval, "select count(distinct substring(cast(codigo as varchar(8)) from 1 for 1)) from "
                                   "produtos where codigo between 5000000 and 9999999").toInt(), 3);
  const QVariant fresh = set.queryValue(dorval, "select first 1 codigo from produtos where novidades = 100");
  // The code goes into the text of the next statement, so a missing row has to stop the test here.
  ASSERT_TRUE(fresh.isValid());
  EXPECT_EQ(set.queryValue(dorval, "select filo from produtos where codigo = " + fresh.toString()).toString(), "M");
  const auto branchOnly = set.queryRows(
      quiramca, "select codigo from produtos where codigo < 5000000 and estoque_atual = 12 and filo = 'M'");
  bool found = false;
  // One match is enough; once found is true the remaining rows are no longer queried.
  for (const QVariantList& row : branchOnly)
    found = found || set.queryValue(dorval, "select estoque_atual from produtos where codigo = " + row[0].toString()).toInt() == 0;
  EXPECT_TRUE(found) << "a product in stock in QUIRAMÇA and not in the head office";
}

}  // namespace
}  // namespace mercalis::test

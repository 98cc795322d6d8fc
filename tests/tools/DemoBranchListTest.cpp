// What the demo set gives the quick edit and the stock per centre: one inactive branch in the
// quick-edit list, every other branch reachable by its row, and centres whose products sell
// from nothing to more than a unit a day.
#include <gtest/gtest.h>

#include "dbinit/DemoBranchList.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "plugin/Branch.h"

namespace mercalis::test {
namespace {

TEST(DemoBranchList, OneBranchIsInactiveAndEveryRowLeadsToItsBranch) {
  TestDatabaseSet set({.demo = true, .products = 400});
  const auto rows = set.queryRows(set.support(), "select nome, db, ativo from filiais_pf");
  ASSERT_EQ(rows.size(), 7);
  for (size_t i = 0; i < 7; ++i) {
    const Branch& b = allBranches()[i];
    EXPECT_EQ(rows[qsizetype(i)][0].toString(), b.Name);
    EXPECT_EQ(rows[qsizetype(i)][1].toString(), set.branch(b.id));
    EXPECT_EQ(rows[qsizetype(i)][2].toString(), b.Name == dbinit::demoInactiveBranch() ? QString::fromUtf8("NÃO") : "SIM");
  }
  EXPECT_EQ(dbinit::demoInactiveBranch(), "VELO PONTO");
  EXPECT_EQ(set.queryValue(set.support(), "select urlimagens from config_path").toString(),
            "http://127.0.0.1:8089/imagens");

  // Sales of the 90-day window per product, in each centre.
  const QString window = QDate::currentDate().addDays(-90).toString(Qt::ISODate);
  for (const QString& centre : set.centres()) {
    const QString sold = "coalesce((select sum(i.quantidade) from pedidos_produtos i join pedidos_mestre m "
                         "on m.pedido = i.cod_pedido where i.codigo = p.codigo and m.data >= '" + window + "'), 0)";
    EXPECT_GT(set.queryValue(centre, "select count(*) from produtos p where " + sold + " >= 90").toInt(), 0) << centre.toStdString();
    EXPECT_GT(set.queryValue(centre, "select count(*) from produtos p where " + sold + " = 0").toInt(), 0) << centre.toStdString();
  }
}

}  // namespace
}  // namespace mercalis::test

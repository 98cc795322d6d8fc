// The main screen in web-server mode behind the real zel-webserver, on a demo set on the test
// server: the search and every statement the screen sends travel through the gateway.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/EditedSettings.h"
#include "screens/MainScreenSession.h"
#include "util/SupportFiles.h"

namespace mercalis::test {
namespace {

TEST(MainScreenWeb, SearchesFetchTheMatchingRowsOrderedByTheServerAndTheStockComesThroughTheGateway) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.demo = true, .products = 300, .server = true, .branchesOnly = true});
  const QString dorval = set.branch(BranchId::Dorval);
  {  // a family with promotional copies, so its stock is the sum of its rows
    auto attachment = set.attach(dorval);
    fb::TransactionHandle t(*attachment);
    fb::StatementHandle(*attachment, t,
                        "insert into produtos (codigo, codigo_referencia, nome, filo, estoque_atual) "
                        "select 5999990, codigo, 'COPIA', filo, 7 from produtos where codigo = 50001")
        .execute();
    t.commit();
  }
  WebGateway gateway;
  EditedSettings web(set.iniPath(), "WebServerActive=0", "WebServerActive=1\nURLBase=" + gateway.url());
  MainScreenSession s(dorval, set.user(), set.password());
  ASSERT_NE(s.screen, nullptr);
  EXPECT_TRUE(PluginState.WebMode);
  EXPECT_FALSE(s.screen->Grupo->isVisibleTo(s.screen));
  EXPECT_FALSE(s.screen->Qry_Produtos.Active()) << "nothing is listed until a search";

  const QString name = set.queryValue(dorval, "select nome from produtos where codigo = 50001").toString();
  const QString prefix = name.left(3);
  s.screen->cCampos->setCurrentIndex(2);  // Nome
  QTest::keyClicks(s.screen->eValor, prefix);
  QTest::keyClick(s.screen->eValor, Qt::Key_Return);
  EXPECT_TRUE(s.boxes.empty()) << s.boxes.front().text.toStdString();

  QList<int> expected;
  for (const QVariantList& row : set.queryRows(
           dorval, "select codigo from produtos where nome like '" + prefix + "%' order by nome, codigo"))
    expected << row.first().toInt();
  QList<int> listed = s.listedCodes();
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(std::multiset<int>(listed.begin(), listed.end()), std::multiset<int>(expected.begin(), expected.end()));
  const Field& nome = s.screen->Qry_Produtos.FieldByName("NOME");
  for (int record = 1; record < s.screen->Qry_Produtos.RecordCount(); ++record)
    EXPECT_LE(nome.stringAt(s.screen->Qry_Produtos.rowAt(record - 1)), nome.stringAt(s.screen->Qry_Produtos.rowAt(record)));
  EXPECT_NE(s.screen->Qry_Produtos.FindField("Preco_Site"), nullptr) << "the screen's own fields stay";

  // Above 50,000 the stock box shows the family's total, asked of the gateway.
  ASSERT_TRUE(s.screen->Qry_Produtos.Locate("CODIGO", 50001));
  const QVariant total = set.queryValue(dorval, "select sum(estoque_atual) from produtos where codigo_referencia = 50001");
  EXPECT_EQ(s.screen->eEstoque->text(), total.toString());
  EXPECT_TRUE(s.boxes.empty());

  // The one-value query of the support files runs on a private connection, also through the gateway.
  EXPECT_EQ(QueryScalar(s.screen->AIBZEL, "select count(*) from produtos where codigo_referencia = 50001"), "2");

  const QString log = gateway.log();
  EXPECT_TRUE(log.contains("/izelwebserver.dll/login")) << log.toStdString();
  EXPECT_GE(log.count(" select ok "), 3) << log.toStdString();
  EXPECT_FALSE(log.contains(" error ")) << log.toStdString();
  EXPECT_FALSE(log.contains(set.password()));
}

}  // namespace
}  // namespace mercalis::test

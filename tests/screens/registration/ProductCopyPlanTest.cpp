// The standalone copy as an intent and the plan built from it alone.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "platform/Error.h"
#include "screens/PlanChecks.h"
#include "screens/registration/ProductCopyPlan.h"
#include "util/IntentValues.h"

namespace mercalis::test {
namespace {

ChangeIntent chainCopy() {
  QJsonObject product;
  for (const QString& column : travellingColumns()) product.insert(column, QString());
  product["NOME"] = "CORRENTE 428H";
  product["FABRICANTE"] = "VOLSPAR";
  product["EMBALAGEM"] = 0;
  product["PESO"] = 0.25;
  product["CODIGO_REFERENCIA"] = QJsonValue::Null;
  return productCopyIntent({6000123, BranchId::Quiramca, BranchId::Lumares, product, QDate(2027, 1, 2)});
}

TEST(ProductCopyPlan, TheRowAndItsCostRowInTheDestinationAlone) {
  const ChangeIntent intent = chainCopy();
  EXPECT_EQ(intent.kind, ChangeKind::ProductCopy);
  EXPECT_EQ(intent.key, "CADASTRO_AVULSO:6000123:LUMARES");
  EXPECT_EQ(intent.targets, QStringList{"LUMARES"});
  EXPECT_EQ(intent.values.value("codigo"), QJsonValue("6000123")) << "a code travels as its digits";
  const WritePlan plan = productCopyPlan(intent, fakeConnection);
  ASSERT_EQ(plan.databases.size(), 1u);
  const DatabasePlan& d = plan.databases[0];
  EXPECT_EQ(d.connection, "servidor:LUMARES");
  ASSERT_EQ(d.statements.size(), 2u);
  EXPECT_TRUE(d.replay.empty()) << "inserts only: written again where the id is absent, the same inserts";
  EXPECT_TRUE(d.statements[0].sql.startsWith("insert into produtos (Codigo, Nome,"));
  EXPECT_EQ(d.statements[0].valueOf("Codigo").toInt(), 6000123);
  EXPECT_EQ(d.statements[0].valueOf("Nome").toString(), "CORRENTE 428H");
  EXPECT_EQ(d.statements[0].typeOf("Embalagem"), FieldType::Integer);
  EXPECT_DOUBLE_EQ(d.statements[0].valueOf("Peso").toDouble(), 0.25);
  EXPECT_EQ(d.statements[0].valueOf("Estoque_Atual").toInt(), 0);
  EXPECT_FALSE(d.statements[0].valueOf("Codigo_Referencia").isValid()) << "NULL stays NULL";
  EXPECT_EQ(d.statements[1].valueOf("loja").toString(), "VENTOSA");
  EXPECT_EQ(d.statements[1].valueOf("data").toDate(), QDate(2027, 1, 2)) << "the day of the copy, not of the retry";
  EXPECT_EQ(describeProductCopy(intent),
            QString::fromUtf8("Cadastro avulso do produto 6000123 (CORRENTE 428H) de QUIRAMÇA para LUMARES, com estoque "
                              "zero e a linha de custo de 02/01/2027."));
}

TEST(ProductCopyPlan, ThroughTheRecordTheSamePlan) {
  const ChangeIntent intent = chainCopy();
  EXPECT_EQ(planText(productCopyPlan(throughTheRecord(intent), fakeConnection)), planText(productCopyPlan(intent, fakeConnection)));
  EXPECT_TRUE(throughTheRecord(intent).sameChangeAs(intent));
}

TEST(ProductCopyPlan, ValuesItCannotUseRaise) {
  struct Case {
    const char* what;
    ChangeIntent intent;
  };
  ChangeIntent elsewhere = chainCopy();
  elsewhere.targets = {"TERMIOLA"};
  ChangeIntent two = chainCopy();
  two.targets << "FUNTÁ";
  const Case cases[] = {
      {"code zero", withValue(chainCopy(), "codigo", "0")},
      {"code beyond the ranges", withValue(chainCopy(), "codigo", "10000000")},
      {"code with letters", withValue(chainCopy(), "codigo", "6000123; drop")},
      {"code as a number", withValue(chainCopy(), "codigo", 6000123)},
      {"an unknown destination", withValue(chainCopy(), "destino", "CASA DO VIZINHO")},
      {"an unknown origin", withValue(chainCopy(), "origem", "")},
      {"origin and destination the same", withValue(chainCopy(), "origem", "LUMARES")},
      {"a target that is not the destination", elsewhere},
      {"two targets", two},
      {"a name longer than the column", withValue(chainCopy(), "produto/NOME", QString(31, 'A'))},
      {"a name that is a number", withValue(chainCopy(), "produto/NOME", 12)},
      {"a packing that is text", withValue(chainCopy(), "produto/EMBALAGEM", "3")},
      {"a packing that is not whole", withValue(chainCopy(), "produto/EMBALAGEM", 2.5)},
      {"a packing beyond INTEGER", withValue(chainCopy(), "produto/EMBALAGEM", 3e10)},
      {"a weight that is text", withValue(chainCopy(), "produto/PESO", "x")},
      {"a column missing", withValue(chainCopy(), "produto/FILO", QJsonValue::Undefined)},
      {"a date that is no date", withValue(chainCopy(), "data", "2027-13-01")},
  };
  for (const Case& c : cases) {
    try {
      productCopyPlan(c.intent, fakeConnection);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& e) {
      EXPECT_FALSE(e.message().isEmpty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace mercalis::test

// The rules under every change to several databases: the summary the clerk reads, the plan as
// the pending record keeps it, the check of a value before anything is written, and the plan of
// a new product.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "data/branchwrite/ValueCheck.h"
#include "data/branchwrite/WriteOutcome.h"
#include "data/branchwrite/WritePlan.h"
#include "screens/registration/NewProductPlan.h"

namespace mercalis::test {
namespace {

TEST(BranchWriteRules, TheSummaryNamesEveryDatabaseOnceByItsOutcome) {
  using S = WriteState;
  struct Case {
    std::vector<DatabaseOutcome> outcomes;
    const char* summary;
  };
  const char* pending = "A alteração ficou pendente: grave de novo para completar, ou use \"Pendências entre Filiais\" no menu Exibir.";
  const Case cases[] = {
      {{{"DORVAL", S::Written, {}}, {"FUNTÁ", S::Written, {}}}, "Dados gravado"},
      // The engine's reasons in the clerk's words (EngineReasons).
      {{{"DORVAL", S::Written, {}},
        {"TERMIOLA", S::Rejected,
         "violation of PRIMARY or UNIQUE KEY constraint \"INTEG_2\" on table \"PRODUTOS\"\n"
         "-Problematic key value is (\"CODIGO\" = 5000123)"},
        {"FUNTÁ", S::NotReached,
         "I/O error during \"open\" operation for file \"/zel/lojas/funta/dados/zel.fdb\"\n"
         "-Error while trying to open file\n-No such file or directory"}},
       "Gravado em: DORVAL.\nNão gravado em:\n  TERMIOLA: o código 5000123 já existe nessa loja.\n"
       "  FUNTÁ: o banco de dados dessa loja não foi encontrado no servidor.\n"},
      {{{"DORVAL", S::Unconfirmed, "lost"}, {"LUMARES", S::Written, {}}},
       "Gravado em: LUMARES.\nNão confirmado em: DORVAL (a ligação caiu depois do envio; será conferido antes de gravar "
       "de novo).\n"},
      {{{"DORVAL", S::Rejected, "no"}}, "Não gravado em nenhuma loja.\nNão gravado em:\n  DORVAL: no.\n"},
  };
  for (const Case& c : cases) {
    const QString expected = QString::fromUtf8(c.summary);
    const QString summary = writeSummary(c.outcomes, QStringLiteral("Dados gravado"));
    if (allWritten(c.outcomes))
      EXPECT_EQ(summary, expected);
    else
      EXPECT_EQ(summary, expected + QString::fromUtf8(pending));
  }
  for (S state : {S::Pending, S::Written, S::Rejected, S::NotReached, S::Unconfirmed})
    EXPECT_EQ(stateFromCode(stateCode(state)), state);
  EXPECT_FALSE(stateFromCode("OUTRO").has_value());
}

TEST(BranchWriteRules, APlanKeepsItsStatementsAndTypedValuesThroughTheRecord) {
  DatabasePlan plan;
  plan.target = QString::fromUtf8("QUIRAMÇA");
  plan.connection = "server:d:\\zel\\lojas\\quiramca\\dados\\zel.fdb";
  PlannedStatement s("insert into t (a, b, c, d, e, f) values (:a, :b, :c, :d, :e, :f)", true);
  s.noRowsMessage = QString::fromUtf8("Não há a linha");
  s.param("a").setAsLargeInt(9007199254740993LL);  // beyond a double's integers
  s.param("b").setAsFloat(12.75);
  s.param("c").setAsString(QString::fromUtf8("D'ÁGUA \"26\""));
  s.param("d").setAsDate(QDate(2026, 12, 25));
  s.param("e").setValue(FieldType::Integer, {});
  s.param("f").setAsInteger(-7);
  plan.statements = {s};
  plan.rewrite = {PlannedStatement("merge into t using rdb$database on t.a = :a when not matched then insert (a) values (:a)")};
  plan.rewrite.front().param("a").setAsInteger(1);  // a name the text repeats
  plan.readBack = PlannedStatement("select a from t where a = :a");
  plan.readBack->param("a").setAsInteger(2);

  const QByteArray stored = QJsonDocument(toJson(plan)).toJson(QJsonDocument::Compact);
  const DatabasePlan back = databasePlanFromJson(QJsonDocument::fromJson(stored).object());
  EXPECT_EQ(toJson(back), toJson(plan));
  ASSERT_EQ(back.statements.size(), 1u);
  PlannedStatement read = back.statements.front();
  EXPECT_TRUE(read.mustChangeRows);
  EXPECT_EQ(read.noRowsMessage, s.noRowsMessage);
  EXPECT_EQ(read.param("a").Value().toLongLong(), 9007199254740993LL);
  EXPECT_EQ(read.param("a").DataType(), FieldType::LargeInt);
  EXPECT_DOUBLE_EQ(read.param("b").Value().toDouble(), 12.75);
  EXPECT_EQ(read.param("c").Value().toString(), s.params[2].Value().toString());
  EXPECT_EQ(read.param("d").Value().toDate(), QDate(2026, 12, 25));
  EXPECT_TRUE(read.param("e").IsNull());
  EXPECT_EQ(read.param("f").Value().toInt(), -7);
  const PlannedStatement& merge = back.statementsFor(true).front();
  EXPECT_EQ(merge.params[0].Value().toInt(), 1) << "the first place keeps its value";
  EXPECT_TRUE(merge.params[1].IsNull()) << "the repeated place is taken from the first when written";
  EXPECT_EQ(back.statementsFor(false).front().sql, s.sql);
  ASSERT_TRUE(back.readBack.has_value());
}

TEST(BranchWriteRules, AValueIsCheckedAgainstWhatItsColumnTakes) {
  using K = fb::ParameterShape::Kind;
  const auto text = [](const char* value) {
    TParam p("xNome");
    p.setAsString(QString::fromUtf8(value));
    return p;
  };
  const auto number = [](double value) {
    TParam p("Embalagem");
    p.setAsFloat(value);
    return p;
  };
  struct Case {
    fb::ParameterShape shape;
    TParam value;
    const char* problem;  // empty: fits
  };
  const Case cases[] = {
      {{K::Text, 30}, text("CORRENTE 428H"), ""},
      {{K::Text, 3}, text("AZUL"), "O valor de NOME tem 4 caracteres; o banco de dados guarda até 3."},
      {{K::Text, 30}, text("жук"), "NOME: "},
      {{K::Text, 30}, text("PNEU\x01"), "NOME: "},
      {{K::Text, 30}, text("DUAS\nLINHAS"), "NOME: "},
      {{K::Integer}, text("12"), ""},
      {{K::Integer}, text("abc"), "O valor de NOME não é um número."},
      {{K::Integer}, text(""), "O valor de NOME não é um número."},
      {{K::SmallInt}, number(40000), "O valor 40000 de EMBALAGEM está fora do que o banco de dados aceita."},
      {{K::Integer}, number(4295968286.0), "O valor 4.29597e+09 de EMBALAGEM está fora do que o banco de dados aceita."},
      {{K::BigInt, 0, -2}, number(1234.56), ""},
      {{K::Float}, number(1e300), ""},
      {{K::Integer}, TParam("x"), ""},
  };
  for (const Case& c : cases) {
    const QString problem = valueProblem(c.shape, c.value);
    const QString expected = QString::fromUtf8(c.problem);
    if (expected.endsWith(": "))
      EXPECT_TRUE(problem.startsWith(expected)) << problem.toStdString();
    else
      EXPECT_EQ(problem, expected) << c.problem;
  }
}

TEST(BranchWriteRules, ANewProductIsOneTransactionOfEighteenStatementsInEachOfTheSevenDatabases) {
  NewProductValues v;
  v.codes = {3100000, 5000001, 6000001, 7000001, 8000001, 9000001};
  v.nome = "PNEU ARO 26";
  v.fabricante = " volspar ";
  v.taxSets[BranchId::Quiramca].cstIcms = "60";
  v.today = QDate(2026, 12, 25);
  const WritePlan plan = newProductPlan(v, [](BranchId b) { return branchOf(b).Code; });
  ASSERT_EQ(plan.databases.size(), 7u);
  QStringList order;
  for (const DatabasePlan& d : plan.databases) {
    order << d.target;
    ASSERT_EQ(d.statements.size(), 18u);
    ASSERT_EQ(d.rewrite.size(), 18u);
    EXPECT_TRUE(d.statements[0].sql.startsWith("insert into produtos ("));
    EXPECT_TRUE(d.rewrite[0].sql.startsWith("merge into produtos t using rdb$database on t.Codigo = :Codigo when matched"));
    EXPECT_FALSE(d.rewrite[0].sql.section("when not matched", 0, 0).contains("Estoque_Atual"))
        << "stock and prices written since stay";
    EXPECT_TRUE(d.rewrite[1].sql.startsWith("merge into calculo t using rdb$database on t.Loja = :Loja and t.Codigo = :Codigo "
                                            "when not matched"))
        << "never a second cost row";
    ASSERT_TRUE(d.readBack.has_value());
  }
  EXPECT_EQ(order.join(','), QString::fromUtf8("DORVAL,QUIRAMÇA,TERMIOLA,ORBELHA NOVA,FUNTÁ,LUMARES,VELO PONTO"));
  PlannedStatement headOffice = plan.databases[0].statements[0];
  EXPECT_EQ(headOffice.param("CD").Value().toString(), "COMERCIAL");
  PlannedStatement quiramca = plan.databases[1].statements[3];  // the second code's row
  EXPECT_EQ(quiramca.param("Codigo").Value().toInt(), 5000001);
  EXPECT_EQ(quiramca.param("CST_ICMS").Value().toString(), "60");
  EXPECT_EQ(quiramca.param("Codigo_Referencia").Value().toInt(), 3100000);
  PlannedStatement commission = plan.databases[1].statements[5];
  EXPECT_TRUE(commission.mustChangeRows);
  EXPECT_DOUBLE_EQ(commission.param("xComissao").Value().toDouble(), 1.5) << "range 5 for a tyre, plus 1 for VOLSPAR";
}

}  // namespace
}  // namespace mercalis::test

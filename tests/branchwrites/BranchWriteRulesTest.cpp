// The rules under every change to several databases: the summary the clerk reads, the intent as
// the record keeps it, the guarded replay, the web server's block, the check of a value before
// anything is written, and the plan of a new product.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "data/branchwrite/BranchWriter.h"
#include "data/branchwrite/ValueCheck.h"
#include "data/branchwrite/WebExecutor.h"
#include "data/branchwrite/WriteOutcome.h"
#include "data/branchwrite/WritePlan.h"
#include "screens/main/QuickEdit.h"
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
      {{{"DORVAL", S::Written, {}}, {"FUNTÁ", S::NoProduct, {}}},
       "Dados gravado\nGravado em: DORVAL.\nNão têm o produto (nada a alterar): FUNTÁ."},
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
      {{{"DORVAL", S::Written, {}}, {"TERMIOLA", S::InUse, "lock conflict"}, {"LUMARES", S::ChangedSince, {}}},
       "Gravado em: DORVAL.\nProduto em uso na loja TERMIOLA: não gravado lá; tente de novo em instantes.\n"
       "Alterado depois por outra pessoa em: LUMARES (o valor de lá foi mantido; confira em \"Comparar Filiais\").\n"},
  };
  for (const Case& c : cases) {
    const QString expected = QString::fromUtf8(c.summary);
    const QString summary = writeSummary(c.outcomes, QStringLiteral("Dados gravado"));
    if (allSettled(c.outcomes))
      EXPECT_EQ(summary, expected);
    else
      EXPECT_EQ(summary, expected + QString::fromUtf8(pending));
  }
  for (S state : {S::Pending, S::Written, S::Rejected, S::NotReached, S::Unconfirmed, S::InUse, S::NoProduct, S::ChangedSince})
    EXPECT_EQ(stateFromCode(stateCode(state)), state);
  EXPECT_FALSE(stateFromCode("OUTRO").has_value());
}

TEST(BranchWriteRules, AnIntentKeepsItsTypedValuesThroughTheRecordWithinItsBounds) {
  ChangeIntent intent;
  intent.values = {{"texto", QString::fromUtf8("D'ÁGUA \"26\" 😀")}, {"codigo", "9007199254740993"}, {"nulo", QJsonValue()},
                   {"numero", 12.75}};
  const QByteArray stored = storedValues(intent);
  for (char c : stored) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "plain ASCII, any character escaped";
  for (char c : stored) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(valuesFromStore(stored), intent.values);
  intent.values = {{"texto", QString(kMaxValueBytes, u'x')}};
  EXPECT_THROW(storedValues(intent), Error);
  for (const char* bad : {"", "não é json", "[1, 2]", "{\"a\": "}) EXPECT_THROW(valuesFromStore(bad), Error) << bad;
  EXPECT_THROW(valuesFromStore(QByteArray(kMaxValueBytes + 1, ' ')), Error);
  for (ChangeKind kind : {ChangeKind::QuickEdit, ChangeKind::NewProduct, ChangeKind::RegistrationEdit, ChangeKind::ProductCopy,
                          ChangeKind::PromotionalCopies, ChangeKind::Propagation})
    EXPECT_EQ(kindFromCode(kindCode(kind)), kind);
  EXPECT_FALSE(kindFromCode("DROP TABLE").has_value());
}

TEST(BranchWriteRules, AQuickEditReplayedAppliesOnlyWhereTheOldValueOrTheNewOneIsThere) {
  const QStringList targets{"DORVAL", "TERMIOLA"};
  const ChangeIntent intent = quickEditIntent({"NOME", 50001, QStringLiteral("FREIO"), "  FREIO A DISCO "}, targets);
  EXPECT_EQ(intent.key, "NOME:50001");
  ChangeIntent stored = intent;
  stored.values = valuesFromStore(storedValues(intent));
  const WritePlan plan = quickEditPlan(stored, [](const QString& t) { return t.toLower(); });
  ASSERT_EQ(plan.databases.size(), 2u);
  const DatabasePlan& termiola = plan.databases[1];
  EXPECT_EQ(termiola.connection, "termiola");
  ASSERT_EQ(termiola.statements.size(), 1u);
  EXPECT_EQ(termiola.statements[0].sql, "Update Produtos Set NOME = :xNOME Where Codigo_Referencia = :xCodigo");
  EXPECT_EQ(termiola.statements[0].valueOf("xNOME").toString(), "FREIO A DISCO");
  EXPECT_TRUE(termiola.statements[0].presenceSql.isEmpty());
  const PlannedStatement& replay = termiola.statementsFor(true)[0];
  EXPECT_EQ(replay.sql, "Update Produtos Set NOME = :xNOME Where Codigo_Referencia = :xCodigo and "
                        "(NOME is not distinct from :xAntigo or NOME is not distinct from :xNOME)");
  EXPECT_EQ(replay.valueOf("xAntigo").toString(), "FREIO");
  EXPECT_FALSE(replay.presenceSql.isEmpty());
  ChangeIntent empty = quickEditIntent({"NCM", 50001, std::nullopt, "87149990"}, targets);
  EXPECT_TRUE(quickEditPlan(empty, [](const QString& t) { return t; }).databases[0].replay[0].valueOf("xAntigo").isNull());
  for (const char* field : {"OBS", "PRECO_FABRICA", "NOME = 'X', DORVAL1", ""}) {
    ChangeIntent planted = intent;
    planted.values["campo"] = QString::fromUtf8(field);
    EXPECT_THROW(quickEditPlan(planted, [](const QString& t) { return t; }), Error) << field;
  }
}

TEST(BranchWriteRules, OverTheWebServerADatabasesPartIsOneBlockWithItsRowChecks) {
  PlannedStatement update("Update Produtos Set NOME = :xNOME Where Codigo_Referencia = :xCodigo and "
                          "(NOME is not distinct from :xAntigo or NOME is not distinct from :xNOME)",
                          true);
  update.param("xNOME").setAsString("D'ÁGUA");
  update.param("xCodigo").setAsLargeInt(50001);
  update.param("xAntigo").setAsString("ANTES: 12");
  update.presenceSql = "select count(*) from Produtos where Codigo_Referencia = :xCodigo";
  PlannedStatement copy("insert into produtos select * from produtos where codigo = :xCodigo", true);
  copy.param("xCodigo").setAsInteger(7);
  copy.noRowsMessage = QString::fromUtf8("A origem não tem o produto.");
  const QString block = changeBlock("0f8fad5b-d9cb-469f-a165-70867728950e", {update, copy});
  EXPECT_EQ(block,
            "execute block as declare variable n integer; begin\n"
            "insert into OPERACOES_APLICADAS (OPERACAO_ID) values ('0f8fad5b-d9cb-469f-a165-70867728950e');\n"
            "select count(*) from Produtos where Codigo_Referencia = 50001 into n;\n"
            "if (n = 0) then exception ZEL_ALTERACAO_RECUSADA 'MERCALIS_SEM_PRODUTO';\n"
            "Update Produtos Set NOME = 'D''ÁGUA' Where Codigo_Referencia = 50001 and "
            "(NOME is not distinct from 'ANTES: 12' or NOME is not distinct from 'D''ÁGUA');\n"
            "if (row_count < n) then exception ZEL_ALTERACAO_RECUSADA 'MERCALIS_ALTERADO_DEPOIS';\n"
            "insert into produtos select * from produtos where codigo = 7;\n"
            "if (row_count = 0) then exception ZEL_ALTERACAO_RECUSADA 'MERCALIS_SEM_LINHAS_1';\n"
            "end") << "every place of a repeated name takes its value";
  const std::vector<PlannedStatement> statements{update, copy};
  struct Case {
    const char* message;
    std::optional<RowsMissing::Why> why;
  };
  const Case cases[] = {
      {"exception 1\n-ZEL_ALTERACAO_RECUSADA\n-MERCALIS_SEM_PRODUTO\n-At block line: 3", RowsMissing::Why::NoProduct},
      {"exception 1\n-ZEL_ALTERACAO_RECUSADA\n-MERCALIS_ALTERADO_DEPOIS", RowsMissing::Why::ChangedSince},
      {"exception 1\n-ZEL_ALTERACAO_RECUSADA\n-MERCALIS_SEM_LINHAS_1", RowsMissing::Why::Refused},
      {"violation of PRIMARY or UNIQUE KEY constraint \"PK_PRODUTOS\"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RowsMissing> missing = rowsMissingIn(QString::fromUtf8(c.message), statements);
    ASSERT_EQ(missing.has_value(), c.why.has_value()) << c.message;
    if (missing) EXPECT_EQ(missing->why, *c.why) << c.message;
  }
  EXPECT_EQ(rowsMissingIn("exception 1\n-ZEL_ALTERACAO_RECUSADA\n-MERCALIS_SEM_LINHAS_1", statements)->message(),
            QString::fromUtf8("A origem não tem o produto."));
  EXPECT_TRUE(heldAlready("violation of PRIMARY or UNIQUE KEY constraint \"PK_OPERACOES_APLICADAS\" on table"));
  EXPECT_TRUE(rowInUse("lock conflict on no wait transaction\n-deadlock\n-update conflicts with concurrent update"));
  EXPECT_FALSE(rowInUse("violation of PRIMARY or UNIQUE KEY constraint"));
}

// The message names the parameter in capitals and without a leading x: xNome is reported as NOME,
// Embalagem as EMBALAGEM.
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
  // Numbers are held against the column's own range: 40000 is above a SmallInt's 32767, and
  // 4295968286 is 2^32 + 1000990, which cut to 32 bits would pass for an ordinary 1000990. Empty
  // text is not a number, while a parameter never given a value fits. 1234.56 fits a scale of -2
  // because it has two decimals.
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
    // An expected text ending in ": " gives only the start of the message; the rest is left open.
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
  v.taxSets[BranchId::Quiramca].icmsCpfDentro = 17.5;
  v.embalagem = 12;
  v.peso = 1.894;
  v.today = QDate(2026, 12, 25);
  ChangeIntent intent = newProductIntent(v);
  intent.values = valuesFromStore(storedValues(intent));  // as Completar reads it
  const WritePlan plan = newProductPlan(intent, [](const QString& t) { return t; });
  ASSERT_EQ(plan.databases.size(), 7u);
  QStringList order;
  for (const DatabasePlan& d : plan.databases) {
    order << d.target;
    ASSERT_EQ(d.statements.size(), 18u);
    EXPECT_TRUE(d.replay.empty()) << "the same inserts again: a code taken by another product is refused, never written over";
    EXPECT_TRUE(d.statements[0].sql.startsWith("insert into produtos ("));
    EXPECT_TRUE(d.statements[1].sql.startsWith("insert into calculo ("));
  }
  EXPECT_EQ(order.join(','), QString::fromUtf8("DORVAL,QUIRAMÇA,TERMIOLA,ORBELHA NOVA,FUNTÁ,LUMARES,VELO PONTO"));
  PlannedStatement headOffice = plan.databases[0].statements[0];
  EXPECT_EQ(headOffice.param("CD").Value().toString(), "COMERCIAL");
  EXPECT_EQ(headOffice.param("Embalagem").Value().toLongLong(), 12);
  EXPECT_DOUBLE_EQ(headOffice.param("Peso").Value().toDouble(), 1.894);
  PlannedStatement quiramca = plan.databases[1].statements[3];  // the second code's row
  EXPECT_EQ(quiramca.param("Codigo").Value().toInt(), 5000001);
  EXPECT_EQ(quiramca.param("CST_ICMS").Value().toString(), "60");
  EXPECT_DOUBLE_EQ(quiramca.param("ICMS_DUF_CPF").Value().toDouble(), 17.5);
  EXPECT_EQ(quiramca.param("Codigo_Referencia").Value().toInt(), 3100000);
  PlannedStatement commission = plan.databases[1].statements[5];
  EXPECT_TRUE(commission.mustChangeRows);
  EXPECT_DOUBLE_EQ(commission.param("xComissao").Value().toDouble(), 1.5) << "range 5 for a tyre, plus 1 for VOLSPAR";
  ChangeIntent planted = intent;
  planted.targets << "OUTRO SERVIDOR";
  EXPECT_THROW(newProductPlan(planted, [](const QString& t) { return t; }), Error);
  planted = intent;
  planted.values["codigos"] = QJsonArray{"1"};
  EXPECT_THROW(newProductPlan(planted, [](const QString& t) { return t; }), Error);
}

}  // namespace
}  // namespace mercalis::test

// A set without --demo: every table with the column types the module binds, the keys, and the
// rows that point at the other databases.
#include <gtest/gtest.h>

#include <map>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis::test {
namespace {

using Tables = std::map<QString, QString>;

const Tables kBranchTables = {
    {"PRODUTOS",
     "CODIGO integer, CODIGO_REFERENCIA integer, NOME varchar(30), TIPO varchar(30), "
     "COR varchar(3), CLASSE varchar(40), FABRICANTE varchar(30), UNIDADE varchar(2), "
     "FILO varchar(1), EMBALAGEM integer, PESO double, UNIDADEPESO varchar(2), DESPESA double, "
     "ESTOQUE_ATUAL integer, ESTOQUE_ANTERIOR integer, ESTOQUE_MINIMO integer, "
     "ESTOQUE_MAXIMO integer, CAT integer, ULTIMA_CHEGADA date, QTDADE_CHEGADA integer, "
     "CUSTO_FILIAL double, PRECO_FABRICA double, CUSTO_ENTRADA double, CUSTO_SAIDA double, "
     "DORVAL1 double, DORVAL2 double, DORVAL3 double, DORVAL4 double, VALOR_BALCAO double, "
     "COMISSAO double, QUANT1 integer, QUANT2 integer, QUANT3 integer, QUANT4 integer, "
     "ALTERADO_POR varchar(50), CFOP_DENTRO_UF integer, CFOP_FORA_UF integer, "
     "ICMS_DUF_CNPJ double, ICMS_DUF_CPF double, ICMS_FUF_CNPJ double, ICMS_FUF_CPF double, "
     "CST_ICMS varchar(2), CST_IPI varchar(2), CST_PIS varchar(2), CST_COFINS varchar(2), "
     "PIS double, COFINS double, IPI double, ICMS_ST double, NCM varchar(8), CEST varchar(7), "
     "ORIGEM_PRODUTO integer, GALPAO1 varchar(15), GALPAO2 varchar(15), GALPAO3 varchar(15), "
     "RUA1 varchar(1), RUA2 varchar(1), RUA3 varchar(1), COLUNA1 integer, COLUNA2 integer, "
     "COLUNA3 integer, LOCAL1 integer, LOCAL2 integer, LOCAL3 integer, LOCALIZACAO varchar(30), "
     "EAN varchar(13), NOVIDADES integer, OBS memo, E_NEUTRO integer, CD varchar(20)"},
    {"CALCULO",
     "LOJA varchar(20), CODIGO integer, DATA date, DT_ENTRADA date, NOTA_FISCAL double, "
     "IPI double, FINANCEIRO double, FRETE double, ICM_ENTRADA double, VALOR_FABRICA double, "
     "CAT_CALCULO integer, CAT integer, ICM_SAIDA double, ICM_DIFERENCA double, "
     "CUSTO_ENTRADA double, DESPESA double, CUSTO_SAIDA double, LUCRO double, VLR_AVISTA double, "
     "VLR_30DD double, VLR_3060DD double, VLR_306090DD double, VLR_FILIAL double, "
     "LANCADO varchar(3), PEDIDO double, VLR_FRETE double, VLR_IPI double, VLR_FINANCEIRO double, "
     "VLR_ICME double, PIS double, COFINS double, FRETE2 double, SUBSTITUICAO double"},
    {"TABELA",
     "PROMOCAO varchar(10), TITULO varchar(100), LOJA varchar(20), CODIGO integer, "
     "CLASSE varchar(40), NOME varchar(70), FILO varchar(1), CODREF integer, VALOR1 double, "
     "VALOR2 double, VALOR3 double, VALOR4 double, QUANT1 integer, QUANT2 integer, "
     "QUANT3 integer, QUANT4 integer"},
    {"CDS", "DESCRICAO varchar(20), DB varchar(255)"},
    {"OPERACOES_APLICADAS", "OPERACAO_ID char(36), USUARIO varchar(63), MOMENTO timestamp"},
};

const Tables kSupportTables = {
    {"AUTORIZA_PRODUTOS",
     "USUARIO varchar(31), CD varchar(20), CADASTRA_NOVO varchar(3), ALTERA_CADASTRO varchar(3), "
     "ALTERA_ESTOQUE varchar(3), ALTERA_FISCAL varchar(3), ALTERA_LOCALIZACAO varchar(3), "
     "VISUALIZA_PROMOCOES varchar(3), VISUALIZA_ESTOQUECDS varchar(3), TABELAS_NOVO varchar(3), "
     "TABELAS_INSERIRITEM varchar(3), TABELAS_EXCLUIRITEM varchar(3), TABELAS_EXCLUIR varchar(3), "
     "TABELAS_PROMOCOES varchar(3), TABELAS_RELATORIOS_VENDAS varchar(3), "
     "TABELAS_RELATORIOS_ESTOQUE varchar(3), TELA_PRIVILEGIOS varchar(3)"},
    {"FILIAIS_PF", "NOME varchar(30), DB varchar(255), ATIVO varchar(3)"},
    {"CONFIG_PATH", "URLIMAGENS varchar(255)"},
    {"PENDENCIAS_FILIAIS",
     "OPERACAO_ID char(36), OPERACAO varchar(40), CHAVE varchar(200), CODIGOS varchar(200), VALORES memo, "
     "USUARIO varchar(63), MOMENTO timestamp, SITUACAO varchar(12), COMPLETANDO_POR varchar(63), "
     "COMPLETANDO_DESDE timestamp"},
    {"PENDENCIAS_FILIAIS_LOJAS",
     "OPERACAO_ID char(36), POSICAO integer, LOJA varchar(30), ESTADO varchar(20), MENSAGEM varchar(1000), "
     "MOMENTO timestamp"},
};

Tables centreTables() {
  return {{"PRODUTOS", kBranchTables.at("PRODUTOS")},
          {"PEDIDOS_MESTRE", "PEDIDO integer, DATA date"},
          {"PEDIDOS_PRODUTOS", "COD_PEDIDO integer, CODIGO integer, QUANTIDADE integer"}};
}

QString typeName(int type, int subType, const QVariant& length) {
  switch (type) {
    case 8: return QStringLiteral("integer");
    case 27: return QStringLiteral("double");
    case 12: return QStringLiteral("date");
    case 35: return QStringLiteral("timestamp");
    case 14: return QStringLiteral("char(%1)").arg(length.toInt());
    case 37: return QStringLiteral("varchar(%1)").arg(length.toInt());
    case 261: return subType == 1 ? QStringLiteral("memo") : QStringLiteral("blob");
  }
  return QStringLiteral("type %1").arg(type);
}

// The user tables of a database as "COLUMN type" lists in column order.
Tables tablesOf(const TestDatabaseSet& set, const QString& db) {
  Tables tables;
  const auto rows = set.queryRows(
      db,
      "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), f.rdb$field_type, f.rdb$field_sub_type, "
      "f.rdb$character_length from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
      "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
      "where coalesce(r.rdb$system_flag, 0) = 0 order by rf.rdb$relation_name, rf.rdb$field_position");
  for (const auto& r : rows) {
    QString& columns = tables[r[0].toString()];
    if (!columns.isEmpty()) columns += QStringLiteral(", ");
    columns += r[1].toString() + QLatin1Char(' ') + typeName(r[2].toInt(), r[3].toInt(), r[4]);
  }
  return tables;
}

void expectTables(const TestDatabaseSet& set, const QString& db, const Tables& expected) {
  const Tables actual = tablesOf(set, db);
  ASSERT_EQ(actual.size(), expected.size()) << db.toStdString();
  for (const auto& [table, columns] : expected) EXPECT_EQ(actual.count(table) ? actual.at(table) : QString(), columns) << table.toStdString();
  EXPECT_EQ(set.queryValue(db, "select trim(rdb$character_set_name) from rdb$database").toString(), "WIN1252");
}

class PlainSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new TestDatabaseSet(); }
  static void TearDownTestSuite() { delete set_; }
  static TestDatabaseSet* set_;
};
TestDatabaseSet* PlainSet::set_ = nullptr;

TEST_F(PlainSet, EveryDatabaseHasItsTablesAndColumnTypes) {
  for (const Branch& b : allBranches()) expectTables(*set_, set_->branch(b.id), kBranchTables);
  expectTables(*set_, set_->support(), kSupportTables);
  ASSERT_EQ(set_->centres().size(), 2);
  for (const QString& centre : set_->centres()) expectTables(*set_, centre, centreTables());
}

TEST_F(PlainSet, DatabasesLieAtTheCataloguePathsUnderTheFolder) {
  for (const Branch& b : allBranches()) {
    const QString expected = mapCataloguePath(b.Path, set_->root());
    EXPECT_EQ(set_->branch(b.id), expected);
    EXPECT_TRUE(QFileInfo::exists(expected)) << expected.toStdString();
  }
  EXPECT_EQ(set_->support(), set_->root() + "/dados/zelsuporte.fdb");
  EXPECT_EQ(set_->result().databases.size(), 10);
}

TEST_F(PlainSet, HoldsOnlyThePointerRows) {
  const QStringList centres = set_->centres();
  for (const Branch& b : allBranches()) {
    const auto cds = set_->queryRows(set_->branch(b.id), "select descricao, db from cds");
    ASSERT_EQ(cds.size(), 2);
    EXPECT_EQ(cds[0][0].toString(), "CD MATRIZ");
    EXPECT_EQ(cds[1][0].toString(), "CD LITORAL");
    EXPECT_EQ((QStringList{cds[0][1].toString(), cds[1][1].toString()}), centres);
    for (const char* table : {"PRODUTOS", "CALCULO", "TABELA"})
      EXPECT_EQ(set_->queryValue(set_->branch(b.id), QStringLiteral("select count(*) from %1").arg(table)).toInt(), 0);
  }
  const auto filiais = set_->queryRows(set_->support(), "select nome, db, ativo from filiais_pf");
  ASSERT_EQ(filiais.size(), 7);
  for (size_t i = 0; i < 7; ++i) {
    const Branch& b = allBranches()[i];
    EXPECT_EQ(filiais[qsizetype(i)][0].toString(), b.Name);
    EXPECT_EQ(filiais[qsizetype(i)][1].toString(), set_->branch(b.id));
    EXPECT_EQ(filiais[qsizetype(i)][2].toString(), "SIM");
  }
  EXPECT_EQ(set_->queryValue(set_->support(), "select urlimagens from config_path").toString(),
            "http://127.0.0.1:8089/imagens");
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from autoriza_produtos").toInt(), 0);
  for (const QString& centre : centres)
    EXPECT_EQ(set_->queryValue(centre, "select count(*) from pedidos_mestre").toInt(), 0);
}

TEST_F(PlainSet, ItsSettingsLeadTheModuleToTheSet) {
  EXPECT_EQ(zelIniPath(), set_->iniPath());
  const IniFile ini = readZelIni();
  const ZelSettings settings = ZelSettings::fromIni(ini);
  EXPECT_FALSE(settings.webServerActive);
  EXPECT_EQ(settings.databaseServer, "");
  EXPECT_EQ(settings.databaseRoot, set_->root());
  EXPECT_EQ(settings.supportUser, "SYSDBA");
  EXPECT_EQ(settings.dbSuporte, set_->support());
  EXPECT_EQ(supportConnectionString(settings), set_->support());
  for (const Branch& b : allBranches()) EXPECT_EQ(BranchPath(b.id, settings), set_->branch(b.id));
  EXPECT_EQ(ini.text("Host", "Database"), "d:\\zel\\dados\\zel.fdb");
  EXPECT_EQ(ini.text("Host", "User"), "SYSDBA");
  EXPECT_EQ(QFileInfo(set_->iniPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(PlainSet, ARepeatedProductCodeIsRefused) {
  auto db = set_->attach(set_->branch(BranchId::Termiola));
  db->executeImmediate("insert into produtos (codigo, nome) values (1000001, 'PRIMEIRO')");
  EXPECT_THROW(db->executeImmediate("insert into produtos (codigo, nome) values (1000001, 'SEGUNDO')"), Error);
  db->executeImmediate("delete from produtos");
}

// Any login of the chain reads and writes the product tables; the tables the module only reads
// are read-only to them, and the rights are written only through the procedure that checks them.
TEST_F(PlainSet, OtherLoginsGetTheTablesTheModuleNeeds) {
  struct Case {
    QString db;
    const char* sql;
    bool allowed;
  };
  const QString branch = set_->branch(BranchId::Quiramca), support = set_->support(), centre = set_->centres()[0];
  const Case cases[] = {
      {branch, "insert into produtos (codigo, nome) values (1000002, 'TESTE')", true},
      {branch, "update produtos set nome = 'OUTRO' where codigo_referencia = 1000002", true},
      {branch, "delete from produtos where codigo = 1000002", true},
      {branch, "insert into calculo (loja, codigo) values ('VENTOSA', 1000002)", true},
      {branch, "delete from calculo", true},
      {branch, "insert into tabela (promocao, loja, codigo) values ('TESTE', 'VENTOSA', 1001000)", true},
      {branch, "delete from tabela", true},
      {branch, "select count(*) from cds", true},
      {branch, "delete from cds", false},
      {support, "select count(*) from autoriza_produtos", true},
      {support, "insert into autoriza_produtos (usuario, cd) values ('VENDEDOR', 'DORVAL')", false},
      {support, "delete from autoriza_produtos", false},
      {support, "update autoriza_produtos set tela_privilegios = 'SIM'", false},
      {support, "execute procedure zel_grava_privilegios ('VENDEDOR', 'DORVAL', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', "
                "'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM')", false},
      {support, "select count(*) from filiais_pf", true},
      {support, "update filiais_pf set ativo = 'SIM'", false},
      {support, "delete from config_path", false},
      {centre, "select count(*) from pedidos_mestre join pedidos_produtos on pedido = cod_pedido", true},
      {centre, "delete from pedidos_produtos", false},
  };
  for (const Case& c : cases) {
    auto db = fb::AttachmentHandle::attach(c.db, QStringLiteral("VENDEDOR"), QString());
    bool ran = true;
    try {
      const QString sql = QString::fromUtf8(c.sql);
      if (sql.startsWith(QLatin1String("select"))) {
        fb::TransactionHandle transaction(*db);
        fb::StatementHandle statement(*db, transaction, sql);
        DataSet rows;
        statement.fetchAll({}, rows);
      } else {
        db->executeImmediate(sql);
      }
    } catch (const Error&) {
      ran = false;
    }
    EXPECT_EQ(ran, c.allowed) << c.sql;
  }
}

}  // namespace
}  // namespace mercalis::test

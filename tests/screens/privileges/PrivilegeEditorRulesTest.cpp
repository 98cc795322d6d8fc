// What the privilege editor offers and the statements it builds.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "screens/privileges/PrivilegeEditorRules.h"

namespace mercalis {
namespace {

// Checks the editor's rules as plain functions, without a window or a database: the filtered user
// list, the captions and stored values of the rights, and the SQL text.
TEST(PrivilegeEditorRules, OffersEveryUserButSysdbaSorted) {
  // SYSDBA is dropped in whatever case it is written, but only as a whole name, so SYSDBA2 stays.
  // Names that differ only in case are both kept, with BETO before Beto although they came in the
  // other order.
  EXPECT_EQ(offeredUsers({"VENDEDOR", "SYSDBA", "caixa", "sysdba", "GERENTE", "SysDba", "SYSDBA2", "Beto", "BETO"}),
            QStringList({"BETO", "Beto", "caixa", "GERENTE", "SYSDBA2", "VENDEDOR"}));
  EXPECT_EQ(offeredUsers({}), QStringList());
}

TEST(PrivilegeEditorRules, CaptionsFollowTheRightColumns) {
  EXPECT_EQ(rightCaptions()[0], "Inserir produto");
  // The index is the right's place among the fifteen columns, counted from 0.
  EXPECT_EQ(rightCaptions()[6], "Estoque por CDs");
  EXPECT_EQ(rightCaptions()[7], "Criar Tabela");
  EXPECT_EQ(rightCaptions()[14], "Privilégios");
  EXPECT_EQ(storedRightValue(true), "SIM");
  EXPECT_EQ(storedRightValue(false), "NÃO");
}

TEST(PrivilegeEditorRules, StatementsTakeUserAndBranchAsParameters) {
  EXPECT_EQ(rightsSelectSql(), "Select * From Autoriza_Produtos Where Usuario = :xUsuario and CD = :xCD");
  EXPECT_EQ(rightsSaveSql(),
            "Execute Procedure Zel_Grava_Privilegios (:Usuario, :Cd, :Cadastra_Novo, :Altera_Cadastro, "
            ":Altera_Estoque, :Altera_Fiscal, :Altera_Localizacao, :Visualiza_Promocoes, :Visualiza_EstoqueCds, "
            ":Tabelas_Novo, :Tabelas_InserirItem, :Tabelas_ExcluirItem, :Tabelas_Excluir, :Tabelas_Promocoes, "
            ":Tabelas_Relatorios_Vendas, :Tabelas_Relatorios_Estoque, :Tela_Privilegios)");
}

}  // namespace
}  // namespace mercalis

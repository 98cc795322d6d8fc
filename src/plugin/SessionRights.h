#pragma once
// The current user's rights for the branch selected when the permission gate last ran.
#include <QString>
#include <array>

namespace mercalis {

struct SessionRightsRecord {
  bool Cadastra_Novo = false;
  bool Altera_Cadastro = false;
  bool Altera_Estoque = false;
  bool Altera_Fiscal = false;
  bool Altera_Localizacao = false;
  bool Visualiza_Promocoes = false;
  bool Visualiza_EstoqueCds = false;
  bool Tabelas_Novo = false;
  bool Tabelas_InserirItem = false;
  bool Tabelas_ExcluirItem = false;
  bool Tabelas_Excluir = false;
  bool Tabelas_Promocoes = false;
  bool Tabelas_Relatorios_Vendas = false;
  bool Tabelas_Relatorios_Estoque = false;
  bool Tela_Privilegios = false;

  void grantAll();
  void clear();
};

// The fifteen rights in the order of their Autoriza_Produtos columns.
struct SessionRight {
  const char* column;  // "Cadastra_Novo"
  bool SessionRightsRecord::*flag;
};
const std::array<SessionRight, 15>& sessionRightColumns();

extern SessionRightsRecord SessionRights;

}  // namespace mercalis

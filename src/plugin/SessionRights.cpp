/*
 * Keeps the process-wide rights record and one table that pairs a column name with the member it
 * stands for. grantAll and clear walk that table through member pointers, so a right left out of
 * it would keep its old value in both.
 */
#include "plugin/SessionRights.h"

namespace mercalis {

SessionRightsRecord SessionRights;

const std::array<SessionRight, 15>& sessionRightColumns() {
  using R = SessionRightsRecord;
  // The size is fixed at 15: a sixteenth entry does not compile, while a dropped one leaves a null
  // flag that grantAll and clear would write through.
  static const std::array<SessionRight, 15> columns = {{
      {"Cadastra_Novo", &R::Cadastra_Novo},
      {"Altera_Cadastro", &R::Altera_Cadastro},
      {"Altera_Estoque", &R::Altera_Estoque},
      {"Altera_Fiscal", &R::Altera_Fiscal},
      {"Altera_Localizacao", &R::Altera_Localizacao},
      {"Visualiza_Promocoes", &R::Visualiza_Promocoes},
      {"Visualiza_EstoqueCds", &R::Visualiza_EstoqueCds},
      {"Tabelas_Novo", &R::Tabelas_Novo},
      {"Tabelas_InserirItem", &R::Tabelas_InserirItem},
      {"Tabelas_ExcluirItem", &R::Tabelas_ExcluirItem},
      {"Tabelas_Excluir", &R::Tabelas_Excluir},
      {"Tabelas_Promocoes", &R::Tabelas_Promocoes},
      {"Tabelas_Relatorios_Vendas", &R::Tabelas_Relatorios_Vendas},
      {"Tabelas_Relatorios_Estoque", &R::Tabelas_Relatorios_Estoque},
      {"Tela_Privilegios", &R::Tela_Privilegios},
  }};
  return columns;
}

void SessionRightsRecord::grantAll() {
  for (const SessionRight& right : sessionRightColumns()) this->*right.flag = true;
}

void SessionRightsRecord::clear() {
  for (const SessionRight& right : sessionRightColumns()) this->*right.flag = false;
}

}  // namespace mercalis

#include "screens/privileges/PrivilegeEditorRules.h"

#include <algorithm>

#include "plugin/SessionRights.h"

namespace mercalis {

QStringList offeredUsers(const QStringList& serverUsers) {
  QStringList users;
  for (const QString& user : serverUsers)
    if (user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) != 0) users << user;
  std::stable_sort(users.begin(), users.end(), [](const QString& a, const QString& b) {
    // Names that differ in letter case alone fall back to an exact comparison, so "ANA" always
    // comes before "ana", whatever order the server gave.
    const int caseless = a.compare(b, Qt::CaseInsensitive);
    return caseless != 0 ? caseless < 0 : a < b;
  });
  return users;
}

const std::array<QString, 15>& rightCaptions() {
  static const std::array<QString, 15> captions = {
      QStringLiteral("Inserir produto"),
      QStringLiteral("Dados Cadastrais"),
      QStringLiteral("Estoque Mínimo/Máximo"),
      QStringLiteral("Indices Fiscal"),
      QStringLiteral("Localização e Armazenagem"),
      QStringLiteral("Visualizar Promoções"),
      QStringLiteral("Estoque por CDs"),
      QStringLiteral("Criar Tabela"),
      QStringLiteral("Inserir Produto em Tabela"),
      QStringLiteral("Excluir Item da Tabela"),
      QStringLiteral("Excluir Tabela"),
      QStringLiteral("Promoções"),
      QStringLiteral("Imprimir Tabela de Vendas"),
      QStringLiteral("Imprimir Estoque de Lojas"),
      QStringLiteral("Privilégios"),
  };
  return captions;
}

QString storedRightValue(bool granted) { return granted ? QStringLiteral("SIM") : QStringLiteral("NÃO"); }

QString rightsSelectSql() {
  return QStringLiteral("Select * From Autoriza_Produtos Where Usuario = :xUsuario and CD = :xCD");
}

QString rightsSaveSql() {
  QStringList columns{QStringLiteral("Usuario"), QStringLiteral("Cd")};
  for (const SessionRight& right : sessionRightColumns()) columns << QLatin1String(right.column);
  // The pattern supplies the first colon and the separator the others: Usuario, Cd and a column X
  // become "(:Usuario, :Cd, :X)". The procedure receives its arguments by position, so the order
  // matters.
  return QStringLiteral("Execute Procedure Zel_Grava_Privilegios (:%1)").arg(columns.join(QStringLiteral(", :")));
}

QString rightsCopySql() { return QStringLiteral("execute procedure ZEL_COPIA_PRIVILEGIOS (:Origem, :Destino)"); }

QStringList copySources(const QStringList& offered, const QString& user) {
  QStringList sources = offered;
  sources.removeAll(user);
  return sources;
}

}  // namespace mercalis

#include "screens/main/QuickEdit.h"

#include "data/SqlParams.h"

namespace mercalis {

std::optional<QuickEditPosition> quickEditPosition(int gridPosition) {
  switch (gridPosition) {
    case 0:  // OBS
    case 11:  // UNIDADE
    case 21:  // EMBALAGEM
      return QuickEditPosition{};
    case 2:  // NOME
    case 3:  // TIPO
    case 5:  // FABRICANTE
      return QuickEditPosition{30};
    case 4:  // COR
      return QuickEditPosition{3};
    case 6:  // CLASSE
      return QuickEditPosition{40};
    case 22:  // FILO
      return QuickEditPosition{2};
    case 45:  // NCM
      return QuickEditPosition{8};
    case 46:  // CEST
      return QuickEditPosition{7};
    case 48:  // NOVIDADES: the mark of one store
      return QuickEditPosition{0, false};
    default:
      return std::nullopt;
  }
}

QString quickEditSql(const QString& fieldName, const QString& text, int codigo) {
  return QStringLiteral("Update Produtos Set ") + fieldName + QStringLiteral(" = ") + QuotedSqlString(text.trimmed()) +
         QStringLiteral(" Where Codigo_Referencia = ") + QString::number(codigo);
}

QString activeBranchesSql() { return QStringLiteral("Select Nome, Db From Filiais_PF Where Ativo = 'SIM'"); }

}  // namespace mercalis

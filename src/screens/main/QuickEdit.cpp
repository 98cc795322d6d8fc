/*
 * Decides which grid cells can be edited in place and builds the plan that stores such an edit.
 * The position gives the length limit and the reach of the change; the plan then holds the same
 * update once per target database. Nothing is written here.
 */
#include "screens/main/QuickEdit.h"

namespace mercalis {

std::optional<QuickEditPosition> quickEditPosition(int gridPosition) {
  // These numbers are the indexes of the entries in productGridColumns and must change with them.
  switch (gridPosition) {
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

QString quickEditSql(const QString& fieldName) {
  // For COR this gives "Set COR = :xCOR"; quickEditPlan builds the parameter name the same way, so
  // the two must stay alike.
  return QStringLiteral("Update Produtos Set ") + fieldName + QStringLiteral(" = :x") + fieldName +
         QStringLiteral(" Where Codigo_Referencia = :xCodigo");
}

QString activeBranchesSql() { return QStringLiteral("Select Nome, Db From Filiais_PF Where Ativo = 'SIM'"); }

WritePlan quickEditPlan(const QString& fieldName, const QString& text, int64_t reference,
                        const std::vector<QuickEditTarget>& targets) {
  WritePlan plan;
  plan.operation = QStringLiteral("Alteração de ") + fieldName.toUpper();
  plan.codes = QString::number(reference);
  for (const auto& [name, connection] : targets) {
    PlannedStatement update(quickEditSql(fieldName), true);
    update.noRowsMessage = QStringLiteral("O produto %1 não está cadastrado nesta loja.").arg(reference);
    update.param(QStringLiteral("x") + fieldName).setAsString(text.trimmed());
    update.param(QStringLiteral("xCodigo")).setAsLargeInt(reference);
    // Every target gets its own copy of the statement, with its values already bound.
    plan.addDatabase(name, connection).statements.push_back(update);
  }
  return plan;
}

}  // namespace mercalis

/*
 * Builds, without running anything, a write plan that holds the same registration update once for
 * each branch operationOrder lists, bound afresh and filed under that branch's name and
 * connection.
 */
#include "screens/registration/RegistrationEditPlan.h"

#include "screens/registration/ProductEditSql.h"

namespace mercalis {

WritePlan registrationEditPlan(const RegistrationEdit& edit, const std::function<QString(BranchId)>& connectionOf) {
  WritePlan plan;
  plan.operation = QStringLiteral("Alteração do cadastro");
  plan.codes = QString::number(edit.codigo);
  plan.right = QStringLiteral("Altera_Cadastro");
  for (BranchId branch : operationOrder(BranchOperation::RegistrationEdit)) {
    PlannedStatement update(registrationUpdateSql());
    auto p = [&update](const char* name) -> TParam& { return update.param(QLatin1String(name)); };
    p("xNome").setAsString(edit.nome);
    p("xTipo").setAsString(edit.tipo);
    p("xCor").setAsString(edit.cor);
    p("xClasse").setAsString(edit.classe);
    p("xFilo").setAsString(edit.filo);
    p("xFabricante").setAsString(edit.fabricante);
    p("xUnidade").setAsString(edit.unidade);
    p("xCodRef").setAsLargeInt(edit.referencia);
    p("xAlterado").setAsString(edit.alteradoPor);
    // The text "0" stands for no bar code and is bound as an empty string; other text goes in as
    // given.
    p("xEAN").setAsString(edit.ean == QLatin1String("0") ? QString() : edit.ean);
    // The key of the family, while xCodRef above is the reference its rows take; swapping the two
    // would write another family.
    p("xCodigo").setAsLargeInt(edit.codigo);
    plan.addDatabase(branchOf(branch).Name, connectionOf(branch)).statements.push_back(update);
  }
  return plan;
}

}  // namespace mercalis

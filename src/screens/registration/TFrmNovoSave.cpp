// The new product's save: six codes into each of the seven databases, three statements each.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/StatementSteps.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/registration/NewProductEntry.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/ProductCommission.h"
#include "screens/registration/TFrmNovo.h"

namespace mercalis {

void TFrmNovo::btGravarClick() {
  NewProductEntry entry;
  entry.codes = codes();
  entry.nome = eNome->text();
  entry.tipo = eTipo->text();
  entry.fabricante = eFabricante->text();
  entry.unidade = eUnidade->text();
  entry.filo = eFilo->text();
  entry.comissaoText = eComissao->text();
  entry.ncmText = eNCM->text();
  if (const QStringList errors = newProductErrors(entry); !errors.isEmpty()) {
    Dialogs::error(newProductErrorsMessage(errors));
    return;
  }

  saveProgress_.begin(entry.codes);
  try {
    BusyCursor busy;
    for (BranchId branch : operationOrder(BranchOperation::NewProductInsertion)) {
      if (saveProgress_.holdsProduct(branch)) continue;  // written by the save that failed
      showStatus(newProductSaveProgressText(branch));
      IBDados.Close();
      IBDados.setDatabaseName(BranchPath(branch));
      for (int64_t code : entry.codes) GravarProduto(code, taxSetOf(branch).key);
      IBDados.Open();
    }
  } catch (const std::exception& e) {
    Label1->clear();
    Dialogs::error(messageOf(e) + QLatin1Char('\r') + saveProgress_.writtenSoFarText());
    return;
  }
  saveProgress_.clear();
  Label1->clear();
  LimparCampos();
  btGravar->setEnabled(false);
  Dialogs::information(QStringLiteral("Dados gravado...."));
  eCodigo->setFocus();
}

void TFrmNovo::GravarProduto(int64_t code, const QString& branchKey) {
  const std::optional<BranchId> branch = newProductBranch(branchKey);
  if (!branch) throw Error(QStringLiteral("Loja desconhecida: ") + branchKey);
  for (NewProductStatement statement :
       {NewProductStatement::Product, NewProductStatement::CostRecord, NewProductStatement::Commission}) {
    if (saveProgress_.isWritten(*branch, code, statement)) continue;
    runStatement(statement, *branch, code);
    saveProgress_.markWritten(*branch, code, statement);
  }
}

void TFrmNovo::runStatement(NewProductStatement statement, BranchId branch, int64_t code) {
  switch (statement) {
    case NewProductStatement::Product:
      beginChange(Qry_Gravar, newProductInsertSql());
      bindProductRow(code, branch);
      break;
    case NewProductStatement::CostRecord:
      beginChange(Qry_Gravar, newProductCostRecordSql());
      bindCostRecord(code);
      break;
    case NewProductStatement::Commission:
      beginChange(Qry_Gravar, newProductCommissionSql());
      Qry_Gravar.ParamByName(QStringLiteral("xCodigo")).setAsInteger(int32_t(code));
      Qry_Gravar.ParamByName(QStringLiteral("xComissao"))
          .setAsFloat(productCommission(int(code), eNome->text(), eClasse->text(), eFabricante->text()));
      break;
  }
  commitChange(Qry_Gravar);
}

void TFrmNovo::bindProductRow(int64_t code, BranchId branch) {
  const TaxSetValues tax = taxSetValues(branch);
  auto param = [this](const char* name) -> TParam& { return Qry_Gravar.ParamByName(QLatin1String(name)); };
  param("Codigo").setAsInteger(int32_t(code));
  param("Nome").setAsString(eNome->text());
  param("Fabricante").setAsString(eFabricante->text());
  param("Classe").setAsString(eClasse->text());
  param("Tipo").setAsString(eTipo->text());
  param("Cor").setAsString(eCor->text());
  param("Unidade").setAsString(eUnidade->text());
  param("Filo").setAsString(eFilo->text());
  param("Embalagem").setAsInteger(int32_t(eEmbalagem->integerValue()));
  param("Peso").setAsFloat(ePeso->value());
  param("Despesa").setAsInteger(int32_t(eDespesas->integerValue()));  // the whole part only
  param("Estoque_Minimo").setAsInteger(int32_t(eEstoqueMinimo->integerValue()));
  param("Estoque_Maximo").setAsInteger(int32_t(eEstoqueMaximo->integerValue()));
  param("CFOP_Dentro_UF").setAsInteger(tax.cfopDentro);
  param("CFOP_Fora_UF").setAsInteger(tax.cfopFora);
  param("ICMS_DUF_CNPJ").setAsFloat(tax.icmsCnpjDentro);
  param("ICMS_FUF_CNPJ").setAsFloat(tax.icmsCnpjFora);
  param("ICMS_DUF_CPF").setAsFloat(tax.icmsCpfDentro);
  param("ICMS_FUF_CPF").setAsFloat(tax.icmsCpfFora);
  param("CST_PIS").setAsString(tax.cstPisCofins);
  param("CST_Cofins").setAsString(tax.cstPisCofins);
  param("CST_IPI").setAsString(tax.cstIpi);
  param("CST_ICMS").setAsString(tax.cstIcms);
  param("PIS").setAsFloat(tax.pis);
  param("Cofins").setAsFloat(tax.cofins);
  param("IPI").setAsFloat(tax.ipi);
  param("ICMS_ST").setAsFloat(tax.st);
  param("NCM").setAsString(eNCM->text());
  param("Origem_Produto").setAsInteger(origemItems->checkedId() < 0 ? 0 : origemItems->checkedId());
  param("Codigo_Referencia").setAsInteger(int32_t(eCodigo->integerValue()));
  for (const char* zero : {"Estoque_Atual", "E_Neutro"}) param(zero).setAsInteger(0);
  for (const char* price : {"Dorval1", "Dorval2", "Dorval3", "Dorval4"}) param(price).setAsFloat(0);
  param("CD").setAsString(newProductCd(branch, eCodigo->integerValue()));
  param("Cest").setAsString(eCest->text());
}

void TFrmNovo::bindCostRecord(int64_t code) {
  const QDate today = QDate::currentDate();
  for (int i = 0; i < Qry_Gravar.Params().Count(); ++i) Qry_Gravar.Params()[i].setAsFloat(0);
  Qry_Gravar.ParamByName(QStringLiteral("Loja")).setAsString(QStringLiteral("VENTOSA"));
  Qry_Gravar.ParamByName(QStringLiteral("Codigo")).setAsInteger(int32_t(code));
  Qry_Gravar.ParamByName(QStringLiteral("Data")).setAsDate(today);
  Qry_Gravar.ParamByName(QStringLiteral("Dt_Entrada")).setAsDate(today);
  Qry_Gravar.ParamByName(QStringLiteral("Lancado")).setAsString(QStringLiteral("SIM"));
  Qry_Gravar.ParamByName(QStringLiteral("Cat")).setAsInteger(0);
}

}  // namespace mercalis

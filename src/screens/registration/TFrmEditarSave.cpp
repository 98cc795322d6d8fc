// The product editor's five saves.
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStatusBar>
#include <vector>

#include "data/StatementSteps.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/NumberEdit.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/registration/ChangeStamp.h"
#include "screens/registration/ProductCommission.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/ProductEditSql.h"
#include "screens/registration/RegistrationEditPlan.h"
#include "screens/registration/TFrmEditar.h"
#include "util/BarCode.h"
#include "util/BranchChange.h"
#include "util/BranchSaveHistory.h"
#include "util/BranchConnections.h"

namespace mercalis {

// The lookup goes to whatever statement Qry_Geral holds now, so call this only after beginRead,
// beginChange or a new SQL text has put the matching statement there.
TParam& TFrmEditar::param(const char* name) { return Qry_Geral.ParamByName(QLatin1String(name)); }

void TFrmEditar::AdvGlowButton1Click() {
  if (eEAN->integerValue() > 0 && eEAN->text().size() != 13) {
    Dialogs::error(QStringLiteral("Código de barra menor que 13 digitos..."));
    eEAN->setFocus();
    return;
  }
  if (eEAN->text().size() == 13 && !isValidGtin13(eEAN->text()) &&
      !Dialogs::confirm(QStringLiteral("O dígito verificador do código de barras não confere. Gravar assim mesmo?"))) {
    eEAN->setFocus();
    return;
  }
  RegistrationEdit edit;
  edit.codigo = eCodigo->integerValue();
  edit.referencia = eCodRef->integerValue();
  edit.nome = eNome->text();
  edit.tipo = eTipo->text();
  edit.cor = eCor->text();
  edit.classe = eClasse->text();
  edit.filo = eFilo->text();
  edit.fabricante = eFabricante->text();
  edit.unidade = eUnidade->text();
  edit.ean = eEAN->text();
  edit.alteradoPor = changeStamp(PluginState.UserName, QDateTime::currentDateTime());
  edit.old = loadedRegistration_;
  // Every row of the family takes the commission of its own code for the new values, in the
  // same transaction: a branch completed later never keeps the old name's commission.
  beginRead(Qry_Geral, priceFamilySql());
  param("xCodigo").setAsInteger(int32_t(edit.codigo));
  Qry_Geral.Open();
  for (Qry_Geral.First(); !Qry_Geral.Eof(); Qry_Geral.Next()) {
    const int32_t code = Qry_Geral.FieldByName(QStringLiteral("Codigo")).AsInteger();
    edit.commissions.emplace_back(code, productCommission(code, edit.nome, edit.classe, edit.fabricante));
  }
  Tra_Geral.setActive(false);
  if (!registrationSaves_)
    registrationSaves_ = std::make_unique<BranchChange>(*this, ibDados.Params(), [this](const QString& target) {
      StatusBar1->showMessage(target.isEmpty() ? QString() : QStringLiteral("Gravando dados ") + target);
      StatusBar1->repaint();
    });
  const BranchConnections connections;
  // Saved everywhere, the values written are those the next save starts from.
  if (registrationSaves_->run(registrationEditPlan(registrationEditIntent(edit), connections), QStringLiteral("Dados gravado")))
    loadedRegistration_ = guardedFieldsOf(edit);
  StatusBar1->clearMessage();
  eCodigo->setFocus();
}

void TFrmEditar::btVMClick() {
  const auto history = historyOf("Comissão e preço de balcão", eCodigo->integerValue(), {"COMISSAO", "VALOR_BALCAO"});
  // Each row of the family keeps the commission of its own code (a promotional copy's range
  // gives it less than the product), with the manufacturer's addition of the insertion.
  beginRead(Qry_Geral, priceFamilySql());
  param("xCodigo").setAsInteger(int32_t(eCodigo->integerValue()));
  Qry_Geral.Open();
  struct Row {
    int32_t code;
    double commission;
  };
  std::vector<Row> family;
  bool commissionChanged = false;
  for (Qry_Geral.First(); !Qry_Geral.Eof(); Qry_Geral.Next()) {
    const int32_t code = Qry_Geral.FieldByName(QStringLiteral("Codigo")).AsInteger();
    family.push_back({code, productCommission(code, Qry_Geral.FieldByName(QStringLiteral("Nome")).AsString(),
                                              Qry_Geral.FieldByName(QStringLiteral("Classe")).AsString(),
                                              Qry_Geral.FieldByName(QStringLiteral("Fabricante")).AsString())});
    const Field& stored = Qry_Geral.FieldByName(QStringLiteral("Comissao"));
    commissionChanged = commissionChanged || stored.IsNull() || stored.AsFloat() != family.back().commission;
  }
  beginChange(Qry_Geral, newProductCommissionSql());  // one row's commission
  for (const Row& row : family) {  // one transaction: the family changes whole or not at all
    param("xComissao").setAsFloat(row.commission);
    param("xCodigo").setAsInteger(row.code);
    Qry_Geral.ExecSQL();
  }
  // The counter price is the shown product's own, written only when it was changed.
  const bool priceChanged = eBalcao->value() != shownBalcao_;
  if (priceChanged) {
    Qry_Geral.Close();
    Qry_Geral.SQL().setText(counterPriceUpdateSql());
    param("xValor_Balcao").setAsFloat(eBalcao->value());
    param("xCodigo").setAsInteger(int32_t(eCodigo->integerValue()));
    Qry_Geral.ExecSQL();
  }
  Tra_Geral.Commit();
  Tra_Geral.setActive(false);
  if (priceChanged) shownBalcao_ = eBalcao->value();
  wrote_ = wrote_ || priceChanged || commissionChanged;
  if (priceChanged || commissionChanged) recordHistory(*history);
}

std::unique_ptr<BranchSaveHistory> TFrmEditar::historyOf(const char* what, qint64 code, const QStringList& columns) {
  TKestIBDatabase& database = *Qry_Geral.Database;
  const int position = mainScreenPositionFromDatabaseName(database.DatabaseName());
  const QString branch = position >= 0 && position < int(mainScreenBranches().size())
                             ? branchOf(mainScreenBranches()[size_t(position)]).Name
                             : database.DatabaseName();
  return std::make_unique<BranchSaveHistory>(database, database.Params(), branch, code, QString::fromUtf8(what), columns);
}

void TFrmEditar::recordHistory(BranchSaveHistory& history) {
  if (const QString problem = history.recordChanges(); !problem.isEmpty()) StatusBar1->showMessage(problem);
}

void TFrmEditar::AdvGlowButton3Click() {
  const auto history = historyOf("Estoque mínimo e máximo", eCodigo->integerValue(), {"ESTOQUE_MINIMO", "ESTOQUE_MAXIMO"});
  beginChange(Qry_Geral, stockUpdateSql());
  param("xMinimo").setAsInteger(int32_t(eMinimo->integerValue()));
  param("xMaximo").setAsInteger(int32_t(eMaximo->integerValue()));
  param("xCodigo").setAsInteger(int32_t(eCodigo->integerValue()));
  commitChange(Qry_Geral);
  recordHistory(*history);
  Dialogs::information(QStringLiteral("Dados gravado"));
}

void TFrmEditar::AdvGlowButton4Click() {
  const int64_t code = eCodigo->integerValue();
  const auto history = historyOf("Dados fiscais", code,
                                 {"CFOP_DENTRO_UF", "CFOP_FORA_UF", "CST_PIS", "PIS", "COFINS", "CST_COFINS", "CST_IPI", "IPI",
                                  "ICMS_DUF_CNPJ", "ICMS_DUF_CPF", "ICMS_FUF_CNPJ", "ICMS_FUF_CPF", "CST_ICMS", "ICMS_ST", "NCM",
                                  "CEST", "ORIGEM_PRODUTO"});
  beginChange(Qry_Geral, taxUpdateSql());
  param("CFOP_Dentro_Uf").setAsInteger(int32_t(eCFOPDentro->integerValue()));
  param("CFOP_Fora_Uf").setAsInteger(int32_t(eCFOPFora->integerValue()));
  param("Cst_Pis").setAsString(eCSTPIS->text());
  param("Pis").setAsFloat(ePIS->value());
  param("Cofins").setAsFloat(eCOFINS->value());
  param("Cst_Cofins").setAsString(eCSTCOFINS->text());
  param("Cst_IPI").setAsString(eCSTIPI->text());
  param("IPI").setAsFloat(eIPI->value());
  param("Icms_Duf_Cnpj").setAsFloat(eICMSDentroCNPJ->value());
  param("Icms_Duf_Cpf").setAsFloat(eICMSDentroCPF->value());
  param("Icms_Fuf_Cnpj").setAsFloat(eICMSForaCNPJ->value());
  param("ICMS_Fuf_Cpf").setAsFloat(eICMSForaCPF->value());
  param("Cst_Icms").setAsString(eCSTICMS->text());
  param("Icms_St").setAsFloat(eSUBSTITUICAO->value());
  param("NCM").setAsString(eNCM->text());
  param("Cest").setAsString(eCest->text());
  param("Origem_Produto").setAsFloat(eORIGEM->value());
  param("xCodigo").setAsInteger(int32_t(code));
  commitChange(Qry_Geral);
  recordHistory(*history);

  // The promotion lists take the product's quantities and prices.
  beginRead(Qry_Geral, tierPricesSql());
  param("xCodigo").setAsInteger(int32_t(code));
  Qry_Geral.Open();
  TierPrices tiers;  // no row gives zeros
  if (!Qry_Geral.IsEmpty()) {
    for (int i = 0; i < 4; ++i) {
      tiers.quant[size_t(i)] = Qry_Geral.fieldAt(i).AsInteger();
      tiers.valor[size_t(i)] = Qry_Geral.fieldAt(4 + i).AsFloat();
    }
  }
  if (code >= 5000000) {
    const QString listName = fixedListNameOf(code);
    updatePromotionList(code, QStringLiteral("VENTOSA"), &listName, tiers);
  }
  // The other stores' rows keep the list they are in.
  for (const char* store : {"QUIRAMCA", "TERMIOLA", "FUNTA", "ORBELHA"})
    updatePromotionList(code, QLatin1String(store), nullptr, tiers);
  Dialogs::information(QStringLiteral("Dados gravado"));
}

// Updates one store's row for the code and commits it. A null listName picks the statement that
// leaves the list alone; xPromocao is then not set either, so the two tests must agree.
void TFrmEditar::updatePromotionList(int64_t code, const QString& store, const QString* listName,
                                     const TierPrices& tiers) {
  beginChange(Qry_Geral, promotionListUpdateSql(listName != nullptr));
  for (int i = 0; i < 4; ++i) {
    // Parameter names count from 1 and the arrays from 0: i = 0 fills xQuant1 and xValor1.
    const QByteArray n = QByteArray::number(i + 1);
    param(("xQuant" + n).constData()).setAsInteger(tiers.quant[size_t(i)]);
    param(("xValor" + n).constData()).setAsFloat(tiers.valor[size_t(i)]);
  }
  if (listName) param("xPromocao").setAsString(*listName);
  param("xCodigo").setAsInteger(int32_t(code));
  param("xLoja").setAsString(store);
  commitChange(Qry_Geral);
}

void TFrmEditar::AdvGlowButton5Click() {
  beginRead(Qry_Geral, storageReferenceSql());
  param("xCodigo").setAsInteger(int32_t(eCodigo->integerValue()));
  Qry_Geral.Open();
  const int32_t reference = Qry_Geral.IsEmpty() ? 0 : Qry_Geral.FieldByName(QStringLiteral("Codigo_Referencia")).AsInteger();

  const auto history =
      historyOf("Armazenagem", reference, {"EMBALAGEM", "PESO", "UNIDADEPESO", "GALPAO1", "GALPAO2", "GALPAO3", "RUA1", "RUA2",
                                           "RUA3", "COLUNA1", "COLUNA2", "COLUNA3", "LOCAL1", "LOCAL2", "LOCAL3"});
  beginChange(Qry_Geral, storageUpdateSql());
  param("xEmbalagem").setAsInteger(int32_t(eEmbalagem->integerValue()));
  param("xPeso").setAsFloat(ePeso->value());
  param("xUnidadePeso").setAsString(eUnidadePeso->currentText());
  for (int i = 0; i < 3; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    param(("xGalpao" + n).constData()).setAsString(eGalpao[size_t(i)]->currentText());
    TParam& rua = param(("xRua" + n).constData());
    if (eRua[size_t(i)]->currentIndex() >= 0)
      rua.setAsString(eRua[size_t(i)]->currentText());
    else if (storedRua_[size_t(i)].isValid())  // a street that is none of the list's stays as stored
      rua.setAsString(storedRua_[size_t(i)].toString());
    else
      rua.Clear();
    param(("xColuna" + n).constData()).setAsFloat(eColuna[size_t(i)]->value());
    param(("xLocal" + n).constData()).setAsFloat(eSecao[size_t(i)]->value());
  }
  param("xCodigo").setAsInteger(reference);
  commitChange(Qry_Geral);
  recordHistory(*history);
  Dialogs::information(QStringLiteral("Dados gravado"));
}

}  // namespace mercalis

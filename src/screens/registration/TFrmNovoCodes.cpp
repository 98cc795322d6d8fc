// The new-product screen's codes: the proposal over the seven databases and the import of an
// existing product's data.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "data/EngineReasons.h"
#include "data/StatementSteps.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/NumberEdit.h"
#include "plugin/Branch.h"
#include "screens/registration/CodeAllocation.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/TFrmNovo.h"

namespace mercalis {

void TFrmNovo::AdvGlowButton2Click() {
  showStatus(QStringLiteral("Aguarde... Localizando Códigos"));
  Pages1->setCurrentIndex(0);
  LocalizarCodigos();
  eNome->setFocus();
  Label1->clear();
}

void TFrmNovo::LocalizarCodigos() {
  BusyCursor busy;
  CodeTallies tallies{};
  bool first = true;
  for (BranchId branch : operationOrder(BranchOperation::CodeAllocation)) {
    showStatus(codeAllocationProgressText(branch));
    try {
      reconnect(IBDados, BranchPath(branch));
      beginRead(QryDados, codeAllocationSql());
      const CodeSubRange range = ordinarySubRange(eCodigo->text());
      QryDados.ParamByName(QStringLiteral("xCodigo1")).setAsInteger(range.from);
      QryDados.ParamByName(QStringLiteral("xCodigo2")).setAsInteger(range.to);
      QryDados.Open();
    } catch (const std::exception& e) {
      throw stoppedBeforeWriting(branchOf(branch).Name, QStringLiteral("consultar os códigos"), e);
    }
    const Field& codigo = QryDados.FieldByName(QStringLiteral("Codigo"));
    for (QryDados.First(); !QryDados.Eof(); QryDados.Next())
      countAllocatedCode(tallies, codigo.IsNull() ? 0 : codigo.AsLargeInt(), first);
    first = false;
  }
  // Only a complete run reaches the fields.
  const auto fields = codeFields();
  for (size_t i = 0; i < fields.size(); ++i) fields[i]->setValue(tallies[i]);
}

// Copies a product's descriptive data but touches neither the codes nor the tax sets. It serves
// both import queries, so each must return all the columns named here.
void TFrmNovo::fillFromProduct(const DataSet& product) {
  auto text = [&](const char* column) { return product.FieldByName(QLatin1String(column)).AsString(); };
  auto number = [&](const char* column) { return product.FieldByName(QLatin1String(column)).AsFloat(); };
  auto integer = [&](const char* column) { return double(product.FieldByName(QLatin1String(column)).AsInteger()); };
  eNome->setText(text("Nome"));
  eTipo->setText(text("Tipo"));
  eClasse->setText(text("Classe"));
  eFabricante->setText(text("Fabricante"));
  eCor->setText(text("Cor"));
  eUnidade->setText(text("Unidade"));
  eFilo->setText(text("Filo"));
  eComissao->setValue(number("Comissao"));
  eNCM->setText(text("NCM"));
  eCest->setText(text("CEST"));
  eEmbalagem->setValue(integer("Embalagem"));
  eEstoqueMinimo->setValue(integer("Estoque_Minimo"));
  eEstoqueMaximo->setValue(integer("Estoque_Maximo"));
  ePeso->setValue(number("Peso"));
  // The cast drops the decimals without rounding: 12.90 is shown as 12.
  eDespesas->setValue(double(int64_t(number("Despesa"))));
  // button() gives null for an id outside 0 to 7, and the origin chosen before then stays.
  if (QAbstractButton* origin = origemItems->button(product.FieldByName(QStringLiteral("Origem_Produto")).AsInteger()))
    origin->setChecked(true);
}

void TFrmNovo::showImported() {
  Pages1->setCurrentIndex(0);
  eTipo->setFocus();
}

// Looks the typed number up as a code in the current database first, then as a family in the head
// office. Only the second way replaces codes.
void TFrmNovo::ImportarProduto() {
  // Codes must have been proposed before: an eCodigo below 1000000, such as a cleared field, stops
  // here.
  if (eCodigo->integerValue() < 1000000) {
    Dialogs::error(QStringLiteral("Clique no botão OK primeiro"));
    return;
  }
  QString typed;
  if (!Dialogs::input(QStringLiteral("Importação de dados..."),
                      QStringLiteral("Digite o código do produto a ser importado..."), typed))
    return;
  const auto invalid = [this] {
    Dialogs::error(QStringLiteral("Código inválido...."));
    eNome->setFocus();
  };
  bool whole = false;
  // toInt reports failure for empty text, for "12a" and for numbers beyond the int range; spaces
  // around the number are accepted.
  const int code = typed.trimmed().toInt(&whole);
  if (!whole) return invalid();
  try {
    beginRead(Qry_Geral, productByCodeSql());
    Qry_Geral.ParamByName(QStringLiteral("xCodigo")).setAsInteger(code);
    Qry_Geral.Open();
  } catch (const std::exception&) {
    // A failed query gets the same message as a badly typed code.
    return invalid();
  }
  if (!Qry_Geral.IsEmpty()) {
    fillFromProduct(Qry_Geral);  // the allocated codes stay
    showImported();
    return;
  }

  // Not a code here: the number as a reference in the head office, whose family gives the codes.
  const QString remembered = IBDados.DatabaseName();
  reconnect(IBDados, BranchPath(BranchId::Dorval));
  beginRead(QryDados, productFamilySql());
  QryDados.ParamByName(QStringLiteral("xCodigo")).setAsInteger(code);
  QryDados.Open();
  if (QryDados.IsEmpty()) {
    Dialogs::error(QStringLiteral("Código não encontrado...."));
    eNome->setFocus();
    return;
  }
  // The first row supplies the descriptive data; the loop then visits all rows, this one included,
  // for their codes.
  QryDados.First();
  fillFromProduct(QryDados);
  const Field& codigo = QryDados.FieldByName(QStringLiteral("Codigo"));
  const auto fields = codeFields();
  // A negative field index means that the code belongs to none of the six fields and is skipped.
  // If two rows fall on one field, the later row wins.
  for (; !QryDados.Eof(); QryDados.Next())
    if (const int field = codeFieldOf(codigo.AsLargeInt()); field >= 0) fields[size_t(field)]->setValue(codigo.AsInteger());
  // Goes back only after the last row is read, because QryDados reads through this same
  // connection.
  reconnect(IBDados, remembered);
  showImported();
}

}  // namespace mercalis

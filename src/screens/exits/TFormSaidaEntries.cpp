// The entries of the stock-exit screen: lookup, stock check, amounts, totals, deleting.
#include <QLabel>
#include <QLineEdit>

#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "screens/exits/TFormSaida.h"

namespace mercalis {
namespace {

// A read: the transaction anew, then the statement with the code as its parameter.
void openByCode(TKestIBTransaction& transaction, TKestIBQuery& query, const QString& sql, int codigo) {
  // Both queries share this transaction, so reading a cost record also ends the one the product
  // was read in. What later steps need is therefore kept in product_ instead of being read back
  // from Qry_Produto.
  transaction.setActive(false);
  transaction.setActive(true);
  query.Close();
  query.SQL().Clear();
  query.SQL().setText(sql);
  // The text must be set first and must contain :XCODIGO, since the parameter is looked up by that
  // name.
  query.ParamByName(QStringLiteral("XCODIGO")).setAsInteger(codigo);
  query.Open();
}

}  // namespace

void TFormSaida::ECodigoEnter() {
  const std::optional<int> codigo = wholeNumber(ECodigo->text());
  if (!codigo) {
    Dialogs::error(notWholeNumberMessage(ECodigo->text()));
    return;
  }
  // The old product goes before the query runs. If the code is unknown or the read fails, no
  // product is left, and EQuantidadeEnter sends the operator back to the code. A text that is no
  // number returns earlier and keeps the previous product.
  product_.reset();
  LNome2->clear();
  LEstoque->setText(QStringLiteral("0"));
  openByCode(Tra_Geral, Qry_Produto, QStringLiteral("Select * From Produtos Where Codigo = :XCODIGO"), *codigo);
  if (Qry_Produto.IsEmpty()) {
    Dialogs::information(QStringLiteral("Código inválido."));
    ECodigo->setFocus();
    return;
  }
  const auto text = [this](const char* name) { return Qry_Produto.FieldByName(QLatin1String(name)).AsString(); };
  product_ = ExitProduct{Qry_Produto.FieldByName(QStringLiteral("CODIGO")).AsInteger(),
                         text("NOME"),
                         text("FABRICANTE"),
                         text("TIPO"),
                         text("COR"),
                         Qry_Produto.FieldByName(QStringLiteral("ESTOQUE_ATUAL")).AsInteger()};
  LNome2->setText(lookupDescription(*product_));
  LEstoque->setText(QString::number(product_->estoqueAtual));
  EQuantidade->setFocus();
}

void TFormSaida::EQuantidadeEnter() {
  if (!product_) {  // nothing looked up: the code comes first
    ECodigo->setFocus();
    return;
  }
  const std::optional<int> quantidade = wholeNumber(EQuantidade->text());
  if (!quantidade) {
    Dialogs::error(notWholeNumberMessage(EQuantidade->text()));
    return;
  }
  // Compares with the stock read at lookup: a stock of 5 lets 5 through and stops 6.
  if (product_->estoqueAtual < *quantidade) {
    Dialogs::information(stockMessage(*product_));
    EQuantidade->setFocus();
    return;
  }
  if (*quantidade <= 0) return;  // no exit to enter; the focus stays

  double pedido = 0;
  // Read before Append, so a failing read throws while the list is still untouched and leaves no
  // half-filled entry. Without a cost record the entry is still added, with price and amounts of
  // 0.
  const CostPercentages cost = readCostRecord(product_->codigo, &pedido);
  cdsSaidas.Append();
  cdsSaidas.FieldByName(QStringLiteral("Codigo")).setAsInteger(product_->codigo);
  cdsSaidas.FieldByName(QStringLiteral("Quantidade")).setAsInteger(*quantidade);
  cdsSaidas.FieldByName(QStringLiteral("Nome")).setAsString(entryName(*product_));
  cdsSaidas.FieldByName(QStringLiteral("Nome_Produto")).setAsString(product_->nome);
  cdsSaidas.FieldByName(QStringLiteral("Pedido")).setAsFloat(pedido);
  setAmounts(exitAmounts(cost, pedido));
  cdsSaidas.Post();
  CalcularTotais();
  ECodigo->setFocus();
}

// Returns the percentages and, if `pedido` is not null, also writes the recorded order price
// there. The grid edit passes null because it has a typed price to use instead.
CostPercentages TFormSaida::readCostRecord(int codigo, double* pedido) {
  // The statement fixes the store, so a product with cost records only for other stores counts as
  // having none.
  openByCode(Tra_Geral, Qry_Calculo,
             QStringLiteral("Select * From Calculo Where Loja = 'VENTOSA' and Codigo = :XCODIGO"), codigo);
  if (Qry_Calculo.IsEmpty()) {  // no cost record: 0 everywhere
    if (pedido) *pedido = 0;
    return {};
  }
  const auto value = [this](const char* name) { return Qry_Calculo.FieldByName(QLatin1String(name)).AsFloat(); };
  if (pedido) *pedido = value("PEDIDO");
  return {value("IPI"), value("FINANCEIRO"), value("FRETE"), value("ICM_ENTRADA")};
}

// Writes into the current record, so it must run between Append or Edit and Post.
void TFormSaida::setAmounts(const ExitAmounts& amounts) {
  cdsSaidas.FieldByName(QStringLiteral("Vlr_IPI")).setAsFloat(amounts.ipi);
  cdsSaidas.FieldByName(QStringLiteral("Vlr_Fin")).setAsFloat(amounts.fin);
  cdsSaidas.FieldByName(QStringLiteral("Vlr_Frete")).setAsFloat(amounts.frete);
  cdsSaidas.FieldByName(QStringLiteral("Vlr_ICME")).setAsFloat(amounts.icme);
}

ExitTotals TFormSaida::totals() const {
  std::vector<ExitEntryFigures> entries;
  const auto at = [this](const char* name, int row) { return cdsSaidas.FieldByName(QLatin1String(name)).floatAt(row); };
  for (int record = 0; record < cdsSaidas.RecordCount(); ++record) {
    // Reads by row instead of moving through the list, so the current entry, and with it the
    // target of a delete or an edit, stays where it is.
    const int row = cdsSaidas.rowAt(record);
    entries.push_back({at("Pedido", row), {at("Vlr_IPI", row), at("Vlr_Fin", row), at("Vlr_Frete", row), at("Vlr_ICME", row)}});
  }
  return exitTotals(entries);
}

void TFormSaida::CalcularTotais() {
  const ExitTotals totals = this->totals();
  // Labels and texts pair up by position, and there must be a text for each label. The label lists
  // below follow the order in which the row functions return their figures.
  const auto show = [](const std::vector<QLabel*>& labels, const QStringList& texts) {
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->setText(texts[qsizetype(i)]);
  };
  show({LTotalPedido, LTotalIPI, LTotalFin, LTotalFrete, LTotalICME}, totalsRowTexts(totals));
  show({LPercPedido, LPercIPI, LPercFin, LPercFrete, LPercICME}, sharesRowTexts(totals));
  LQtdItens->setText(itemCountText(totals.items));
}

void TFormSaida::btExcluirClick() {
  if (!Dialogs::confirm(QStringLiteral("Deseja realmente excluir essa entrada?"))) {
    Grade1->setFocus();
    return;
  }
  // Deletes the current entry. On an empty list nothing is deleted and the totals are simply shown
  // again.
  if (!cdsSaidas.IsEmpty()) cdsSaidas.Delete();
  CalcularTotais();
  ECodigo->setFocus();
}

void TFormSaida::btLimparClick() {
  if (!Dialogs::confirm(QStringLiteral("Deseja realmente limpar essa entrada?"))) {
    Grade1->setFocus();
    return;
  }
  // Empties the whole list, not just the current entry. The totals then fall to 0, and the shares
  // too, since exitShares does not divide by an order sum of 0.
  cdsSaidas.EmptyDataSet();
  CalcularTotais();
  ECodigo->setFocus();
}

}  // namespace mercalis

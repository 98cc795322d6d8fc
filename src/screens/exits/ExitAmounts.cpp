/*
 * Turns an entry's order price and cost percentages into amounts, sums the entries, gives the sums
 * as shares of the order sum, and formats or parses the texts around them. These are free
 * functions over plain values and keep no state between calls. The result of exitTotals feeds both
 * row-text functions, so a screen and a printout built from the same totals show identical
 * strings.
 */
#include "screens/exits/ExitAmounts.h"

#include <QLocale>

#include "platform/dataset/DisplayFormat.h"

namespace mercalis {

ExitAmounts exitAmounts(const CostPercentages& cost, double pedido) {
  // An order price of 300 with an IPI of 10 gives 30. The quantity plays no part.
  return {cost.ipi * pedido / 100, cost.financeiro * pedido / 100, cost.frete * pedido / 100,
          cost.icmEntrada * pedido / 100};
}

ExitTotals exitTotals(const std::vector<ExitEntryFigures>& entries) {
  ExitTotals totals;
  for (const ExitEntryFigures& e : entries) {
    totals.pedido += e.pedido;
    totals.amounts.ipi += e.amounts.ipi;
    totals.amounts.fin += e.amounts.fin;
    totals.amounts.frete += e.amounts.frete;
    totals.amounts.icme += e.amounts.icme;
  }
  // Counts entries, not units: an entry with quantity 5 adds 1.
  totals.items = int(entries.size());
  return totals;
}

ExitAmounts exitShares(const ExitTotals& totals) {
  if (totals.pedido == 0) return {};
  // Shares are weighted by order price. Orders of 100 at 10% and 300 at 20% sum to 70 over 400,
  // which gives 17.5 and not the plain average of 15.
  const auto share = [&](double sum) { return sum * 100 / totals.pedido; };
  return {share(totals.amounts.ipi), share(totals.amounts.fin), share(totals.amounts.frete),
          share(totals.amounts.icme)};
}

QString orderText(double value) { return displayformat::formatFloat(value, QStringLiteral("#,###,##0.00")); }
QString amountText(double value) { return displayformat::formatFloat(value, QStringLiteral("#,###,##0.0000")); }
QString itemCountText(int items) { return QStringLiteral("Qtd. de Itens: ") + QString::number(items); }

QStringList totalsRowTexts(const ExitTotals& totals) {
  return {orderText(totals.pedido), amountText(totals.amounts.ipi), amountText(totals.amounts.fin),
          amountText(totals.amounts.frete), amountText(totals.amounts.icme)};
}

QStringList sharesRowTexts(const ExitTotals& totals) {
  const ExitAmounts shares = exitShares(totals);
  // The first figure is the order sum itself, not a percentage.
  return {orderText(totals.pedido), orderText(shares.ipi), orderText(shares.fin), orderText(shares.frete),
          orderText(shares.icme)};
}

QString lookupDescription(const ExitProduct& p) {
  // An empty part still leaves its separator, so a product without a colour ends in a space.
  return QStringList{p.nome, p.fabricante, p.tipo, p.cor}.join(QLatin1Char(' '));
}

QString entryName(const ExitProduct& p) {
  return p.nome + QLatin1Char(' ') + p.fabricante + QStringLiteral(" - ") + p.tipo + QLatin1Char(' ') + p.cor;
}

QString stockMessage(const ExitProduct& p) {
  return QStringLiteral("Estoque maior do que o necessário.\nProduto: ") + QString::number(p.codigo) +
         QLatin1Char(' ') + lookupDescription(p);
}

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

QString notWholeNumberMessage(const QString& text) {
  return QStringLiteral("'%1' não é um número inteiro válido.").arg(text);
}

std::optional<double> decimalNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  // The Brazilian reading goes first and decides ambiguous texts: "1.234" is 1234, with the point
  // as a group separator. "300.50" is no valid grouping, so it falls through to the C locale and
  // becomes 300.5.
  double value = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(trimmed, &ok);
  if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

QString notDecimalNumberMessage(const QString& text) {
  return QStringLiteral("'%1' não é um número válido.").arg(text);
}

}  // namespace mercalis

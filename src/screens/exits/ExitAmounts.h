#pragma once
// The figures of the stock-exit screen: an entry's amounts from its cost record, the totals
// over all entries with their shares of the order price, and the texts the screen shows.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace mercalis {

// The percentages of a product's cost record (CALCULO); all 0 without a record.
struct CostPercentages {
  double ipi = 0;
  double financeiro = 0;
  double frete = 0;
  double icmEntrada = 0;
};

// Vlr_IPI, Vlr_Fin, Vlr_Frete, Vlr_ICME of one entry.
struct ExitAmounts {
  double ipi = 0;
  double fin = 0;
  double frete = 0;
  double icme = 0;
};
ExitAmounts exitAmounts(const CostPercentages& cost, double pedido);

struct ExitEntryFigures {
  double pedido = 0;
  ExitAmounts amounts;
};

// The "Total:" row: the sums; quantities do not weigh.
struct ExitTotals {
  double pedido = 0;
  ExitAmounts amounts;
  int items = 0;
};
ExitTotals exitTotals(const std::vector<ExitEntryFigures>& entries);

// The "P. Pedido:" row: each sum of amounts as a percentage of the order sum. While the order
// sum is 0 there is no share to give, and every share shows 0.
ExitAmounts exitShares(const ExitTotals& totals);

QString orderText(double value);   // "#,###,##0.00": 1.234,50
QString amountText(double value);  // "#,###,##0.0000": 1.234,5000
QString itemCountText(int items);  // "Qtd. de Itens: 3"
// The five figures of the "Total:" row and of the "P. Pedido:" row, as shown and printed.
QStringList totalsRowTexts(const ExitTotals& totals);
QStringList sharesRowTexts(const ExitTotals& totals);

// The product as the entry strip and the list name it.
struct ExitProduct {
  int codigo = 0;
  QString nome, fabricante, tipo, cor;
  int estoqueAtual = 0;
};
QString lookupDescription(const ExitProduct& p);  // NOME FABRICANTE TIPO COR
QString entryName(const ExitProduct& p);          // NOME FABRICANTE - TIPO COR
QString stockMessage(const ExitProduct& p);       // "Estoque maior do que o necessário." ...

// A typed code or quantity; empty when the text is not a whole number.
std::optional<int> wholeNumber(const QString& text);
QString notWholeNumberMessage(const QString& text);
// A typed order price, with a decimal comma ("300,50") or point; empty when not a number.
std::optional<double> decimalNumber(const QString& text);
QString notDecimalNumberMessage(const QString& text);

}  // namespace mercalis

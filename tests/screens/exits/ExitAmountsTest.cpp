// The figures and texts of the stock-exit screen.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "screens/exits/ExitAmounts.h"

namespace mercalis {
namespace {

// Each amount is price × percentage / 100, worked out independently: with a price of 200, 10 %
// gives 20 and 12 % gives 24. Percentages and results are listed in the same order. The last case,
// 1.65 % of 33.33 = 0.549945, shows that the amount is not rounded when calculated.
TEST(ExitAmounts, EachAmountIsItsPercentageOfTheOrderPrice) {
  struct Case {
    CostPercentages cost;
    double pedido;
    ExitAmounts expected;
  };
  const std::vector<Case> cases = {
      {{10, 2, 3, 12}, 200, {20, 4, 6, 24}},
      {{10, 2, 3, 12}, 300, {30, 6, 9, 36}},
      {{}, 200, {0, 0, 0, 0}},  // no cost record
      {{7.5, 0, 0, 18}, 0, {0, 0, 0, 0}},
      {{1.65, 0, 0, 0}, 33.33, {0.549945, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const ExitAmounts a = exitAmounts(c.cost, c.pedido);
    EXPECT_DOUBLE_EQ(a.ipi, c.expected.ipi);
    EXPECT_DOUBLE_EQ(a.fin, c.expected.fin);
    EXPECT_DOUBLE_EQ(a.frete, c.expected.frete);
    EXPECT_DOUBLE_EQ(a.icme, c.expected.icme);
  }
}

TEST(ExitAmounts, TotalsSumEveryEntryAndSharesDivideByTheOrderSum) {
  // An empty list gives zero totals, and the shares taken from them are zero too.
  const ExitTotals none = exitTotals({});
  EXPECT_EQ(none.items, 0);
  EXPECT_EQ(none.pedido, 0);
  const ExitAmounts noShares = exitShares(none);
  EXPECT_EQ(noShares.ipi, 0);

  // The same product twice counts twice; quantities play no part.
  const ExitTotals two = exitTotals({{200, {20, 4, 6, 24}}, {200, {20, 4, 6, 24}}, {100, {0, 1, 0, 0}}});
  // Items counts entries, not different products, so the repeated one makes three.
  EXPECT_EQ(two.items, 3);
  EXPECT_DOUBLE_EQ(two.pedido, 500);
  EXPECT_DOUBLE_EQ(two.amounts.ipi, 40);
  EXPECT_DOUBLE_EQ(two.amounts.fin, 9);
  const ExitAmounts shares = exitShares(two);
  // The shares are percentages of the order sum: 40 of 500 is 8 and 9 of 500 is 1.8. The third
  // entry has no freight, so 12 of 500 gives 2.4 rather than 3.
  EXPECT_DOUBLE_EQ(shares.ipi, 8);
  EXPECT_DOUBLE_EQ(shares.fin, 1.8);
  EXPECT_DOUBLE_EQ(shares.frete, 2.4);
  EXPECT_DOUBLE_EQ(shares.icme, 9.6);

  // Entries whose order prices are all 0: the shares show 0, never a division by zero.
  const ExitAmounts zeroOrder = exitShares(exitTotals({{0, {5, 0, 0, 0}}}));
  // The amount here is 5, so the 0 comes from the zero order sum and not from an amount of zero.
  EXPECT_EQ(zeroOrder.ipi, 0);
  EXPECT_EQ(zeroOrder.icme, 0);
}

// Order prices show two decimals and amounts four, with a dot between thousands and a comma before
// decimals. Rounding happens only in the text: 0.549945 becomes 0,5499.
TEST(ExitAmounts, FiguresAreShownWithTheirFormats) {
  EXPECT_EQ(orderText(0), "0,00");
  EXPECT_EQ(orderText(1234.5), "1.234,50");
  EXPECT_EQ(orderText(1234567.891), "1.234.567,89");
  EXPECT_EQ(amountText(20), "20,0000");
  EXPECT_EQ(amountText(0.549945), "0,5499");
  EXPECT_EQ(amountText(12345.6), "12.345,6000");
}

TEST(ExitAmounts, ProductTexts) {
  const ExitProduct p{101, "PNEU", "PIRELLI", "ARO 18", "PTO", 5};
  EXPECT_EQ(lookupDescription(p), "PNEU PIRELLI ARO 18 PTO");
  // The two texts differ in the dash that the entry name puts between maker and type.
  EXPECT_EQ(entryName(p), "PNEU PIRELLI - ARO 18 PTO");
  EXPECT_EQ(stockMessage(p), "Estoque maior do que o necessário.\nProduto: 101 PNEU PIRELLI ARO 18 PTO");
}

// Both parsers get the same text, and an empty optional means it was refused. A single dot counts
// as a decimal point in 300.5, but as a thousands separator in 1.234,56, where a comma follows.
TEST(ExitAmounts, TypedNumbers) {
  struct Case {
    QString text;
    std::optional<int> whole;
    std::optional<double> decimal;
  };
  const std::vector<Case> cases = {
      {"5", 5, 5.0},
      {" 12 ", 12, 12.0},
      {"0", 0, 0.0},
      {"300,50", std::nullopt, 300.5},
      {"300.5", std::nullopt, 300.5},
      {"1.234,56", std::nullopt, 1234.56},
      {"5A", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"99999999999", std::nullopt, 99999999999.0},  // beyond a whole number's range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // An empty optional equals only another empty one, so a typed 0 is kept apart from a refusal.
    EXPECT_EQ(wholeNumber(c.text), c.whole);
    EXPECT_EQ(decimalNumber(c.text), c.decimal);
  }
  EXPECT_EQ(notWholeNumberMessage("5A"), "'5A' não é um número inteiro válido.");
}

}  // namespace
}  // namespace mercalis

/*
 * Checks how a product code selects its promotional range, and how that range together with the
 * product's name and class sets the commission. The cases sit on the range edges, where an
 * off-by-one would show.
 */
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "screens/promotions/CodeRanges.h"

using namespace mercalis;

TEST(CodeRanges, ClassesLabelsAndConditions) {
  struct Case { int code; int faixa; };
  // From 5000000 to 9999999 the range is the millions digit, so 7999999 gives 7. Codes below or
  // above that, negative ones included, give 0.
  const Case cases[] = {{0, 0}, {4999999, 0}, {5000000, 5}, {5999999, 5}, {6000000, 6}, {7999999, 7},
                        {8000000, 8}, {9999999, 9}, {10000000, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(FaixaPromocional(c.code), c.faixa) << c.code;
  EXPECT_EQ(rangeLabel(5), "50.000");
  EXPECT_EQ(rangeLabel(0), "Normal");
  EXPECT_EQ(rangeListName(9), "90000");
  EXPECT_TRUE(isFixedPromotionList("70000"));
  EXPECT_FALSE(isFixedPromotionList("VERAO"));
  EXPECT_EQ(rangeCondition(0), "(Codigo < 5000000)");
  EXPECT_EQ(rangeCondition(6), "(Codigo Between 6000000 and 6999999)");
}

TEST(CodeRanges, CommissionRule) {
  // A tyre or bicycle match lowers the rate of the code's range: 5 becomes 3 for code 100, and 1
  // becomes 0.5 for 5000000. Each text is searched only for its own words.
  struct Case { int code; const char* nome; const char* classe; double expected; };
  const Case cases[] = {
      {4999999, "PNEU 90/90-18", "MOTO", 3},
      {5000000, "PNEU 90/90-18", "MOTO", 0.5},
      {5999999, "CORRENTE", "MOTO", 1},
      {100, "BICICLETA ARO 26", "ACESSORIOS", 5},   // BICICLETA in the name alone is not enough
      {100, "BICICLETA ARO 26", "KIT RELACAO", 3},  // with KIT in the class it is
      {100, "BICICLETA ARO 26", "BICICLETA", 3},
      {100, "KIT RELACAO", "MOTO", 5},              // KIT counts in the class only
      {100, "CORRENTE", "PNEU", 5},                 // PNEU counts in the name only
      {100, "pneu 90/90", "MOTO", 5},               // case-sensitive
      {6000000, "PNEU", "", 1},
      {7999999, "PNEU", "", 1},
      {7999999, "FAROL", "", 3},
      {8000000, "PNEU", "", 3},
      {8000000, "FAROL", "", 5},
      {9999999, "PNEU", "", 3},
      {9999999, "FAROL", "", 5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CalculaComissao(c.code, QString::fromUtf8(c.nome), QString::fromUtf8(c.classe)), c.expected)
        << c.code << " " << c.nome << " / " << c.classe;
}

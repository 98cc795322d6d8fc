/*
 * Runs a GTIN-13 validator over good and bad codes, and checks the digit computed from a
 * twelve-digit body.
 */
#include <gtest/gtest.h>

#include "util/BarCode.h"

using namespace mercalis;

TEST(BarCode, Gtin13CheckDigit) {
  const struct { const char* code; bool valid; } cases[] = {
      {"7891234567895", true},   // sum 85: check 5
      {"7891234567890", false},
      {"4006381333931", true},   // a published example
      {"0000000000000", true},   // sum 0: check 0, not 10
      {"7896090801014", false},
      {"789123456789", false},   // twelve digits
      {"78912345678951", false}, // fourteen
      {"789123456789A", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidGtin13(QString::fromLatin1(c.code)), c.valid) << c.code;
  // Weights 1 and 3 alternate from the left and give 135; 5 brings that to 140.
  EXPECT_EQ(gtin13CheckDigit(QStringLiteral("789123456789")), 5);
  // Eleven digits are no body: -1.
  EXPECT_EQ(gtin13CheckDigit(QStringLiteral("78912345678")), -1);
}

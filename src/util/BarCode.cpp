/*
 * Computes the last digit of a GTIN-13 and tests a code by recomputing that digit from its first
 * twelve.
 */
#include "util/BarCode.h"

namespace mercalis {

namespace {

bool allDigits(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

int gtin13CheckDigit(const QString& firstTwelveDigits) {
  if (firstTwelveDigits.size() != 12 || !allDigits(firstTwelveDigits)) return -1;
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (firstTwelveDigits[i].unicode() - '0') * (i % 2 ? 3 : 1);
  // 123456789012 weighs 92, so 10 - 2 gives 8; the outer modulo turns the 10 of a sum like 90 into
  // 0.
  return (10 - sum % 10) % 10;
}

bool isValidGtin13(const QString& code) {
  // The length is tested first, so code[12] exists.
  return code.size() == 13 && allDigits(code) && gtin13CheckDigit(code.left(12)) == code[12].unicode() - '0';
}

}  // namespace mercalis

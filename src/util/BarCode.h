#pragma once
#include <QString>

namespace mercalis {

// GTIN-13 (EAN-13): the check digit of the first twelve digits is 10 minus their sum weighted
// 1, 3, 1, 3... (from the left) modulo 10, taken modulo 10.
int gtin13CheckDigit(const QString& firstTwelveDigits);  // -1 unless twelve digits

// True when the text is thirteen digits whose last is the check digit of the others.
bool isValidGtin13(const QString& code);

}  // namespace mercalis

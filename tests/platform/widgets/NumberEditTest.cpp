/*
 * Checks the conversions between numbers and their text, with a decimal comma and thousands dots,
 * then types into both kinds of edit to see what they let through.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "fixtures/QtPrinters.h"
#include "platform/widgets/NumberEdit.h"

using namespace mercalis;

TEST(NumberEdit, TextsAndValues) {
  struct Money { const char* text; double value; };
  for (const Money& c : {Money{"12,75", 12.75}, Money{"1.234,56", 1234.56}, Money{"", 0}, Money{"0,00", 0},
                         Money{"7", 7}, Money{",5", 0.5}})
    EXPECT_DOUBLE_EQ(moneyFromText(QString::fromLatin1(c.text)), c.value) << c.text;
  EXPECT_EQ(moneyText(12.5, 2), "12,50");
  EXPECT_EQ(moneyText(0, 3), "0,000");
  EXPECT_EQ(wholeNumberFromText(""), 0);
  EXPECT_EQ(wholeNumberFromText("0012"), 12);
  EXPECT_EQ(wholeNumberFromText("9999999999999"), 9999999999999LL);
}

TEST(NumberEdit, TypingKeepsToTheKindOfNumber) {
  // Created without a parent, so the unique_ptr on the next line has to delete it.
  NumberEdit* code = NumberEdit::wholeNumber(nullptr, "eCodigo", 7);
  std::unique_ptr<NumberEdit> owner(code);
  EXPECT_EQ(code->text(), "0");
  code->clear();
  // Dropping the letter and the comma leaves 12345678901, of which the first seven digits stay.
  QTest::keyClicks(code, "12a3,45678901");
  EXPECT_EQ(code->text(), "1234567") << "digits only, seven of them";
  EXPECT_EQ(code->integerValue(), 1234567);

  std::unique_ptr<NumberEdit> money(NumberEdit::money(nullptr, "eDespesas"));
  EXPECT_EQ(money->text(), "0,00");
  money->clear();
  QTest::keyClicks(money.get(), "12,7x5");
  EXPECT_EQ(money->text(), "12,75");
  // The fraction is cut off, not rounded: 12,75 gives 12.
  EXPECT_EQ(money->integerValue(), 12) << "the whole part";
  // Emitted by hand, since the edit never gains or loses focus here; a complete text must come
  // through unchanged.
  emit money->editingFinished();
  EXPECT_EQ(money->text(), "12,75");
  money->setValue(3);
  EXPECT_EQ(money->text(), "3,00");
}

#pragma once
// The numeric edits of the screens: whole numbers (digits only) and money with a fixed number
// of decimals written with the decimal comma ("12,75"; "1.234,56" with the thousands dot).
#include <QLineEdit>
#include <cstdint>

namespace mercalis {

// A whole number's text: the integer written in it; an empty text (or one that is no
// number) gives 0.
int64_t wholeNumberFromText(const QString& text);
// A money text: the thousands dots are ignored and the comma is the decimal separator.
double moneyFromText(const QString& text);
// A value with `decimals` decimals and the decimal comma, no thousands separator: "12,75".
QString moneyText(double value, int decimals);

class NumberEdit : public QLineEdit {
  Q_OBJECT

 public:
  // Digits only, at most maxLength of them when given; the text starts as "0".
  static NumberEdit* wholeNumber(QWidget* parent, const QString& name, int maxLength = 0);
  // Digits, dots and one comma; the text starts as "0,00" (2 decimals), and is written again
  // with its decimals when the user leaves the edit.
  static NumberEdit* money(QWidget* parent, const QString& name, int decimals = 2);

  bool isMoney() const { return decimals_ >= 0; }
  double value() const;          // the number of the text (0 when empty)
  int64_t integerValue() const;  // whole numbers: the integer; money: the whole part
  void setValue(double value);   // whole numbers as an integer, money with its decimals
  void clearValue() { setValue(0); }

 private:
  NumberEdit(QWidget* parent, const QString& name, int decimals);
  int decimals_;  // -1 for a whole number
};

}  // namespace mercalis

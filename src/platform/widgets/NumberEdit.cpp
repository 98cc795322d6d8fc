/*
 * Keeps a number as the text of a line edit, with the count of decimals choosing between whole
 * numbers and money. The text is the only store of the value: value() and integerValue() parse it
 * again on each call, and setValue() writes it. Text that does not parse reads as 0.
 */
#include "platform/widgets/NumberEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <cmath>

namespace mercalis {

int64_t wholeNumberFromText(const QString& text) {
  bool ok = false;
  const qlonglong value = text.trimmed().toLongLong(&ok);
  return ok ? value : 0;
}

double moneyFromText(const QString& text) {
  QString plain = text.trimmed();
  // The dots must go before the comma turns into one: "1.234,56" becomes "1234,56", then
  // "1234.56". In the other order the decimal point would be removed too.
  plain.remove(QLatin1Char('.'));
  plain.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = plain.toDouble(&ok);
  return ok ? value : 0;
}

QString moneyText(double value, int decimals) {
  return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

NumberEdit::NumberEdit(QWidget* parent, const QString& name, int decimals) : QLineEdit(parent), decimals_(decimals) {
  setObjectName(name);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QString pattern = isMoney() ? QStringLiteral("[0-9.]*(,[0-9]*)?") : QStringLiteral("[0-9]*");
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  // Reading the value and writing it back evens out what was typed: with 2 decimals "1.234,5"
  // becomes "1234,50" and an empty edit "0,00".
  if (isMoney())
    connect(this, &QLineEdit::editingFinished, this, [this] { setValue(value()); });
  clearValue();
}

NumberEdit* NumberEdit::wholeNumber(QWidget* parent, const QString& name, int maxLength) {
  auto* edit = new NumberEdit(parent, name, -1);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

NumberEdit* NumberEdit::money(QWidget* parent, const QString& name, int decimals) {
  return new NumberEdit(parent, name, decimals);
}

double NumberEdit::value() const {
  return isMoney() ? moneyFromText(text()) : double(wholeNumberFromText(text()));
}

int64_t NumberEdit::integerValue() const {
  return isMoney() ? int64_t(std::trunc(moneyFromText(text()))) : wholeNumberFromText(text());
}

void NumberEdit::setValue(double value) {
  // A whole number is rounded here, so 12.75 is written as "13", while integerValue() cuts a money
  // text of "12,75" to 12.
  setText(isMoney() ? moneyText(value, decimals_) : QString::number(int64_t(std::llround(value))));
}

}  // namespace mercalis

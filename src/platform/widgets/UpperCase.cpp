/*
 * Capitalizes through a validator, because QLineEdit lets its validator rewrite the input, and
 * accepts every text, so no typing is refused.
 */
#include "platform/widgets/UpperCase.h"

#include <QLineEdit>
#include <QValidator>

namespace mercalis {

namespace {

class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    input = input.toUpper();
    position = qMin(position, int(input.size()));
    return Acceptable;
  }
};

}  // namespace

void setUpperCaseTyping(QLineEdit& edit) { edit.setValidator(new UpperCaseValidator(&edit)); }

}  // namespace mercalis

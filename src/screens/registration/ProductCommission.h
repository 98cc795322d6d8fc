#pragma once
#include <QString>

namespace mercalis {

// The commission stored for a product code: the rule's percentage for the code, name and
// class, plus 1 for the manufacturer VOLSPAR (blanks around it and small letters allowed).
double productCommission(int code, const QString& nome, const QString& classe, const QString& fabricante);

}  // namespace mercalis

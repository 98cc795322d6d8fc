/*
 * Adds a manufacturer bonus to the general commission rule; a rule result of 2 becomes 3 for "
 * Volspar ".
 */
#include "screens/registration/ProductCommission.h"

#include "screens/promotions/CodeRanges.h"

namespace mercalis {

double productCommission(int code, const QString& nome, const QString& classe, const QString& fabricante) {
  const double bonus = fabricante.trimmed().toUpper() == QLatin1String("VOLSPAR") ? 1.0 : 0.0;
  return CalculaComissao(code, nome, classe) + bonus;
}

}  // namespace mercalis

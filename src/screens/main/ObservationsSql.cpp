/*
 * Gives the update that writes one obs text to every row of a reference code.
 */
#include "screens/main/ObservationsSql.h"

namespace mercalis {

QString observationsUpdateSql() {
  return QStringLiteral("update produtos set obs =:xobs where codigo_referencia = :xcodigo_referencia");
}

}  // namespace mercalis

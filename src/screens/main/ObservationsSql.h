#pragma once
#include <QString>

namespace mercalis {

// The observations of a product family in one database; parameters xobs and xcodigo_referencia.
QString observationsUpdateSql();

}  // namespace mercalis

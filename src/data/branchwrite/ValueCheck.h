#pragma once
// The check of one value against the parameter that takes it, made for every value of a change
// before the first database is written, so a value no database can hold stops the change whole.
#include <QString>

#include "data/SqlParams.h"
#include "data/firebird/FbApi.h"

namespace mercalis {

// Empty when the value fits; else a message that names the field.
QString valueProblem(const fb::ParameterShape& shape, const TParam& value);

}  // namespace mercalis

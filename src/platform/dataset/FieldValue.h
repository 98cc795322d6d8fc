#pragma once
// Values handed to a field (often text typed by a user) as the number the field stores.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "platform/dataset/DataSet.h"

namespace mercalis::fieldvalue {

// The stored integer of an integer, Boolean, date, time or date-time field; nothing when the
// value does not convert or lies outside the type's range.
std::optional<int64_t> storedInteger(FieldType type, const QVariant& value);
std::optional<double> storedFloat(const QVariant& value);

// A value stored into a text field, written the Brazilian way.
QString textOf(const QVariant& value);

// True for no value: an invalid or null variant, an invalid date or time.
bool isNull(const QVariant& value);

QString typeName(FieldType type);  // "Integer", "Date", ...

}  // namespace mercalis::fieldvalue

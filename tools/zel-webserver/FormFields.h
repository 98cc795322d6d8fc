#pragma once
// The fields of a form-encoded request body, as the module sends them.
#include <QString>
#include <map>
#include <optional>
#include <string_view>

namespace mercalis::gateway {

// name -> value; "+" is a blank, "%HH" a byte, the bytes are UTF-8. A malformed escape, bytes
// that are no UTF-8 or a field named twice give nothing.
std::optional<std::map<QString, QString>> parseFormFields(std::string_view body);

}  // namespace mercalis::gateway

#pragma once
#include <QLatin1String>

namespace mercalis {

// A control with its objectName set: every control is found by its name.
template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

}  // namespace mercalis

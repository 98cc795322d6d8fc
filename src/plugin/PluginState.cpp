/*
 * Defines the shared PluginState record and a list reference that yields a static empty list
 * without a living owner.
 */
#include "plugin/PluginState.h"

#include <QObject>

namespace mercalis {

PluginStateRecord PluginState;

void ParamListRef::bind(QObject* owner, const QStringList* list) {
  owner_ = owner;
  list_ = list;
}

const QStringList& ParamListRef::operator*() const {
  static const QStringList none;
  return owner_ && list_ ? *list_ : none;
}

}  // namespace mercalis

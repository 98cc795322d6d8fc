/*
 * Lists account names through the services API; an empty server setting means the embedded engine,
 * and only then is the security database passed on.
 */
#include "data/ServerUsers.h"

#include "data/firebird/FbApi.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis {

QStringList ServerUserNames(const ZelSettings& settings, const QString& securityDatabase) {
  const bool embedded = settings.databaseServer.isEmpty();
  auto service = fb::ServiceHandle::attach(settings.databaseServer, settings.adminUser, settings.adminPassword);
  return service->userNames(embedded ? securityDatabase : QString());
}

}  // namespace mercalis

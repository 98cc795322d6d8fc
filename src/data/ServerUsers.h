#pragma once
// The accounts of the database server, as the privilege editor offers them.
#include <QString>
#include <QStringList>

namespace mercalis {

struct ZelSettings;

// On a server (DatabaseServer set): its users, through its services API over TCP with
// AdminUser/AdminPassword. With the embedded engine: the users of the set's own security
// database, which is the support database (securityDatabase), through the same call on the
// embedded engine. The names come as the engine gives them; failures raise with its message.
QStringList ServerUserNames(const ZelSettings& settings, const QString& securityDatabase);

}  // namespace mercalis

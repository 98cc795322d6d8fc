#pragma once
// Whether the server accepts a login now, asked without opening the database.
#include <QString>
#include <optional>

namespace mercalis::gateway {

// A database name "server:path" ("server/port:path", "[v6 address]:path") taken apart.
struct ServerDatabase {
  QString server;  // with its port, as the client library names it before the colon
  QString path;
};

// Nothing for a name without a server: a path alone, or a drive letter's.
std::optional<ServerDatabase> serverDatabaseOf(const QString& db);

// Asks db's server whether it accepts user and password for db now, checked against db's own
// security database. A services attachment authenticates exactly as a database attachment does
// at far less cost: it opens no database. Raises with the engine's message when the server
// refuses the login or cannot be asked. A database of the embedded engine is not asked: that
// engine checks no password.
void checkLogin(const QString& db, const QString& user, const QString& password);

// True when the engine's message is its refusal of a user name and password.
bool isLoginRefusal(const QString& engineMessage);

}  // namespace mercalis::gateway

#pragma once
// The reference web gateway: the module's login and statement requests run on Firebird.
#include <httplib.h>

#include <QString>
#include <cstddef>
#include <functional>

namespace mercalis::gateway {

// The error page of the web server: title "ZEL.Net" and the message between the two markers
// that the module cuts it out by, HTML-escaped.
std::string errorPage(const QString& message);

// "true" when the engine accepts the login to db, "false" when it refuses it; any other
// failure raises with the engine's message.
std::string login(const QString& db, const QString& user, const QString& password);

// Runs one statement in a transaction of its own, committed: a SELECT gives the complete data
// packet of its result, another statement a plain page. A failure raises with the engine's
// message.
std::string runStatement(const QString& db, const QString& user, const QString& password, const QString& sql);

// Routes "/izelwebserver.dll/login" and "/izelwebserver.dll/sql" on the server; log receives
// one line per request, without the password.
void installRoutes(httplib::Server& server, size_t maxRequestBytes, std::function<void(const std::string&)> log);

}  // namespace mercalis::gateway

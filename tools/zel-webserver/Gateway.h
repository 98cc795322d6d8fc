#pragma once
// The reference web gateway: the module's login and statement requests run on Firebird.
#include <QString>
#include <cstddef>
#include <functional>
#include <string>

#include "zel-webserver/AttachmentPool.h"
#include "zel-webserver/HttpFront.h"

namespace mercalis::gateway {

struct GatewayOptions {
  // A database named by a path alone is opened by the embedded engine, which checks no password:
  // refused unless this is set (a demo on a trusted machine).
  bool allowEmbedded = false;
  size_t maxReplyBytes = 256ull * 1024 * 1024;  // a larger data packet is answered with the error page
};

// The error page of the web server: title "ZEL.Net" and the message between the two markers
// that the module cuts it out by, HTML-escaped.
std::string errorPage(const QString& message);

// Empty when the gateway may open db; otherwise why it refuses to.
QString databaseNameProblem(const QString& db, bool allowEmbedded);

// "true" when the engine accepts the login to db, "false" when it refuses it; any other
// failure raises with the engine's message. An attachment it opens stays in the pool for the
// login's statements.
std::string login(AttachmentPool& pool, const QString& db, const QString& user, const QString& password);

// Runs one statement in a transaction of its own, committed, on an attachment of the pool: a
// SELECT gives the complete data packet of its result (refused beyond maxReplyBytes), another
// statement a plain page. A failure raises with the engine's message.
std::string runStatement(AttachmentPool& pool, const QString& db, const QString& user, const QString& password,
                         const QString& sql, size_t maxReplyBytes);

// Answers "/izelwebserver.dll/login" and "/izelwebserver.dll/sql" posts, 404 to anything else;
// log receives one line per request, without the password.
FrontReply answer(const FrontRequest& request, const GatewayOptions& options, AttachmentPool& pool,
                  const std::function<void(const std::string&)>& log);

// The log line of a request that the HTTP front refused itself (too slow, too large, gateway full).
std::string refusalLine(const std::string& peer, const std::string& path, int status);

}  // namespace mercalis::gateway

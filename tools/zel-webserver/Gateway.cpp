#include "zel-webserver/Gateway.h"

#include <QDateTime>
#include <chrono>

#include "data/firebird/FbApi.h"
#include "data/web/ServerReply.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "zel-webserver/FormFields.h"
#include "zel-webserver/LoginCheck.h"

namespace mercalis::gateway {

namespace {

// Quotes pass unchanged, as the message is placed between tags and not in an attribute; "a<b"
// becomes "a&lt;b".
QString htmlEscaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'&') out += QLatin1String("&amp;");
    else if (c == u'<') out += QLatin1String("&lt;");
    else if (c == u'>') out += QLatin1String("&gt;");
    else out += c;
  }
  return out;
}

}  // namespace

std::string errorPage(const QString& message) {
  return "<HTML><HEAD><TITLE>ZEL.Net</TITLE></HEAD><BODY>\r\n"
         "<p align=center><strong><font face=Arial color=#990000 size=6>" +
         htmlEscaped(message).toStdString() + "</font></strong></p>\r\n</BODY></HTML>\r\n";
}

QString databaseNameProblem(const QString& db, bool allowEmbedded) {
  if (allowEmbedded || serverDatabaseOf(db)) return {};
  return QStringLiteral("O banco de dados \"%1\" não nomeia um servidor (servidor:caminho): este gateway só abre "
                        "bancos através de um servidor Firebird, que confere cada login.")
      .arg(db);
}

std::string login(AttachmentPool& pool, const QString& db, const QString& user, const QString& password) {
  try {
    pool.lease(db, user, password);  // given back at once, unused: it serves the login's first statement
    return "true";
  } catch (const Error& e) {
    if (isLoginRefusal(e.message())) return "false";
    throw;
  }
}

std::string runStatement(AttachmentPool& pool, const QString& db, const QString& user, const QString& password,
                         const QString& sql, size_t maxReplyBytes) {
  const bool select = isSelectStatement(sql);
  // The rows are held once and written once, each bounded by the reply's limit; they go before
  // the packet is copied out.
  QByteArray packet;
  {
    DataSet rows;
    {
      AttachmentPool::Lease lease = pool.lease(db, user, password);
      const auto transaction = lease.begin(sql);
      fb::StatementHandle statement(lease.attachment(), *transaction, sql);
      if (select) {
        statement.limitHeldBytes(maxReplyBytes);
        statement.fetchAll({}, rows);
      } else {
        statement.execute();
      }
      transaction->commit();
      lease.done();
    }  // the attachment serves others while the packet is written
    if (!select) return "<HTML><HEAD><TITLE>zel-webserver</TITLE></HEAD><BODY>OK</BODY></HTML>\r\n";
    packet = rows.saveToXml(qsizetype(maxReplyBytes));
  }
  return packet.toStdString();
}

namespace {

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// A value from the request as it may stand in a log line: one line, at most 200 characters.
QString loggable(const QString& value) {
  QString line = value.left(200);
  for (QChar& c : line)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'?';
  return line;
}

// The statement's first keyword, the only part of its text that is logged.
QString statementKind(const QString& sql) {
  const QString text = sql.trimmed();
  // "  Select * from t" gives "select"; a text that opens with a comment or a bracket has no
  // leading letter and gives "statement". The cap of 16 keeps a long run of letters out of the
  // log.
  qsizetype end = 0;
  while (end < text.size() && end < 16 && text[end].isLetter() && text[end].unicode() < 0x80) ++end;
  return end ? text.left(end).toLower() : QStringLiteral("statement");
}

}  // namespace

std::string refusalLine(const std::string& peer, const std::string& path, int status) {
  return QStringLiteral("%1 %2 %3 refused %4")
      .arg(now(), QString::fromStdString(peer), loggable(QString::fromStdString(path)))
      .arg(status)
      .toStdString();
}

FrontReply answer(const FrontRequest& request, const GatewayOptions& options, AttachmentPool& pool,
                  const std::function<void(const std::string&)>& log) {
  const bool statement = request.path == "/izelwebserver.dll/sql";
  if (request.method != "POST" || (!statement && request.path != "/izelwebserver.dll/login")) {
    log(refusalLine(request.peer, request.path, 404));
    return {404, "text/plain; charset=utf-8", "Endereço desconhecido.\n"};
  }
  const auto started = std::chrono::steady_clock::now();
  const auto fields = parseFormFields(request.body);
  QString db, user, what = statement ? QStringLiteral("statement") : QStringLiteral("login");
  std::string reply;
  bool failed = false;
  try {
    if (!fields) throw Error(QStringLiteral("The request is no form of UTF-8 fields."));
    auto field = [&](const char* name) {
      auto it = fields->find(QLatin1String(name));
      return it == fields->end() ? QString() : it->second;
    };
    db = field("db");
    user = field("u");
    if (const QString problem = databaseNameProblem(db, options.allowEmbedded); !problem.isEmpty())
      throw Error(problem);
    if (statement) {
      const QString sql = field("q");
      what = statementKind(sql);
      reply = runStatement(pool, db, user, field("p"), sql, options.maxReplyBytes);
    } else {
      reply = login(pool, db, user, field("p"));
    }
  } catch (const std::exception& e) {
    failed = true;
    reply = errorPage(messageOf(e));
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  log(QStringLiteral("%1 %2 %3 db=%4 u=%5 %6 %7 %8 bytes %9 ms")
          .arg(now(), QString::fromStdString(request.peer), QString::fromStdString(request.path), loggable(db),
               loggable(user), what, failed ? QStringLiteral("error") : QStringLiteral("ok"))
          .arg(reply.size())
          .arg(ms.count())
          .toStdString());
  // The module reads an error page by its title, so every reply goes with status 200.
  const bool packet = reply.starts_with("<?xml");
  return {200, packet ? "text/xml; charset=utf-8" : "text/html; charset=utf-8", std::move(reply)};
}

}  // namespace mercalis::gateway

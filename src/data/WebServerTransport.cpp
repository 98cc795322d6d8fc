// The web-server transport: the login request of a connection and every statement of a query
// in web-server mode travel as form posts to URL/WebServer; a SELECT's reply is a data packet.
#include "data/TKestIBDatabase.h"
#include "data/TZELAppDataSet.h"
#include "data/web/ServerReply.h"
#include "data/web/WaitWindow.h"
#include "data/web/WebRequest.h"
#include "platform/Error.h"

namespace mercalis {

namespace {

QString requestUrl(const QString& url, const QString& webServer, const char* request) {
  return url + u'/' + webServer + u'/' + QLatin1String(request);
}

}  // namespace

QByteArray TKestIBDatabase::LoginToWebServer() {
  HttpClient client(props_.Limits);  // of its own, without proxy
  return postForm(client, requestUrl(props_.URL, props_.WebServer, "login"),
                  {{"db", databaseName_},
                   {"u", paramValue(QStringLiteral("user_name"))},
                   {"p", paramValue(QStringLiteral("password"))}});
}

void TZELAppDataSet::ConfigureProxy() {
  HttpProxy proxy;  // cleared: no proxy, no basic authentication
  if (UseProxy) {
    proxy.host = ProxyHost;
    proxy.port = ProxyPort;
    if (!ProxyUser.isEmpty()) {
      proxy.user = ProxyUser;
      proxy.password = ProxyPass;
    }
  }
  http_.setProxy(proxy);
}

void TZELAppDataSet::ExecuteOnWebServer(const QString& sql, bool showWait) {
  std::unique_ptr<WebServerWaitWindow> wait;
  if (showWait) wait = WebServerWaitWindow::showNow();
  ConfigureProxy();
  const QString q = InlineParameters(sql);
  Close();
  http_.setLimits(Limits);
  // The window goes also when the request fails; the request's error goes to the caller.
  const QByteArray reply = postForm(http_, requestUrl(URL, WebServer, "sql"),
                                    {{"z", Compressed ? QStringLiteral("true") : QStringLiteral("false")},
                                     {"db", DataBaseName},
                                     {"u", User},
                                     {"p", Password},
                                     {"q", q}});
  wait.reset();

  const bool select = isSelectStatement(q);
  if (isServerErrorPage(reply)) {
    // A refused statement goes to its caller, who reports it once, as a database's refusal; a
    // refused change must not look like one that was made.
    const QString message = ExtractServerError(reply);
    if (!message.isEmpty()) throw WebServerRefusal(message);
    throw WebServerRefusal(select ? QStringLiteral("O servidor web recusou a consulta.")
                                  : QStringLiteral("O servidor web recusou o comando."));
  }
  if (!select) return;  // another statement's reply is not used
  try {
    if (loadIntoDefinedFields_)
      loadFromXmlIntoFields(reply);
    else
      loadFromXml(reply);
  } catch (const std::exception& e) {
    const QString server = ExtractServerError(reply);
    throw Error(server.isEmpty() ? messageOf(e) : messageOf(e) + QStringLiteral("\n\n") + server);
  }
}

}  // namespace mercalis

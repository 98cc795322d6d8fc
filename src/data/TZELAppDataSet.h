#pragma once
#include <QString>
#include <cstdint>

#include "data/SqlParams.h"
#include "data/TKestMultiTierProps.h"
#include "platform/dataset/DataSet.h"
#include "platform/Error.h"
#include "platform/http/HttpClient.h"

namespace mercalis {

// The web server answered that the database refused a statement (the engine's message); any
// other failure of a web request is the link's.
struct WebServerRefusal : Error {
  using Error::Error;
};

// The in-memory dataset that can also take its rows from the ZEL web server.
class TZELAppDataSet : public DataSet {
 public:
  explicit TZELAppDataSet(const QString& name = {}) : DataSet(name) {}

  QString URL;
  QString WebServer = QStringLiteral("izelwebserver.dll");
  QString AltWebServer = QStringLiteral("zelwebserver.exe");
  QString DataBaseName;
  QString User;
  QString Password;
  bool Compressed = false;
  QString ProxyHost;
  int32_t ProxyPort = 0;
  QString ProxyUser;
  QString ProxyPass;
  bool UseProxy = false;
  HttpLimits Limits = webServerLimits(ZelSettings{});  // of every request, from the connection

  // The parameters of the current SQL text.
  TParams& Params() { return params_; }
  const TParams& Params() const { return params_; }

  // The SQL text with every parameter of Params() written in as a literal.
  QString InlineParameters(const QString& sql) const { return mercalis::InlineParameters(sql, params_); }

  // Sends one statement to the web server; for a SELECT the reply's rows become this
  // dataset's contents (web-server transport).
  void ExecuteOnWebServer(const QString& sql, bool showWait);
  // Applies the proxy properties to this dataset's HTTP client.
  void ConfigureProxy();

 protected:
  // A SELECT's rows fill the data fields already defined, by name, instead of replacing them.
  bool loadIntoDefinedFields_ = false;

 private:
  TParams params_;
  HttpClient http_;
};

}  // namespace mercalis

#pragma once
#include <QString>
#include <cstdint>

#include "data/SqlParams.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {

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

  // The parameters of the current SQL text.
  TParams& Params() { return params_; }
  const TParams& Params() const { return params_; }

  // The SQL text with every parameter of Params() written in as a literal.
  QString InlineParameters(const QString& sql) const { return mercalis::InlineParameters(sql, params_); }

  // Sends one statement to the web server; for a SELECT the reply's rows become this
  // dataset's contents (web-server transport).
  void ExecuteOnWebServer(const QString& sql, bool showWait);

 private:
  TParams params_;
};

}  // namespace mercalis

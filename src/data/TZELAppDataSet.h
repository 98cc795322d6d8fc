#pragma once
#include <QString>
#include <cstdint>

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
};

}  // namespace mercalis

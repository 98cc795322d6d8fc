#pragma once
#include <QString>
#include <cstdint>

#include "platform/http/HttpClient.h"

namespace mercalis {

// Web-server settings of one connection, refreshed from the settings file at every connect.
struct TKestMultiTierProps {
  bool Active = false;
  QString URL;
  QString WebServer = QStringLiteral("izelwebserver.dll");
  QString AltWebServer = QStringLiteral("zelwebserver.exe");
  bool Compressed = false;
  QString ProxyHost;
  QString ProxyPass;
  int32_t ProxyPort = 0;
  QString ProxyUser;
  bool UseProxy = false;
  bool ShowWait = false;
  // The module's own bounds of every request to the web server ([Mercalis] settings).
  HttpLimits Limits;
};

}  // namespace mercalis

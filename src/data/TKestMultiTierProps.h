#pragma once
#include <QString>
#include <cstdint>

#include "platform/http/HttpClient.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis {

// The bounds of the web-server requests that the settings give.
inline HttpLimits webServerLimits(const ZelSettings& s) {
  return {.connectTimeoutMs = s.webServerConnectTimeout * 1000L,
          .totalTimeoutMs = s.webServerTimeout * 1000L,
          .maxBytes = s.webServerMaxBytes};
}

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
  HttpLimits Limits = webServerLimits(ZelSettings{});
};

}  // namespace mercalis

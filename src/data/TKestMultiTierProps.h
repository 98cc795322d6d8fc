#pragma once
#include <QString>
#include <cstdint>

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
};

}  // namespace mercalis

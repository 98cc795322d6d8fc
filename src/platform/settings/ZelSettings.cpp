#include "platform/settings/ZelSettings.h"

#include <QtGlobal>

namespace mercalis {

QString zelIniPath() {
  QString named = qEnvironmentVariable("ZEL_INI");
  if (!named.isEmpty()) return named;
#ifdef Q_OS_WIN
  return QStringLiteral("C:\\ZEL\\Bin\\ZEL.ini");
#else
  return QStringLiteral("/etc/zel/ZEL.ini");
#endif
}

IniFile readZelIni() { return IniFile::load(zelIniPath()); }

ZelSettings ZelSettings::fromIni(const IniFile& ini) {
  const QString general = QStringLiteral("General");
  const QString own = QStringLiteral("Mercalis");
  ZelSettings s;
  s.webServerActive = ini.flag(general, "WebServerActive");
  s.webServerShowWait = ini.flag(general, "WebServerShowWait");
  s.urlBase = ini.text(general, "URLBase");
  s.proxyEnabled = ini.flag(general, "ProxyEnabled");
  s.proxyHost = ini.text(general, "ProxyHost");
  s.proxyPorta = ini.integer(general, "ProxyPorta", 0);
  s.proxyUsuario = ini.text(general, "ProxyUsuario");
  s.proxySenha = ini.text(general, "ProxySenha");
  s.dbSuporte = ini.text(general, "DBSuporte");
  s.databaseServer = ini.text(own, "DatabaseServer");
  s.databaseRoot = ini.text(own, "DatabaseRoot");
  s.supportUser = ini.text(own, "SupportUser");
  s.supportPassword = ini.text(own, "SupportPassword");
  s.adminUser = ini.text(own, "AdminUser");
  s.adminPassword = ini.text(own, "AdminPassword");
  const auto positive = [&](const char* key, int fallback) {
    const int value = ini.integer(own, key, fallback);
    return value > 0 ? value : fallback;
  };
  s.imageConnectTimeout = positive("ImageConnectTimeout", s.imageConnectTimeout);
  s.imageTimeout = positive("ImageTimeout", s.imageTimeout);
  s.imageMaxBytes = positive("ImageMaxBytes", s.imageMaxBytes);
  return s;
}

}  // namespace mercalis

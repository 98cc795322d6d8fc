#include "platform/settings/ZelSettings.h"

#include <QSysInfo>
#include <QtGlobal>
#include <algorithm>

namespace mercalis {
namespace {

// A server name, with or without "/port", that is not this machine.
bool isOtherMachine(const QString& server) {
  QString host = server.section(u'/', 0, 0).trimmed().toLower();
  // An IPv6 address may come in brackets: "[::1]/3050" has lost its port above and becomes "::1"
  // here, ready for the loopback test.
  if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
  // No server name counts as local, so compression stays off by default for the embedded engine.
  if (host.isEmpty() || host == u"localhost" || host == u"::1" || host.startsWith(QLatin1String("127.")))
    return false;
  return host != QSysInfo::machineHostName().toLower();
}

// Seconds from the settings, within 1 s and a day; anything else gives the default.
int seconds(const IniFile& ini, const QString& section, const char* key, int fallback) {
  const int value = ini.integer(section, QLatin1String(key), fallback);
  // With a default of 60, both 0 and -5 give 60, 90 stays 90 and 100000 is cut to 86400.
  return value > 0 ? std::min(value, ZelSettings::kMaxDatabaseTimeout) : fallback;
}

}  // namespace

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
  s.databaseTimeout = seconds(ini, own, "DatabaseTimeout", kDefaultDatabaseTimeout);
  s.databaseConnectTimeout = seconds(ini, own, "DatabaseConnectTimeout", kDefaultDatabaseConnectTimeout);
  s.lockTimeout = seconds(ini, own, "LockTimeout", kDefaultLockTimeout);
  s.wireCompression = ini.contains(own, "WireCompression") ? ini.flag(own, "WireCompression")
                                                           : isOtherMachine(s.databaseServer);
  // A limit that is no positive number keeps its default: a request is never unbounded.
  auto positive = [&](const char* key, int fallback) {
    const int value = ini.integer(own, key, fallback);
    return value > 0 ? value : fallback;
  };
  s.webServerConnectTimeout = positive("WebServerConnectTimeout", s.webServerConnectTimeout);
  s.webServerTimeout = positive("WebServerTimeout", s.webServerTimeout);
  s.webServerMaxBytes = positive("WebServerMaxBytes", s.webServerMaxBytes);
  s.imageConnectTimeout = positive("ImageConnectTimeout", s.imageConnectTimeout);
  s.imageTimeout = positive("ImageTimeout", s.imageTimeout);
  s.imageMaxBytes = positive("ImageMaxBytes", s.imageMaxBytes);
  return s;
}

ZelSettings ZelSettings::read() {
  const QString path = zelIniPath();
  QString problem;
  const IniFile ini = IniFile::load(path, &problem);
  // A file that failed to load gives an empty ini, so every setting takes its fallback.
  ZelSettings s = fromIni(ini);
  s.filePath = path;
  // Without either key no catalogue path (d:\zel\...) names a database of this machine.
  const QString own = QStringLiteral("Mercalis");
  // Only presence is tested, so a key with an empty value passes. An earlier problem is kept,
  // since a file that was not read would lack both keys anyway.
  if (problem.isEmpty() && !ini.contains(own, "DatabaseServer") && !ini.contains(own, "DatabaseRoot"))
    problem = QStringLiteral("faltam as chaves DatabaseServer e DatabaseRoot da seção [Mercalis]");
  s.fileProblem = problem;
  return s;
}

QString ZelSettings::fileDiagnosis() const {
  if (fileProblem.isEmpty()) return {};
  return QStringLiteral("Arquivo de configuração %1: %2.").arg(filePath, fileProblem);
}

}  // namespace mercalis

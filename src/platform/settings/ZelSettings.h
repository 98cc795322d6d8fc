#pragma once
#include <QString>

#include "platform/settings/IniFile.h"

namespace mercalis {

// The ZEL settings file: named by ZEL_INI, else the platform's default place.
QString zelIniPath();
IniFile readZelIni();

// Every setting the module reads, taken from the file at the moment of the call.
struct ZelSettings {
  // [General]: web-server transport
  bool webServerActive = false;
  bool webServerShowWait = false;
  QString urlBase;
  bool proxyEnabled = false;
  QString proxyHost;
  int proxyPorta = 0;
  QString proxyUsuario;
  QString proxySenha;
  // [General] DBSuporte as written; empty when the key is missing
  QString dbSuporte;
  // [Mercalis]
  QString databaseServer;  // empty: the embedded engine
  QString databaseRoot;    // local folder standing for d:\zel
  QString supportUser;
  QString supportPassword;
  QString adminUser;
  QString adminPassword;
  // [Mercalis] limits of the product picture download; a value that is no positive number
  // gives the default
  int imageConnectTimeout = 10;          // ImageConnectTimeout, seconds
  int imageTimeout = 60;                 // ImageTimeout, seconds, the whole request
  int imageMaxBytes = 20 * 1024 * 1024;  // ImageMaxBytes, of one picture

  static ZelSettings fromIni(const IniFile& ini);
  static ZelSettings read() { return fromIni(readZelIni()); }
};

}  // namespace mercalis

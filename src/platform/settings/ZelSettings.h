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
  // Compress the Firebird wire protocol of server connections; without the key on when
  // DatabaseServer names a server other than this machine.
  bool wireCompression = false;
  // [Mercalis] limits of every web-server request: seconds to connect, seconds for the whole
  // request, bytes of a reply
  int webServerConnectTimeout = 10;
  int webServerTimeout = 120;
  int webServerMaxBytes = 256 * 1024 * 1024;

  // Seconds a database call may go without an answer, and a connect; a missing, malformed or
  // non-positive value gives the default: no call ever waits without a bound.
  int databaseTimeout = kDefaultDatabaseTimeout;
  int databaseConnectTimeout = kDefaultDatabaseConnectTimeout;
  // Seconds a change to several databases waits for a row another transaction (a till) holds.
  int lockTimeout = kDefaultLockTimeout;
  static constexpr int kDefaultLockTimeout = 5;
  static constexpr int kDefaultDatabaseTimeout = 60;
  static constexpr int kDefaultDatabaseConnectTimeout = 15;
  static constexpr int kMaxDatabaseTimeout = 24 * 60 * 60;

  // The file read, and what is wrong with it in the user's words; empty when nothing is.
  QString filePath;
  QString fileProblem;
  // [Mercalis] limits of the product picture download; a value that is no positive number
  // gives the default
  int imageConnectTimeout = 10;          // ImageConnectTimeout, seconds
  int imageTimeout = 60;                 // ImageTimeout, seconds, the whole request
  int imageMaxBytes = 20 * 1024 * 1024;  // ImageMaxBytes, of one picture

  static ZelSettings fromIni(const IniFile& ini);
  static ZelSettings read();
  // "Arquivo de configuração <file>: <problem>."; empty when the file has no problem.
  QString fileDiagnosis() const;
};

}  // namespace mercalis

/*
 * Checks how INI text becomes settings: key matching, defaults for absent or malformed values,
 * decoding, web server limits and the choice of wire compression. Most tests hand bytes in memory
 * to IniFile::parse and its result to ZelSettings::fromIni. One goes through ZelSettings::read
 * instead, which takes its path from ZEL_INI.
 */
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/settings/ZelSettings.h"

using namespace mercalis;

TEST(ZelSettings, ReadsKeysCaseInsensitively) {
  // Mixes upper and lower case, CRLF and LF endings, and spaces around a value, which must be
  // trimmed. The DBSuporte value keeps its colons and backslashes as written.
  IniFile ini = IniFile::parse(
      "[general]\r\nWEBSERVERACTIVE=1\r\nurlbase = http://zel.local/app \r\nProxyPorta=8080\r\n"
      "ProxySenha=s3gr3do\nDBSuporte=srv:D:\\ZEL\\Dados\\ZELSUPORTE.FDB\n"
      "[Mercalis]\nDatabaseServer=dbserver\nDatabaseRoot=/srv/zel\nSupportUser=SUPORTE\nSupportPassword=x\n");
  ZelSettings s = ZelSettings::fromIni(ini);
  EXPECT_TRUE(s.webServerActive);
  EXPECT_FALSE(s.webServerShowWait);
  EXPECT_EQ(s.urlBase, "http://zel.local/app");
  EXPECT_EQ(s.proxyPorta, 8080);
  EXPECT_EQ(s.proxySenha, "s3gr3do");
  EXPECT_EQ(s.dbSuporte, "srv:D:\\ZEL\\Dados\\ZELSUPORTE.FDB");
  EXPECT_EQ(s.databaseServer, "dbserver");
  EXPECT_EQ(s.databaseRoot, "/srv/zel");
  EXPECT_EQ(s.supportUser, "SUPORTE");
}

TEST(ZelSettings, MissingFileAndBadContentGiveDefaults) {
  QTemporaryDir dir;
  // The variable belongs to the whole process, so it is removed again below before other tests
  // read settings.
  qputenv("ZEL_INI", (dir.path() + "/absent.ini").toUtf8());
  ZelSettings missing = ZelSettings::read();
  EXPECT_FALSE(missing.webServerActive);
  EXPECT_TRUE(missing.urlBase.isEmpty());
  EXPECT_TRUE(missing.databaseServer.isEmpty());
  qunsetenv("ZEL_INI");

  // Malformed lines are skipped, malformed numbers give the default; nothing crashes.
  static const char content[] =
      "[General\nWebServerActive=yes\nProxyPorta=80a\n=novalue\nnoequals\n[General]\n"
      "ProxyEnabled=2\n\x00\xff\xfe[x]=y\n";
  // The explicit length keeps the NUL inside the content, where a plain C string would end; the 1
  // taken off is the literal's own terminator.
  QByteArray garbage(content, sizeof content - 1);
  ZelSettings s = ZelSettings::fromIni(IniFile::parse(garbage));
  EXPECT_FALSE(s.webServerActive);
  EXPECT_EQ(s.proxyPorta, 0);
  // The value 2 counts as on, and it is read although garbage bytes follow on the next line.
  EXPECT_TRUE(s.proxyEnabled);
  // Parses from 0 to 255 copies of the byte with that same value. Nothing is asserted: returning
  // normally is the test.
  for (int len = 0; len < 256; ++len) IniFile::parse(QByteArray(len, char(len)));
}

TEST(ZelSettings, WindowsEncodedFileIsRead) {
  // The byte E3 followed by "o" is not valid UTF-8, so the text can only be read as a single-byte
  // encoding.
  ZelSettings s = ZelSettings::fromIni(IniFile::parse("[General]\nProxyUsuario=Jo\xe3o\n"));
  EXPECT_EQ(s.proxyUsuario, QStringLiteral("João"));
}

TEST(ZelSettings, WebServerLimitsHaveDefaultsAndRefuseNoLimitAtAll) {
  ZelSettings defaults = ZelSettings::fromIni(IniFile::parse(""));
  EXPECT_EQ(defaults.webServerConnectTimeout, 10);
  EXPECT_EQ(defaults.webServerTimeout, 120);
  EXPECT_EQ(defaults.webServerMaxBytes, 256 * 1024 * 1024);
  ZelSettings set = ZelSettings::fromIni(
      IniFile::parse("[Mercalis]\nWebServerConnectTimeout=3\nWebServerTimeout=0\nWebServerMaxBytes=-5\n"));
  // A positive limit is kept; the 0 and the -5 give the same defaults as absent keys.
  EXPECT_EQ(set.webServerConnectTimeout, 3);
  EXPECT_EQ(set.webServerTimeout, 120);
  EXPECT_EQ(set.webServerMaxBytes, 256 * 1024 * 1024);
}

TEST(ZelSettings, WireCompressionIsOnForAnotherMachineUnlessTheKeySaysOtherwise) {
  struct Case {
    const char* mercalis;
    bool compressed;
  };
  // Without the key, compression follows the server name, and a port or brackets do not hide a
  // loopback address. With the key, its value wins both ways, even when no server is named.
  const Case cases[] = {
      {"", false},  // the embedded engine
      {"DatabaseServer=localhost\n", false},
      {"DatabaseServer=127.0.0.1\n", false},
      {"DatabaseServer=127.0.0.1/3051\n", false},
      {"DatabaseServer=[::1]\n", false},
      {"DatabaseServer=dbserver.matriz\n", true},
      {"DatabaseServer=10.0.0.5/3050\n", true},
      {"DatabaseServer=dbserver.matriz\nWireCompression=0\n", false},
      {"DatabaseServer=127.0.0.1\nWireCompression=1\n", true},
      {"wirecompression=1\n", true},
  };
  for (const Case& c : cases) {
    const ZelSettings s = ZelSettings::fromIni(IniFile::parse(QByteArray("[Mercalis]\n") + c.mercalis));
    EXPECT_EQ(s.wireCompression, c.compressed) << c.mercalis;
  }
  // The upper case shows that the machine's own name is matched without regard to case.
  const QByteArray self = "[Mercalis]\nDatabaseServer=" + QSysInfo::machineHostName().toUpper().toUtf8() + "\n";
  EXPECT_FALSE(ZelSettings::fromIni(IniFile::parse(self)).wireCompression) << "this machine's own name";
}

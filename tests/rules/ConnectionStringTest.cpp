// Connection strings as the branch and centre tables hold them, mapped for this machine.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis::test {
namespace {

// The server part, port included, is split off and put back unchanged; only the path is mapped. A
// single letter before the first colon is a drive, not a server, so d:\zel\... counts as a path
// alone.
TEST(ConnectionString, ItsPathMapsThroughTheDatabaseRootAndItsServerStays) {
  struct Case {
    const char* connection;
    const char* root;
    const char* expected;
  };
  // Paths outside d:\zel keep their text with or without a server, and an empty root turns the
  // mapping off.
  const Case cases[] = {
      {"d:\\zel\\lojas\\funta\\dados\\zel.fdb", "/srv/zel", "/srv/zel/lojas/funta/dados/zel.fdb"},
      {"SERVIDOR:D:\\ZEL\\Lojas\\Funta\\Dados\\ZEL.FDB", "/srv/zel", "SERVIDOR:/srv/zel/lojas/funta/dados/zel.fdb"},
      {"127.0.0.1/3050:d:\\zel\\cds\\matriz\\dados\\zel.fdb", "/srv/zel/",
       "127.0.0.1/3050:/srv/zel/cds/matriz/dados/zel.fdb"},
      {"servidor:d:\\zel\\dados\\zel.fdb", "", "servidor:d:\\zel\\dados\\zel.fdb"},
      {"/srv/other/zel.fdb", "/srv/zel", "/srv/other/zel.fdb"},
      {"127.0.0.1:/srv/other/zel.fdb", "/srv/zel", "127.0.0.1:/srv/other/zel.fdb"},
      {"servidor:d:\\zelbackup\\zel.fdb", "/srv/zel", "servidor:d:\\zelbackup\\zel.fdb"},
      {"", "/srv/zel", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mapConnectionString(QString::fromUtf8(c.connection), QString::fromUtf8(c.root)), QString::fromUtf8(c.expected))
        << c.connection;
}

// In web mode as in direct mode: a host name without a server is a database of the settings' server.
TEST(ConnectionString, TheHostsNameWithoutAServerTakesTheSettingsServer) {
  // A server already in the host's name wins over the one in the settings, port included.
  struct Case {
    const char* hostName;
    const char* server;
    const char* expected;
  };
  // The first case gets both changes: fbhost goes in front and d:\zel becomes /srv/zel. An empty
  // name stays empty and does not turn into a bare "fbhost:".
  const Case cases[] = {
      {"d:\\zel\\dados\\zel.fdb", "fbhost", "fbhost:/srv/zel/dados/zel.fdb"},
      {"d:\\zel\\dados\\zel.fdb", "", "/srv/zel/dados/zel.fdb"},
      {"outro:d:\\zel\\dados\\zel.fdb", "fbhost", "outro:/srv/zel/dados/zel.fdb"},
      {"127.0.0.1/3051:/srv/zel/dados/zel.fdb", "fbhost", "127.0.0.1/3051:/srv/zel/dados/zel.fdb"},
      {"", "fbhost", ""},
  };
  for (const Case& c : cases) {
    // The root is the same in each case, so only the name and the server decide the result.
    ZelSettings settings;
    settings.databaseServer = QString::fromUtf8(c.server);
    settings.databaseRoot = QStringLiteral("/srv/zel");
    EXPECT_EQ(mapHostDatabaseName(QString::fromUtf8(c.hostName), settings), QString::fromUtf8(c.expected)) << c.hostName;
  }
}

}  // namespace
}  // namespace mercalis::test

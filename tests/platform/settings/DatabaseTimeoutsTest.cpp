/*
 * Passes [Mercalis] keys through the INI parser and checks the two timeouts that come out. Zero,
 * negative and non-numeric values give the defaults, 60 and 15, while a huge value is cut to
 * 86400.
 */
#include <gtest/gtest.h>

#include "platform/settings/ZelSettings.h"

using namespace mercalis;

TEST(ZelSettings, DatabaseTimeoutsAlwaysBoundTheWait) {
  struct Case {
    QByteArray mercalis;
    int call, connect;
  };
  const std::vector<Case> cases = {
      {"", 60, 15},
      {"DatabaseTimeout=5\nDatabaseConnectTimeout=3\n", 5, 3},
      {"databasetimeout = 120\n", 120, 15},
      {"DatabaseTimeout=0\nDatabaseConnectTimeout=-4\n", 60, 15},  // never unbounded
      {"DatabaseTimeout=dez\nDatabaseConnectTimeout=1.5\n", 60, 15},
      {"DatabaseTimeout=999999999\n", 86400, 15},
  };
  for (const Case& c : cases) {
    const ZelSettings s = ZelSettings::fromIni(IniFile::parse("[Mercalis]\n" + c.mercalis));
    EXPECT_EQ(s.databaseTimeout, c.call) << c.mercalis.toStdString();
    EXPECT_EQ(s.databaseConnectTimeout, c.connect) << c.mercalis.toStdString();
  }
}

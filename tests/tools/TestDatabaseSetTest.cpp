// The fixture points ZEL_INI at its set while it lives and leaves no trace afterwards.
#include <gtest/gtest.h>

#include <QDir>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis::test {
namespace {

TEST(TestDatabaseSetFixture, PointsZelIniAtItsSetAndCleansUp) {
  qputenv("ZEL_INI", "/nowhere/ZEL.ini");
  QString root;
  {
    TestDatabaseSet set;
    root = set.root();
    EXPECT_EQ(zelIniPath(), set.iniPath());
    EXPECT_EQ(ZelSettings::read().databaseRoot, root);
  }
  EXPECT_EQ(zelIniPath(), "/nowhere/ZEL.ini");
  EXPECT_FALSE(QDir(root).exists());
  qunsetenv("ZEL_INI");
}

}  // namespace
}  // namespace mercalis::test

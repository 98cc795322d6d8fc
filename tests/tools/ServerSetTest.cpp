// The same set made through the Firebird server: the server's account writes the files, the
// connection strings and the settings name the server.
#include <gtest/gtest.h>

#include <QDirIterator>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis::test {
namespace {

TEST(ServerSet, IsCreatedThroughTheServer) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.demo = true, .products = 60, .server = true});
  const QString host = qEnvironmentVariable("MERCALIS_TEST_SERVER");
  const ZelSettings settings = ZelSettings::read();
  EXPECT_EQ(settings.databaseServer, host);
  for (const Branch& b : allBranches()) {
    EXPECT_EQ(set.branch(b.id), host + ":" + mapCataloguePath(b.Path, set.root()));
    EXPECT_EQ(BranchPath(b.id, settings), set.branch(b.id));
  }
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Dorval), "select count(*) from produtos").toInt(), 60);
  const auto filiais = set.queryRows(set.support(), "select db from filiais_pf");
  ASSERT_EQ(filiais.size(), 7);
  for (const auto& r : filiais) EXPECT_TRUE(r[0].toString().startsWith(host + ":")) << r[0].toString().toStdString();
  // The centres' rows name the server too, and the server answers for them.
  for (const QString& centre : set.centres()) EXPECT_GT(set.queryValue(centre, "select count(*) from pedidos_mestre").toInt(), 0);
  // The folders made for the server are its group's, closed to everybody else.
  const QFileInfo branchFolder(set.root() + "/lojas/funta/dados");
  EXPECT_EQ(branchFolder.group(), "firebird");
  EXPECT_TRUE(branchFolder.permissions() & QFileDevice::WriteGroup);
  EXPECT_FALSE(branchFolder.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
  // The set's own folder existed (a private temp folder): the server may pass, no more.
  const QFileDevice::Permissions root = QFileInfo(set.root()).permissions();
  EXPECT_TRUE(root & QFileDevice::ExeOther);
  EXPECT_FALSE(root & (QFileDevice::WriteOther | QFileDevice::ReadOther));
}

TEST(ServerSet, AWrongPasswordLeavesNoDatabase) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  QTemporaryDir folder;
  dbinit::Options o;
  o.folder = folder.path();
  o.server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
  o.password = QStringLiteral("not-the-password");
  try {
    dbinit::createDatabaseSet(o);
    ADD_FAILURE() << "created with a wrong password";
  } catch (const Error& e) {
    EXPECT_FALSE(e.message().contains("not-the-password"));
  }
  QDirIterator files(folder.path(), QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

}  // namespace
}  // namespace mercalis::test

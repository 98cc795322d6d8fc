// The WireCompression setting on a real server connection: the same rows through a relay that
// counts what travels.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixtures/TestDatabaseSet.h"
#include "plugin/Branch.h"
#include "relay/LinkRelay.h"

namespace mercalis::test {
namespace {

// Runs one query twice through a byte-counting relay, uncompressed in round 0 and compressed in
// round 1, so the setting is the only intended difference between the two counts.
TEST(WireCompression, TheSettingCompressesWhatAServerConnectionCarries) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.demo = true, .products = 1000, .server = true, .branchesOnly = true});
  const QString server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
  const QString head = set.branch(BranchId::Dorval);
  QFile original(set.iniPath());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray settings = original.readAll();
  QTemporaryDir folder;
  const QString ini = folder.filePath("ZEL.ini");

  uint64_t carried[2] = {};
  QList<QVariantList> rows[2];
  for (int compressed : {0, 1}) {
    QFile edited(ini);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each round starts again from the unedited settings, so round 1 never inherits the
    // WireCompression=0 line of round 0.
    edited.write(QByteArray(settings).replace("[Mercalis]", "[Mercalis]\nWireCompression=" + QByteArray::number(compressed)));
    edited.close();
    qputenv("ZEL_INI", QFile::encodeName(ini));
    relay::LinkRelay link(server.toStdString(), 3050);
    const QString viaLink = QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(head.mid(head.indexOf(u':') + 1));
    rows[compressed] = set.queryRows(viaLink, "select codigo, nome, fabricante, ncm, localizacao from produtos");
    carried[compressed] = link.bytesToClient();
  }
  qputenv("ZEL_INI", QFile::encodeName(set.iniPath()));
  EXPECT_EQ(rows[1], rows[0]);
  // Two empty results would also be equal, so the row count proves that data really travelled.
  EXPECT_GT(rows[0].size(), 500);
  // Compression must save more than half: against 100000 plain bytes, 49999 pass and 50000 fail.
  EXPECT_LT(carried[1] * 2, carried[0]) << carried[1] << " compressed against " << carried[0];
}

}  // namespace
}  // namespace mercalis::test

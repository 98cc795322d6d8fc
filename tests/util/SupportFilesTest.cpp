/*
 * Checks the helpers of util/SupportFiles.h: digit filtering, the choice of the support database's
 * path, and reading one value by SQL. The path test writes a temporary settings file for each case
 * and points ZEL_INI at it. The query test runs real statements on a support database from
 * TestDatabaseSet.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/TKestIBDatabase.h"
#include "fixtures/TestDatabaseSet.h"
#include "util/SupportFiles.h"

using namespace mercalis;

namespace {

// ZEL_INI names a file of the given content while the object lives.
class SettingsFile {
 public:
  explicit SettingsFile(const QByteArray& content) : previous_(qgetenv("ZEL_INI")) {
    const QString path = folder_.filePath(QStringLiteral("ZEL.ini"));
    // Null content writes nothing, so ZEL_INI then names a file that does not exist; empty but
    // non-null content would create an empty file.
    if (!content.isNull()) {
      QFile file(path);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    qputenv("ZEL_INI", path.toLocal8Bit());
  }
  ~SettingsFile() { qputenv("ZEL_INI", previous_); }

 private:
  QTemporaryDir folder_;
  QByteArray previous_;
};

}  // namespace

TEST(DigitsOnly, KeepsOnlyTheDigits) {
  const struct { const char* text; const char* digits; } cases[] = {
      {"50.000", "50000"}, {"R$ 1.234,56", "123456"}, {"", ""}, {"abc", ""}, {"7", "7"}};
  for (const auto& c : cases) EXPECT_EQ(DigitsOnly(QString::fromUtf8(c.text)), QString::fromUtf8(c.digits)) << c.text;
}

TEST(SupportDatabasePath, SettingOrTheDefaultOnTheServer) {
  // A DatabaseRoot also changes the default to lower case with forward slashes, and DBSuporte wins
  // outright, without the "srv:" prefix.
  const struct { QByteArray ini; const char* path; } cases[] = {
      {QByteArray(), "D:\\ZEL\\Dados\\ZELSUPORTE.FDB"},
      {"[Mercalis]\nDatabaseServer=srv\n", "srv:D:\\ZEL\\Dados\\ZELSUPORTE.FDB"},
      {"[Mercalis]\nDatabaseServer=srv\nDatabaseRoot=/data/zel\n", "srv:/data/zel/dados/zelsuporte.fdb"},
      {"[General]\nDBSuporte=other:/x/sup.fdb\n[Mercalis]\nDatabaseServer=srv\n", "other:/x/sup.fdb"},
  };
  for (const auto& c : cases) {
    // Made anew on each pass, so ZEL_INI is put back before the next case.
    SettingsFile settings(c.ini);
    EXPECT_EQ(SupportDatabasePath(), QString::fromUtf8(c.path)) << c.ini.constData();
  }
}

TEST(QueryScalar, FirstValueOrEmpty) {
  test::TestDatabaseSet set;
  TKestIBDatabase connection;
  connection.setDatabaseName(set.support());
  connection.Params() << QStringLiteral("user_name=") + set.user() << QStringLiteral("password=") + set.password();
  EXPECT_EQ(QueryScalar(connection, QStringLiteral("select 'abc', 2 from rdb$database")), QStringLiteral("abc"));
  // QString() compares equal to an empty string, so this does not tell a null result from an empty
  // one.
  EXPECT_EQ(QueryScalar(connection, QStringLiteral("select 1 from rdb$database where 1 = 0")), QString());
  EXPECT_THROW(QueryScalar(connection, QStringLiteral("select nothing from nowhere")), std::exception);
}

// What a set keeps from the other local users: its ZEL.ini is its owner's alone from the first
// moment, an embedded set holds no password of the environment, and nobody else may write into
// the folders made for a server.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>

#include "DbInitProgram.h"
#include "SecondUser.h"
#include "dbinit/DbInit.h"
#include "dbinit/SetIni.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"

namespace mercalis::test {
namespace {

mode_t modeOf(const QString& path) {
  struct stat info;
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QString fileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A folder of the user's that others may list and enter, as most are.
class OpenFolder {
 public:
  OpenFolder() {
    ::chmod(QFile::encodeName(base_.path()).constData(), 0755);
    QDir().mkpath(path());
  }
  QString path() const { return base_.path() + QStringLiteral("/set"); }

 private:
  QTemporaryDir base_;
};

// The set's ZEL.ini and further settings files written beside it.
QStringList settingsFiles(const QString& folder) {
  QStringList files{folder + QStringLiteral("/ZEL.ini")};
  for (int i = 1; i < 300; ++i) files << folder + QStringLiteral("/ZEL-%1.ini").arg(i);
  return files;
}

TEST(SetSecrets, NoOtherUserCanReadTheSettingsWhileTheyAreWritten) {
  MERCALIS_SKIP_WITHOUT_SECOND_USER();
  OpenFolder folder;
  // Waits for each file to appear, opening it the moment it may, and reads what it holds once
  // everything is written (perl: a shell loop is too slow to hit a window of microseconds).
  SecondUser reader;
  reader.start(QStringList{"perl", "-e",
                           "my @held;"
                           "for my $f (@ARGV) { until (-e $f) { if (open(my $h, '<', $f)) { push @held, $h; last } } }"
                           "sleep 1; print <$_> for @held;"} +
               settingsFiles(folder.path()));

  dbinit::Options o;
  o.folder = folder.path();
  o.password = QStringLiteral("segredo-do-conjunto");
  const dbinit::Result set = dbinit::createDatabaseSet(o);
  dbinit::SetIniValues values;
  const QStringList files = settingsFiles(folder.path());
  for (qsizetype i = 1; i < files.size(); ++i) {
    QThread::msleep(2);  // the reader waits for each one
    values.password = QStringLiteral("segredo-%1").arg(i);
    dbinit::writeSetIni(files[i], values);
  }
  const QString seen = reader.finish();
  EXPECT_FALSE(seen.contains("segredo")) << seen.left(300).toStdString();

  EXPECT_EQ(modeOf(set.iniPath), 0600u);
  EXPECT_TRUE(fileText(set.iniPath).contains("SupportPassword=segredo-do-conjunto"));
  QDirIterator leftovers(folder.path(), {"ZEL.ini?*", "*.ini.*"}, QDir::Files | QDir::Hidden);
  EXPECT_FALSE(leftovers.hasNext()) << leftovers.next().toStdString();
}

// Whatever the umask, nobody but the owner can write a folder of an embedded set: nobody else
// can put a ZEL.ini or a database in its place.
TEST(SetSecrets, UnderAnOpenUmaskTheFoldersOfASetAreStillItsOwnersToWrite) {
  QTemporaryDir base;
  dbinit::Options o;
  o.folder = base.filePath("set");
  const mode_t previous = ::umask(0);
  dbinit::Result set;
  try {
    set = dbinit::createDatabaseSet(o);
  } catch (...) {
    ::umask(previous);
    throw;
  }
  ::umask(previous);
  QStringList folders{set.root};
  QDirIterator it(set.root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) folders << it.next();
  for (const QString& f : folders) EXPECT_EQ(modeOf(f), 0755u) << f.toStdString();
  EXPECT_EQ(modeOf(set.iniPath), 0600u);
}

TEST(SetSecrets, AnExistingSettingsFileIsNeverReplaced) {
  QTemporaryDir folder;
  const QString path = folder.filePath("ZEL.ini");
  QFile existing(path);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("[General]\n");
  existing.close();
  EXPECT_THROW(dbinit::writeSetIni(path, {}), Error);
  EXPECT_EQ(fileText(path), "[General]\n");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZEL.ini"});
}

TEST(SetSecrets, AnEmbeddedSetTakesNoPasswordFromTheEnvironment) {
  QTemporaryDir folder;
  QProcessEnvironment environment;
  environment.insert("ISC_PASSWORD", "segredo-do-ambiente");
  const ProgramRun run = runDbInit({folder.filePath("set")}, environment);
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  const QString ini = fileText(folder.filePath("set/ZEL.ini"));
  EXPECT_FALSE(ini.contains("segredo")) << ini.toStdString();
  for (const char* key : {"SupportPassword", "AdminPassword", "Password"})
    EXPECT_TRUE(ini.contains(QStringLiteral("\n%1=\n").arg(key))) << key;
}

TEST(SetSecrets, AServerSetStillTakesItsPasswordFromTheEnvironment) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  QTemporaryDir folder;
  const QString password = qEnvironmentVariable("MERCALIS_TEST_SYSDBA_PASSWORD");
  QProcessEnvironment environment;
  environment.insert("ISC_PASSWORD", password);
  const ProgramRun run = runDbInit({folder.path(), "--server", qEnvironmentVariable("MERCALIS_TEST_SERVER")}, environment);
  ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(fileText(folder.filePath("ZEL.ini")).contains("\nSupportPassword=" + password + "\n"));
}

TEST(SetSecrets, NoOtherUserCanWriteIntoTheFoldersOfAServerSet) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  MERCALIS_SKIP_WITHOUT_SECOND_USER();
  TestDatabaseSet served({.server = true});
  QStringList folders;
  QDirIterator it(served.root(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) folders << it.next();
  ASSERT_EQ(folders.size(), 19);  // dados; lojas, six branches and their dados; cds, two centres and theirs
  for (const QString& f : folders) EXPECT_EQ(modeOf(f), 0770u) << f.toStdString();

  // Creating a file, moving a database away or putting another in its place: all refused.
  const QString attempts = SecondUser().runShell(QStringLiteral("for d; do\n"
                                                           "  touch \"$d/intruso\" 2>/dev/null && echo \"created in $d\"\n"
                                                           "  for f in zel.fdb zelsuporte.fdb; do\n"
                                                           "    mv \"$d/$f\" \"$d/$f.old\" 2>/dev/null && echo \"moved $d/$f\"\n"
                                                           "  done\n"
                                                           "done\n"
                                                           "echo done\n"),
                                            folders << served.root());
  EXPECT_EQ(attempts, "done\n");
  // The server's account still writes them.
  EXPECT_EQ(served.queryValue(served.support(), "select count(*) from filiais_pf").toInt(), 7);
}

}  // namespace
}  // namespace mercalis::test

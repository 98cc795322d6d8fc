// A folder that already holds a set is refused before anything is written, by the library and
// by the zel-dbinit program.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDirIterator>

#include "DbInitProgram.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"

namespace mercalis::test {
namespace {

// Every file under the folder with its size and modification time.
QStringList snapshot(const QString& root) {
  QStringList files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    files << QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
  }
  files.sort();
  return files;
}

dbinit::Options optionsFor(const QString& folder, bool demo = false) {
  dbinit::Options o;
  o.folder = folder;
  o.demo = demo;
  return o;
}

TEST(SecondRun, IsRefusedAndChangesNothing) {
  TestDatabaseSet set({.demo = true, .products = 50});
  const QStringList before = snapshot(set.root());
  ASSERT_EQ(before.size(), 11);  // ten databases and ZEL.ini
  for (bool demo : {false, true}) {
    try {
      dbinit::createDatabaseSet(optionsFor(set.root(), demo));
      ADD_FAILURE() << "a second run was accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains("already holds a database set")) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains("nothing was changed")) << e.message().toStdString();
    }
  }
  const ProgramRun run = runDbInit({set.root(), "--demo"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.output.contains("already holds a database set")) << run.output.toStdString();
  EXPECT_EQ(snapshot(set.root()), before);
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Dorval), "select count(*) from produtos").toInt(), 50);
}

TEST(SecondRun, OneDatabaseOfASetIsEnoughToRefuse) {
  QTemporaryDir folder;
  QDir(folder.path()).mkpath("lojas/funta/dados");
  QFile stray(folder.path() + "/lojas/funta/dados/zel.fdb");
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.close();
  EXPECT_THROW(dbinit::createDatabaseSet(optionsFor(folder.path())), Error);
  EXPECT_EQ(snapshot(folder.path()), QStringList{snapshot(folder.path()).value(0)});
  EXPECT_FALSE(QFileInfo::exists(folder.path() + "/dados/zel.fdb"));
}

TEST(Program, CreatesASetAndRejectsBadArguments) {
  QTemporaryDir folder;
  const QString root = folder.path() + QStringLiteral("/nova açaí");
  const ProgramRun created = runDbInit({root, "--demo", "--products", "30"});
  ASSERT_EQ(created.exitCode, 0) << created.output.toStdString();
  EXPECT_TRUE(created.output.contains("Created 10 databases")) << created.output.toStdString();
  EXPECT_EQ(snapshot(root).size(), 11);
  EXPECT_TRUE(QFileInfo::exists(root + "/cds/matriz/dados/zel.fdb"));

  struct Case {
    QStringList arguments;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{}, 2, "no folder given"},
      {{root + "2", "--products"}, 2, "--products needs a value"},
      {{root + "2", "--products", "many"}, 2, "positive whole number"},
      {{root + "2", "--products", "30"}, 1, "needs the demo catalogue"},
      {{root + "2", "--demo", "--products", "5"}, 1, "between 20 and 1000000"},
      {{root + "2", "--demo", "--products", "99999999999"}, 1, "between 20 and 1000000"},
      {{root + "2", "--colour"}, 2, "unknown argument '--colour'"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runDbInit(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.output.contains(c.message)) << run.output.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(root + "2/dados/zel.fdb"));
}

}  // namespace
}  // namespace mercalis::test

// The installed tree as a host maintainer and a store's machine use it: `cmake --install` into a
// fresh prefix, a host program built outside this tree against the installed package, and the
// installed tools finding their schema and modules from their own place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"

namespace mercalis::test {
namespace {

struct ProgramRun {
  int exitCode = -1;
  QString output;
};

// Runs a program to its end; `display` false takes away every way of reaching a display.
ProgramRun run(const QString& program, const QStringList& arguments, bool display = true, int timeoutMs = 300'000) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!display) {
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  }
  p.setProcessEnvironment(environment);
  p.start(program, arguments);
  if (!p.waitForFinished(timeoutMs)) p.kill();
  p.waitForFinished();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    const ProgramRun install = run(QStringLiteral(MERCALIS_CMAKE_COMMAND),
                            {QStringLiteral("--install"), QStringLiteral(MERCALIS_BUILD_DIR), QStringLiteral("--prefix"), prefix()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
  }
  static void TearDownTestSuite() { delete folder_; }
  static QString prefix() { return folder_->filePath(QStringLiteral("prefix")); }
  static QString bin(const QString& program) { return prefix() + QStringLiteral("/bin/") + program; }
  static QTemporaryDir* folder_;
};
QTemporaryDir* InstalledTree::folder_ = nullptr;

TEST_F(InstalledTree, HelpAndAWrongOptionAnswerWithoutADisplay) {
  for (const QString& program : {QStringLiteral("zel-host"), QStringLiteral("zel-dbinit"), QStringLiteral("zel-webserver")}) {
    const ProgramRun help = run(bin(program), {QStringLiteral("--help")}, false, 30'000);
    EXPECT_EQ(help.exitCode, 0) << program.toStdString() << help.output.toStdString();
    EXPECT_TRUE(help.output.contains(QStringLiteral("--database")) || help.output.contains(QStringLiteral("--demo")) ||
                help.output.contains(QStringLiteral("--listen")))
        << help.output.toStdString();
    const ProgramRun wrong = run(bin(program), {QStringLiteral("--no-such-option")}, false, 30'000);
    EXPECT_EQ(wrong.exitCode, 2) << program.toStdString() << wrong.output.toStdString();
    EXPECT_TRUE(wrong.output.contains(QStringLiteral("no-such-option"))) << wrong.output.toStdString();
  }
}

TEST_F(InstalledTree, ToolsFindTheirSchemaAndModulesFromTheirOwnPlace) {
  QTemporaryDir work;
  const QString set = work.filePath(QStringLiteral("set"));
  const ProgramRun created = run(bin(QStringLiteral("zel-dbinit")), {set, QStringLiteral("--demo"), QStringLiteral("--products"), QStringLiteral("40")});
  ASSERT_EQ(created.exitCode, 0) << created.output.toStdString();

  QProcess host;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ZEL_INI"), set + QStringLiteral("/ZEL.ini"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  host.setProcessEnvironment(environment);
  host.setProcessChannelMode(QProcess::MergedChannels);
  const QString picture = work.filePath(QStringLiteral("shot.png"));
  host.start(bin(QStringLiteral("zel-host")), {QStringLiteral("--screenshot"), picture});
  ASSERT_TRUE(host.waitForFinished(120'000));
  EXPECT_EQ(host.exitCode(), 0) << host.readAll().toStdString();
  EXPECT_GT(QFile(picture).size(), 0);
}

TEST_F(InstalledTree, AHostBuiltOutsideTheTreeOpensTheInstalledModule) {
  QTemporaryDir work;
  const QString build = work.filePath(QStringLiteral("host-build"));
  const ProgramRun configure = run(QStringLiteral(MERCALIS_CMAKE_COMMAND),
                            {QStringLiteral("-S"), QStringLiteral(MERCALIS_SOURCE_DIR "/examples/minimal-host"), QStringLiteral("-B"), build,
                             QStringLiteral("-DCMAKE_PREFIX_PATH=") + prefix()});
  ASSERT_EQ(configure.exitCode, 0) << configure.output.toStdString();
  const ProgramRun built = run(QStringLiteral(MERCALIS_CMAKE_COMMAND), {QStringLiteral("--build"), build});
  ASSERT_EQ(built.exitCode, 0) << built.output.toStdString();

  // The pkg-config file names the same installed header and module.
  const auto pkgConfig = [&](const QString& query) {
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PKG_CONFIG_PATH"), prefix() + QStringLiteral("/" MERCALIS_INSTALL_LIBDIR "/pkgconfig"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral("pkg-config"), {query, QStringLiteral("mercalis")});
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAll()).trimmed();
  };
  const QString flags = pkgConfig(QStringLiteral("--cflags"));
  ASSERT_TRUE(flags.startsWith(QStringLiteral("-I"))) << flags.toStdString();
  EXPECT_TRUE(QFile::exists(flags.mid(2) + QStringLiteral("/mercalis/plugin.h"))) << flags.toStdString();
  EXPECT_TRUE(QFile::exists(pkgConfig(QStringLiteral("--variable=module"))));

  TestDatabaseSet set({.demo = true, .products = 40});
  QProcess host;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  host.setProcessEnvironment(environment);
  host.setProcessChannelMode(QProcess::MergedChannels);
  host.start(build + QStringLiteral("/minimal-host"),
             {QStringLiteral("--database"), set.branch(BranchId::Dorval), QStringLiteral("--user"), QStringLiteral("GERENTE"),
              QStringLiteral("--password"), QString()});
  ASSERT_TRUE(host.waitForFinished(120'000));
  const QString output = QString::fromLocal8Bit(host.readAll());
  EXPECT_EQ(host.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("opened: 7"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("closed: 7"))) << output.toStdString();
}

}  // namespace
}  // namespace mercalis::test

// zel-host ends on SIGTERM and SIGINT as its "Sair" does, whenever they come: with a module open
// on the test server (the engine's client library has attached its databases and put its own
// handlers on both signals), and at the login dialog.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "HostProcess.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"

namespace mercalis::test {
namespace {

// The host's attachments to a database of the server set, by the process id its client sends.
int attachmentsOf(const TestDatabaseSet& set, const QString& database, qint64 pid) {
  return set.queryValue(database, QStringLiteral("select count(*) from mon$attachments where mon$remote_pid = %1").arg(pid))
      .toInt();
}

TEST(EndSignals, AHostWithAModuleOpenOnTheServerClosesItsConnectionsAndExitsZero) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.demo = true, .products = 30, .server = true, .branchesOnly = true});
  QTemporaryDir folder;
  const QString secret = passwordFile(folder, set.password());
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(set.iniPath()));
    host.start(QStringLiteral(ZEL_HOST_PATH), {"--modules", QStringLiteral(MERCALIS_MODULES_DIR), "--database",
                                               set.branch(BranchId::Dorval), "--user", set.user(), "--password-file",
                                               secret});
    ASSERT_TRUE(host.waitForStarted(10000));
    const qint64 pid = host.processId();
    // Logged in: the main screen holds its branch's connection and the support one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachmentsOf(set, set.branch(BranchId::Dorval), pid) > 0; }, 60000))
        << host.readAllStandardError().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachmentsOf(set, set.support(), pid) > 0; }, 30000));
    QTest::qWait(300);  // the screen settles after its first list
    ASSERT_EQ(::kill(pid_t(pid), signal), 0);
    ASSERT_TRUE(host.waitForFinished(30000)) << "still running after the signal";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(attachmentsOf(set, set.branch(BranchId::Dorval), pid), 0);
    EXPECT_EQ(attachmentsOf(set, set.support(), pid), 0);
  }
}

TEST(EndSignals, AHostAtItsLoginDialogExitsZero) {
  QTemporaryDir folder;
  const QString ini = folder.filePath("ZEL.ini");  // no [Host] login: the dialog asks for it
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(ini));
    host.start(QStringLiteral(ZEL_HOST_PATH), {"--modules", QStringLiteral(MERCALIS_MODULES_DIR)});
    ASSERT_TRUE(host.waitForStarted(10000));
    EXPECT_FALSE(host.waitForFinished(1500)) << "the dialog waits for the login";
    ASSERT_EQ(::kill(pid_t(host.processId()), signal), 0);
    ASSERT_TRUE(host.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  }
}

// At the terminal's password prompt (--password-file -), which turns the echo off: the echo is
// back when the host has gone.
TEST(EndSignals, AHostAtItsPasswordPromptGivesTheTerminalItsEchoBackAndExitsZero) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const QString side = QString::fromLocal8Bit(::ptsname(terminal));
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(QStringLiteral("/nao-existe/ZEL.ini")));
    host.setStandardInputFile(side);
    host.start(QStringLiteral(ZEL_HOST_PATH), {"--modules", QStringLiteral(MERCALIS_MODULES_DIR), "--database", "x",
                                               "--user", "SYSDBA", "--password-file", "-"});
    ASSERT_TRUE(host.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.readAllStandardError().contains("Senha:"); }, 10000));
    const int slave = ::open(side.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios during{};
    ASSERT_EQ(::tcgetattr(slave, &during), 0);
    EXPECT_FALSE(during.c_lflag & ECHO) << "the prompt hides what is typed";
    ASSERT_EQ(::kill(pid_t(host.processId()), signal), 0);
    ASSERT_TRUE(host.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ECHO) << "the terminal echoes again";
    ::close(slave);
    ::close(terminal);
  }
}

}  // namespace
}  // namespace mercalis::test

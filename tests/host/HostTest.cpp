// The reference host with the real module: in process (menus, the open-module handshake) and as
// the program a user runs (its screenshot mode on a demo set).
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "HostProcess.h"
#include "HostWindow.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "platform/grid/DataGrid.h"

namespace mercalis::test {
namespace {

// Returns an empty list when loading fails, after recording the failure with the loader's text.
// ASSERT cannot be used in a function that returns a value, so callers must check the size before
// they use the first module.
std::vector<std::unique_ptr<ModuleLibrary>> loadModule() {
  std::vector<std::unique_ptr<ModuleLibrary>> modules;
  QString error;
  auto module = ModuleLibrary::load(QStringLiteral(MERCALIS_LIBRARY_PATH), &error);
  EXPECT_TRUE(module) << error.toStdString();
  if (module) modules.push_back(std::move(module));
  return modules;
}

// Follows one module through its whole life in the host: menu entry, open by the menu action,
// close by the screen itself, then a second open that ends with the host's own close. The open
// state is checked after each step, and the label during the first cycle.
TEST(Host, OpensTheModuleAndFollowsItsOpenAndCloseCalls) {
  TestDatabaseSet set({.demo = true, .products = 200});
  HostWindow window(loadModule(), {QStringLiteral("d:\\zel\\dados\\zel.fdb"), QStringLiteral("SYSDBA"), {}, true});
  window.resize(1200, 700);
  window.show();
  ASSERT_EQ(window.modules().size(), 1u);

  // The menu is built from the module's group and caption.
  QMenu* group = window.menuBar()->findChild<QMenu*>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Consultas");
  ASSERT_FALSE(group->actions().isEmpty());
  EXPECT_EQ(group->actions().first()->text(), "Produtos");

  // Triggering the action takes the path of a user's click; the second open further down calls
  // openModule directly.
  group->actions().first()->trigger();
  auto* label = window.findChild<QLabel*>(QStringLiteral("OpenModules"));
  EXPECT_TRUE(window.isOpen(0));
  EXPECT_EQ(label->text(), "Abertos: Produtos");
  // The screen is looked up by object name below the central widget, which also proves that it was
  // embedded in the host and not opened as a separate window.
  QWidget* screen = window.centralWidget()->findChild<QWidget*>(QStringLiteral("FormPrincipal"));
  ASSERT_NE(screen, nullptr);
  auto* grid = screen->findChild<DataGrid*>(QStringLiteral("Grade"));
  ASSERT_NE(grid, nullptr);
  EXPECT_GT(grid->model()->rowCount(), 0);

  screen->close();
  // Running the event loop lets the deferred deletion happen. The screen and grid pointers must
  // not be used after this wait.
  QTest::qWait(50);  // the screen frees itself later
  EXPECT_FALSE(window.isOpen(0));
  EXPECT_EQ(label->text(), QStringLiteral("Nenhum módulo aberto"));

  // Closing the host closes the module's screen, which reports it.
  window.openModule(0);
  EXPECT_TRUE(window.isOpen(0));
  window.close();
  EXPECT_FALSE(window.isOpen(0));
}

// Cyrillic letters have no place in Windows-1252, so the user name cannot be converted. The call
// must throw and must leave no screen behind in the parent.
TEST(Host, RefusesALoginThatWindows1252CannotCarry) {
  auto modules = loadModule();
  ASSERT_FALSE(modules.empty());
  QWidget parent;
  EXPECT_THROW(modules.front()->callProc("Produtos", &parent, 0, QStringLiteral("d:\\zel\\dados\\zel.fdb"),
                                         QStringLiteral("Шина"), {}),
               Error);
  EXPECT_EQ(parent.findChild<QWidget*>(QStringLiteral("FormPrincipal")), nullptr);
}

// The count of pixels of one colour in the picture.
int pixelsOf(const QImage& image, QRgb colour) {
  int count = 0;
  // The mask drops the alpha byte, so 0xFFFF0000 and 0x00FF0000 both count as red.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
  return count;
}

TEST(Host, ScreenshotShowsTheListWithItsColours) {
  TestDatabaseSet set({.demo = true, .products = 300});
  QTemporaryDir out;
  const QString picture = out.filePath("host.png");
  QProcess host;
  host.setProcessEnvironment(hostEnvironment(set.iniPath()));
  host.start(QStringLiteral(ZEL_HOST_PATH), {"--modules", QStringLiteral(MERCALIS_MODULES_DIR), "--screenshot", picture});
  ASSERT_TRUE(host.waitForFinished(60000)) << host.readAllStandardError().toStdString();
  ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

  QImage image(picture);
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(pixelsOf(image, qRgb(86, 125, 176)), 1000);  // styled grid titles
  EXPECT_GT(pixelsOf(image, qRgb(255, 0, 0)), 1000);     // "Não Comprar" rows and the legend
}

// The password need not stand on the command line, where ps shows it: a file, or the terminal.
TEST(Host, TakesThePasswordFromAFileOrStandardInput) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  QProcess help;
  help.start(QStringLiteral(ZEL_HOST_PATH), {"--help"});
  ASSERT_TRUE(help.waitForFinished(10000));
  const QString helpText = QString::fromUtf8(help.readAllStandardOutput());
  EXPECT_TRUE(helpText.contains("--password-file <file>")) << helpText.toStdString();
  EXPECT_TRUE(helpText.contains("ps shows it")) << helpText.toStdString();

  TestDatabaseSet set({.demo = true, .products = 30, .server = true, .branchesOnly = true});
  QTemporaryDir out;
  const QString secret = passwordFile(out, set.password());
  for (const QString& source : {secret, QStringLiteral("-")}) {
    SCOPED_TRACE(source.toStdString());
    const QString picture = out.filePath("host.png");
    QFile::remove(picture);
    QProcess host;
    host.setProcessEnvironment(hostEnvironment(set.iniPath()));
    host.start(QStringLiteral(ZEL_HOST_PATH), {"--modules", QStringLiteral(MERCALIS_MODULES_DIR), "--database",
                                               set.branch(BranchId::Dorval), "--user", set.user(), "--password-file",
                                               source, "--screenshot", picture});
    ASSERT_TRUE(host.waitForStarted(10000));
    host.write(set.password().toUtf8() + "\n");
    host.closeWriteChannel();
    ASSERT_TRUE(host.waitForFinished(60000)) << host.readAllStandardError().toStdString();
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(picture).isNull());
  }
}

}  // namespace
}  // namespace mercalis::test

// zel-host: the reference host of ZEL modules.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "EndSignals.h"
#include "HostSettings.h"
#include "HostWindow.h"
#include "LoginDialog.h"
#include "PasswordSource.h"
#include "PlainWarning.h"
#include "platform/ProgramFolder.h"
#include "platform/text/QtTranslations.h"

namespace {

// Libraries named on the command line replace the folder search altogether. The search sorts by
// name, which fixes the order of the menus and which module has index 0.
QStringList modulePaths(const QStringList& named, const QString& modulesFolder) {
  if (!named.isEmpty()) return named;
  QStringList paths;
  for (const QFileInfo& info : QDir(modulesFolder).entryInfoList({"*.so"}, QDir::Files, QDir::Name))
    paths << info.absoluteFilePath();
  return paths;
}

// modules/ beside the program in a build tree, else the installed modules folder.
QString defaultModulesFolder() {
  // For a program in /opt/zel/bin, /opt/zel/bin/modules is tried first; failing that, the
  // build-time relative path is resolved from /opt/zel/bin and cleaned of its ".." steps.
  const QDir programDir(mercalis::programFolder());
  const QString beside = programDir.filePath("modules");
  if (QFileInfo(beside).isDir()) return beside;
  return QDir::cleanPath(programDir.filePath(MERCALIS_MODULES_FROM_BIN));
}

// Without an application object the parser cannot name the program itself.
QString usageText(const QCommandLineParser& parser) {
  return parser.helpText().replace("<executable_name>", "zel-host");
}

}  // namespace

int main(int argc, char** argv) {
  // The options are read before the application object exists, so --help and a wrong option
  // answer without a display.
  QCoreApplication::setApplicationName("zel-host");
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription("Host of ZEL modules: loads them, asks for the login and opens them.");
  const QCommandLineOption help = parser.addHelpOption();
  parser.addPositionalArgument("modules", "Module libraries to load (default: every .so in the modules folder).");
  QCommandLineOption database("database", "Head-office database name.", "name");
  QCommandLineOption user("user", "User name.", "name");
  QCommandLineOption password("password", "Password (ps shows it to every user of the machine: prefer "
                              "--password-file or the [Host] Password of the settings file).", "password");
  QCommandLineOption passwordFile("password-file", "Read the password from the first line of the file; - reads "
                                  "it from the terminal (without echo) or standard input.", "file");
  QCommandLineOption modules("modules", "Modules folder.", "dir", defaultModulesFolder());
  QCommandLineOption screenshot("screenshot", "Save a picture of the window once the module is open, then quit.",
                                "file");
  parser.addOptions({database, user, password, passwordFile, modules, screenshot});
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "zel-host: %s\n\n%s", qPrintable(parser.errorText()), qPrintable(usageText(parser)));
    return 2;
  }
  if (parser.isSet(help)) {
    std::fputs(qPrintable(usageText(parser)), stdout);
    return 0;
  }

  std::optional<QString> filedPassword;
  if (parser.isSet(passwordFile)) {
    QString error;
    filedPassword = readPasswordFrom(parser.value(passwordFile), &error);
    if (!filedPassword) {
      std::fprintf(stderr, "zel-host: %s\n", qPrintable(error));
      return 2;
    }
  }

  takeEndSignals();  // before the application object starts Qt's threads
  QApplication app(argc, argv);
  endOnSignals();
  QApplication::setApplicationDisplayName("ZEL");
  mercalis::installQtTranslations();  // the login and every Qt box in Portuguese

  std::vector<std::unique_ptr<ModuleLibrary>> loaded;
  for (const QString& path : modulePaths(parser.positionalArguments(), parser.value(modules))) {
    QString error;
    if (auto module = ModuleLibrary::load(path, &error)) loaded.push_back(std::move(module));
    else qWarning("%s", qPrintable(error));
  }

  const bool passwordSet = parser.isSet(password) || filedPassword;
  const bool given = parser.isSet(database) || parser.isSet(user) || passwordSet;
  Login login = given ? Login{parser.value(database), parser.value(user),
                              filedPassword ? *filedPassword : parser.value(password), passwordSet}
                      : readHostLogin();
  if (!login.complete()) {
    LoginDialog dialog(login);
    if (dialog.exec() != QDialog::Accepted) return endSignalled() ? 0 : 1;
    login = dialog.login();
  }

  HostWindow window(std::move(loaded), login);
  const QString picture = parser.value(screenshot);
  if (!picture.isEmpty()) {
    window.resize(1366, 768);
    window.show();
  } else {
    window.showMaximized();
  }
  if (window.modules().empty()) {
    const QString message = "Nenhum módulo encontrado em " + parser.value(modules);
    if (!picture.isEmpty()) {
      qCritical("%s", qPrintable(message));
      return 2;
    }
    warnPlainly(&window, "ZEL", message);
  } else if (window.modules().size() == 1 || !picture.isEmpty()) {
    // One module, or a picture to take: open the first module at once.
    QTimer::singleShot(0, &window, [&window] { window.openModule(0); });
  }
  if (!picture.isEmpty()) {
    QTimer::singleShot(1500, &window, [&window, picture] {
      bool saved = window.grab().save(picture);
      QApplication::exit(saved ? 0 : 2);
    });
  }
  const int status = app.exec();
  shutDownDatabaseEngine();  // the screens have disconnected; the engine's threads end with it
  return status;
}

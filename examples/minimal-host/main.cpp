// minimal-host --database D --user U --password P: loads the installed Mercalis module, prints
// its menu texts, opens it as a top-level window, closes it again and reports the handshake.
#include <mercalis/plugin.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {
// -1 stands for no report yet. The module's two callbacks overwrite these, and the exit status is
// 0 only if both then hold 7, the index given to CallProc.
int opened = -1, closed = -1;

// The module's function stores a buffer in text and the caller then owns it, so it is released
// with free once fromUtf16 has copied the characters. A pointer left null gives an empty string,
// and free accepts it.
QString takeText(void (*fn)(char16_t**)) {
  char16_t* text = nullptr;
  fn(&text);
  const QString result = QString::fromUtf16(text);
  std::free(text);
  return result;
}
}  // namespace

// C linkage keeps these two names unmangled and default visibility keeps them exportable, so that
// a module can find them by name in the program.
extern "C" __attribute__((visibility("default"))) void SetLibOpen(int32_t index) { opened = index; }
extern "C" __attribute__((visibility("default"))) void ResetLibOpen(int32_t index) { closed = index; }

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QByteArray database, user, password;
  // Arguments are taken in pairs of name and value, so a last name without a value is dropped.
  for (int i = 1; i + 1 < argc; i += 2) {
    const QByteArray name = argv[i];
    (name == "--database" ? database : name == "--user" ? user : password) = argv[i + 1];
  }
  void* module = dlopen(MERCALIS_MODULE, RTLD_NOW);
  if (!module) {
    std::fprintf(stderr, "minimal-host: %s\n", dlerror());
    return 1;
  }
  auto description = reinterpret_cast<void (*)(char16_t**)>(dlsym(module, "Description"));
  auto category = reinterpret_cast<void (*)(char16_t**)>(dlsym(module, "Category"));
  auto callProc = reinterpret_cast<decltype(&CallProc)>(dlsym(module, "CallProc"));
  if (!description || !category || !callProc) {
    std::fprintf(stderr, "minimal-host: the module lacks an entry point\n");
    return 1;
  }
  std::printf("Description: %s\nCategory: %s\n", qPrintable(takeText(description)), qPrintable(takeText(category)));

  callProc("Produtos", nullptr, 7, 0, database.constData(), user.constData(), password.constData(), nullptr);
  std::printf("opened: %d\n", opened);
  // Neither timer fires before app.exec runs. The first closes every top-level window, and the
  // second leaves another 200 ms of event loop for the close to be reported through ResetLibOpen
  // before the program quits.
  QTimer::singleShot(200, [] {
    for (QWidget* window : QApplication::topLevelWidgets()) window->close();
    QTimer::singleShot(200, [] { QApplication::exit(0); });
  });
  app.exec();
  std::printf("closed: %d\n", closed);
  return opened == 7 && closed == 7 ? 0 : 1;
}

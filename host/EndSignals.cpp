#include "EndSignals.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <ibase.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <atomic>
#include <thread>

namespace {

int pipeEnds[2] = {-1, -1};
std::atomic<bool> signalled{false};

sigset_t endSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

void takeEndSignals() {
  const sigset_t set = endSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;  // without a pipe the signals stay blocked: "Sair" still works
  std::thread([set] {
    for (;;) {
      int number = 0;
      if (sigwait(&set, &number) != 0) continue;
      signalled = true;
      const char byte = char(number);
      [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    }
  }).detach();
}

void endOnSignals() {
  if (pipeEnds[0] < 0) return;
  auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(pipeEnds[0], &byte, 1);
    notifier->setEnabled(false);  // once is enough; a second signal waits for the end under way
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
  });
}

bool endSignalled() { return signalled; }

void shutDownDatabaseEngine() {
  // Only a client library a module has already loaded: the host itself needs none.
  void* client = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!client) return;
  using Shutdown = int (*)(unsigned int timeout, const int reason);
  if (auto shutdown = reinterpret_cast<Shutdown>(::dlsym(client, "fb_shutdown"))) shutdown(0, fb_shutrsn_app_stopped);
  ::dlclose(client);
}

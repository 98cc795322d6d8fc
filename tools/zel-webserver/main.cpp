// zel-webserver: the reference web gateway of the module's web-server mode.
#include <csignal>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "zel-webserver/Gateway.h"

namespace {

const char kHelp[] =
    "Usage: zel-webserver [--listen ADDRESS] [--port PORT] [--max-request-bytes N]\n"
    "\n"
    "The reference web gateway of the Mercalis module's web-server mode ([General] WebServerActive=1,\n"
    "URLBase=http://ADDRESS:PORT). It answers the module's form posts:\n"
    "  /izelwebserver.dll/login  fields db, u, p: \"true\" when the engine accepts the login,\n"
    "                            \"false\" when it refuses it;\n"
    "  /izelwebserver.dll/sql    fields z, db, u, p, q: runs the statement q on the Firebird database db\n"
    "                            as user u with password p, in a transaction of its own, committed.\n"
    "                            A SELECT is answered with the complete data packet of its result,\n"
    "                            another statement with a plain page.\n"
    "Any failure is answered with the error page (title ZEL.Net) that carries the engine's message.\n"
    "The engine checks every login; the gateway keeps no credential and no transaction between\n"
    "requests. A database named without a server (a path alone) is opened by the embedded engine,\n"
    "which checks no password: use such names on a trusted machine only.\n"
    "\n"
    "  --listen ADDRESS         address to listen on (default 127.0.0.1: this machine only)\n"
    "  --port PORT              port to listen on (default 8080; 0 picks a free one)\n"
    "  --max-request-bytes N    larger requests are refused (default 1048576)\n"
    "  --help                   this text\n"
    "\n"
    "Once listening it prints \"zel-webserver listening on http://ADDRESS:PORT\" and then logs one\n"
    "line per request on standard error (time, peer, address, database, user, statement kind,\n"
    "outcome, reply size, duration); passwords and statement texts are never logged.\n";

int usageError(const std::string& message) {
  std::cerr << "zel-webserver: " << message << "\nTry zel-webserver --help.\n";
  return 2;
}

bool readNumber(const std::string& text, long long low, long long high, long long& out) {
  try {
    size_t used = 0;
    out = std::stoll(text, &used);
    return used == text.size() && out >= low && out <= high;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string address = "127.0.0.1";
  long long port = 8080, maxRequestBytes = 1024 * 1024;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (i + 1 >= argc) return usageError("unknown option or missing value: " + option);
    const std::string value = argv[++i];
    if (option == "--listen") {
      address = value;
    } else if (option == "--port") {
      if (!readNumber(value, 0, 65535, port)) return usageError("--port takes a number from 0 to 65535");
    } else if (option == "--max-request-bytes") {
      if (!readNumber(value, 1, 1LL << 32, maxRequestBytes))
        return usageError("--max-request-bytes takes a positive number");
    } else {
      return usageError("unknown option: " + option);
    }
  }

  // SIGTERM and SIGINT stop the server on a thread of their own: blocked everywhere else before
  // any other thread starts, so the engine's own handlers never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  std::mutex logMutex;
  mercalis::gateway::installRoutes(server, size_t(maxRequestBytes), [&](const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cerr << line << std::endl;
  });
  const int bound =
      port == 0 ? server.bind_to_any_port(address) : (server.bind_to_port(address, int(port)) ? int(port) : -1);
  if (bound < 0) {
    std::cerr << "zel-webserver: cannot listen on " << address << ":" << port << "\n";
    return 1;
  }
  std::thread([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  }).detach();
  std::cout << "zel-webserver listening on http://" << address << ":" << bound << std::endl;
  const bool served = server.listen_after_bind();
  std::cerr << "zel-webserver stopped\n";
  return served ? 0 : 1;
}

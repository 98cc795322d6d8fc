// zel-webserver: the reference web gateway of the module's web-server mode.
#include <algorithm>
#include <csignal>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "zel-webserver/Gateway.h"

namespace {

const char kHelp[] =
    "Usage: zel-webserver [--listen ADDRESS] [--port PORT] [--max-request-bytes N] [--max-reply-bytes N]\n"
    "                     [--read-timeout S] [--workers N] [--max-per-client N] [--attachment-life S]\n"
    "                     [--allow-embedded]\n"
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
    "\n"
    "What it trusts: nothing of the client. By default it opens only databases named \"server:path\"\n"
    "(also \"server/port:path\"), so the Firebird server checks every login. A db that is a path alone\n"
    "is refused with the error page.\n"
    "\n"
    "It keeps its attachments to a server between requests, per database, user and password (the\n"
    "password known by a hash with a key of the process; no password is kept), never a transaction:\n"
    "- before an idle attachment serves a request, the server is asked whether it accepts the login now\n"
    "  (a services attachment, which opens no database), so a password changed or an account dropped\n"
    "  on the server is refused at the next request;\n"
    "- an attachment serves again only when its request went well and could leave nothing in the\n"
    "  session: not when the statement names RDB$SET_CONTEXT, EXECUTE STATEMENT, a transaction or a\n"
    "  role, nor while the database has routines or triggers that name the first two, connect or\n"
    "  disconnect triggers, external routines or temporary tables that keep their rows (Firebird 3\n"
    "  cannot reset a session); a change of the database's routines, triggers or tables retires it too;\n"
    "- attachments of the embedded engine are not kept (it would hold the file against other programs).\n"
    "\n"
    "  --listen ADDRESS         address to listen on (default 127.0.0.1: this machine only)\n"
    "  --port PORT              port to listen on (default 8080; 0 picks a free one)\n"
    "  --max-request-bytes N    larger requests are refused with 413 (default 1048576)\n"
    "  --max-reply-bytes N      a SELECT whose data packet would be larger is answered with the error page\n"
    "                           (default 268435456, the module's own WebServerMaxBytes)\n"
    "  --read-timeout S         seconds a client has to send a whole request, headers and body (default 10);\n"
    "                           a slower one is answered 408 and closed\n"
    "  --workers N              requests run at the same time (default 200); when as many more wait, the\n"
    "                           next is answered 503 at once\n"
    "  --max-per-client N       connections one client address may hold, waiting ones included\n"
    "                           (default 100); beyond them it is answered 503. The module sends one request\n"
    "                           at a time and closes its connection after the answer, so a store of 50\n"
    "                           clerks behind one address holds 50, and 100 while each clerk's next\n"
    "                           request arrives before the last one's connection is let go; one address\n"
    "                           still holds at most half of the default workers\n"
    "  --attachment-life S      seconds an attachment to Firebird serves before it is closed (default 60):\n"
    "                           an attachment keeps the rights it has read, so a right withdrawn on the\n"
    "                           server reaches the gateway within this time; 0: every request attaches anew\n"
    "  --allow-embedded         also open a database named by a path alone, with the embedded engine.\n"
    "                           WARNING: the embedded engine checks no password: anyone who reaches the\n"
    "                           gateway then reads and writes every such file as any user name. For the\n"
    "                           demo on 127.0.0.1 only.\n"
    "  --help                   this text\n"
    "\n"
    "Once listening it prints \"zel-webserver listening on http://ADDRESS:PORT\" and then logs one\n"
    "line per request on standard error (time, peer, address, database, user, statement kind,\n"
    "outcome, reply size, duration); passwords and statement texts are never logged.\n";

// Exit status 2 stands for a wrong command line; a failure to listen gives 1.
int usageError(const std::string& message) {
  std::cerr << "zel-webserver: " << message << "\nTry zel-webserver --help.\n";
  return 2;
}

// stoll() stops at the first character that does not fit, so used shows whether the whole text was
// a number: "80x" gives 80 with used 2 of 3 and fails. A text without digits or beyond long long
// throws, which also counts as false. out may have been changed even then, so callers must not go
// on with it.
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
  long long port = 8080, maxRequestBytes = 1024 * 1024, maxReplyBytes = 256LL * 1024 * 1024, readTimeout = 10,
            workers = 200, maxPerClient = 100, attachmentLife = 60;
  mercalis::gateway::GatewayOptions options;
  struct Number {
    const char* option;
    long long low, high;
    long long* value;
  };
  const Number numbers[] = {{"--port", 0, 65535, &port},
                            {"--max-request-bytes", 1, 1LL << 32, &maxRequestBytes},
                            {"--max-reply-bytes", 1, 1LL << 40, &maxReplyBytes},
                            {"--read-timeout", 1, 3600, &readTimeout},
                            {"--workers", 1, 1024, &workers},
                            {"--max-per-client", 1, 100000, &maxPerClient},
                            {"--attachment-life", 0, 86400, &attachmentLife}};
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (option == "--allow-embedded") {
      options.allowEmbedded = true;
      continue;
    }
    if (i + 1 >= argc) return usageError("unknown option or missing value: " + option);
    const std::string value = argv[++i];
    if (option == "--listen") {
      address = value;
      continue;
    }
    const Number* number = std::find_if(std::begin(numbers), std::end(numbers),
                                        [&](const Number& n) { return option == n.option; });
    if (number == std::end(numbers)) return usageError("unknown option: " + option);
    if (!readNumber(value, number->low, number->high, *number->value))
      return usageError(option + " takes a number from " + std::to_string(number->low) + " to " +
                        std::to_string(number->high));
  }
  options.maxReplyBytes = size_t(maxReplyBytes);
  if (options.allowEmbedded)
    std::cerr << "zel-webserver: WARNING: --allow-embedded: a database named by a path alone is opened by the "
                 "embedded engine, which checks no password\n";

  // SIGTERM and SIGINT stop the server on a thread of their own: blocked everywhere else before
  // any other thread starts, so the engine's own handlers never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::mutex logMutex;
  const auto log = [&](const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cerr << line << std::endl;
  };
  mercalis::gateway::FrontLimits limits;
  limits.readTimeout = std::chrono::seconds(readTimeout);
  limits.maxRequestBytes = size_t(maxRequestBytes);
  limits.workers = int(workers);
  limits.maxPerClient = int(maxPerClient);
  // Every request in flight holds one attachment; twice as many idle ones serve the logins' next requests.
  mercalis::gateway::AttachmentPool pool({.life = std::chrono::seconds(attachmentLife), .maxIdle = size_t(2 * workers)});
  mercalis::gateway::HttpFront server(
      limits,
      [&](const mercalis::gateway::FrontRequest& request) { return mercalis::gateway::answer(request, options, pool, log); },
      [&](const std::string& peer, const std::string& path, int status) {
        log(mercalis::gateway::refusalLine(peer, path, status));
      });
  const int bound = server.bind(address, int(port));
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
  server.serve();
  std::cerr << "zel-webserver stopped\n";
  return 0;
}

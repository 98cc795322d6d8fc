// The gateway under hostile clients: 50 clerks send 200 statements each, one after the other,
// while 40 slow clients (one byte every 2 s) and 20 clients with a wrong password press on it
// from two other addresses. Each round runs the clerks twice, beside the hostile clients and
// without them (in turns: beside them first in odd rounds), and prints the clerks' latencies
// (p50, p95, p99, max) and errors; the end gives the median p95 of each with its spread and the
// median ratio of the two. Each clerk's first statement, which opens the gateway's attachment for
// him, goes before the rounds and is not timed. It exits 1 when a clerk's request failed.
// Bounded: the clients are counted, and each half round stops by itself after kRunLimit.
//
//   bench_gateway_load [--rounds N]   needs the test server (MERCALIS_TEST_SERVER,
//                                     MERCALIS_TEST_SYSDBA_PASSWORD); 3 rounds by default
//     --one-address                   the clerks behind one address (127.0.1.1), as a store behind
//                                     one NAT address; else each from its own (127.0.1.x)
//     --own-logins                    each clerk logs in as a server account of his own, made for
//                                     the run and dropped after it; else all as the set's user
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/firebird/FbApi.h"
#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
#include "platform/Error.h"
#include "plugin/Branch.h"

namespace {

using Clock = std::chrono::steady_clock;
// 50 clerks with 200 requests each make 10,000 latencies when nobody runs out of time.
constexpr int kClerks = 50;
constexpr int kRequestsPerClerk = 200;
constexpr int kSlowClients = 40;
constexpr int kWrongPasswordClients = 20;
// Checked between requests, not during one: a request under way still runs until its answer or a
// socket timeout.
constexpr std::chrono::seconds kRunLimit{240};
constexpr std::chrono::seconds kSocketTimeout{30};

struct Reply {
  int status = -1;  // -1: no answer
  std::string body;
};

int connectFrom(const char* source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The limit holds for each single send or recv, not for the whole exchange.
  timeval tv{kSocketTimeout.count(), 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads until the peer closes, which ends an HTTP/1.0 answer; a timeout or an error ends it too.
// Without a complete header the status stays -1.
Reply readReply(int fd) {
  std::string bytes;
  char chunk[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    bytes.append(chunk, size_t(n));
  }
  Reply reply;
  const size_t head = bytes.find("\r\n\r\n");
  if (bytes.starts_with("HTTP/1.") && bytes.size() > 12 && head != std::string::npos) {
    // The status code starts after the nine characters of "HTTP/1.x ": "HTTP/1.0 503 Busy" gives
    // 503, as atoi stops at the space.
    reply.status = std::atoi(bytes.c_str() + 9);
    reply.body = bytes.substr(head + 4);
  }
  return reply;
}

// One form post, as the module sends it (HTTP/1.0, the fields in the body).
Reply post(const char* source, int port, const std::string& path, const std::string& body) {
  const int fd = connectFrom(source, port);
  if (fd < 0) return {};
  const std::string request = "POST " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  Reply reply;
  // A partly sent request counts as no answer. MSG_NOSIGNAL keeps a connection closed by the
  // gateway from ending the process with SIGPIPE.
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) reply = readReply(fd);
  ::close(fd);
  return reply;
}

// Without the encoding, an '&' or '=' in a password or statement would split the form's fields.
std::string encoded(const QString& value) { return QUrl::toPercentEncoding(value).toStdString(); }

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank: for 10,000 values and p = 0.95, 0.95 * 9999 + 0.5 = 9499.55 gives index 9499; p
  // = 1.0 gives the last value.
  return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// The median of some values with the lowest and the highest, as "median (low-high)".
std::string spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  char text[96];
  std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", values[values.size() / 2], values.front(), values.back());
  return text;
}

// The server accounts of the clerks, made for the run and dropped after it.
class ClerkAccounts {
 public:
  ClerkAccounts(const mercalis::test::TestDatabaseSet& set, const QString& db) : set_(set) {
    auto service = serviceManager();
    auto attachment = set.attach(db);
    for (int i = 0; i < kClerks; ++i) {
      const QString name = QStringLiteral("CAIXA_%1_%2").arg(::getpid()).arg(i + 1);
      service->addUser(name, QStringLiteral("cx%1").arg(i + 1));
      names_ << name;
      attachment->executeImmediate("grant select on produtos to user " + name);
    }
  }
  ~ClerkAccounts() {
    auto service = serviceManager();
    for (const QString& name : names_) {
      try {
        service->deleteUser(name);
      } catch (const mercalis::Error&) {
        // Gone already.
      }
    }
  }
  QString name(int clerk) const { return names_[clerk]; }
  static QString password(int clerk) { return QStringLiteral("cx%1").arg(clerk + 1); }

 private:
  std::unique_ptr<mercalis::fb::ServiceHandle> serviceManager() const {
    return mercalis::fb::ServiceHandle::attach(qEnvironmentVariable("MERCALIS_TEST_SERVER"), set_.user(), set_.password());
  }
  const mercalis::test::TestDatabaseSet& set_;
  QStringList names_;
};

struct Run {
  std::vector<double> latencies;
  int errors = 0;
  double seconds = 0;
};

// The clerks' requests, every clerk on a thread of his own.
Run runClerks(int port, bool oneAddress, const std::vector<std::string>& statements, int requestsPerClerk) {
  const Clock::time_point start = Clock::now();
  const Clock::time_point stopAt = start + kRunLimit;
  std::mutex mutex;
  Run run;
  std::vector<std::thread> clerks;
  for (int i = 0; i < kClerks; ++i) {
    clerks.emplace_back([&, i] {
      const std::string source = "127.0.1." + std::to_string(oneAddress ? 1 : i + 1);
      std::vector<double> own;
      int errors = 0;
      for (int r = 0; r < requestsPerClerk; ++r) {
        if (Clock::now() >= stopAt) {
          errors += requestsPerClerk - r;  // not served within the run
          break;
        }
        const Clock::time_point sent = Clock::now();
        const Reply reply = post(source.c_str(), port, "/izelwebserver.dll/sql", statements[size_t(i)]);
        own.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (reply.status != 200 || !reply.body.starts_with("<?xml")) {
          // The message of an error page, else the start of the answer.
          const size_t message = reply.body.find("size=6>");
          if (errors++ == 0)
            std::fprintf(stderr, "clerk %d: status %d: %.300s\n", i, reply.status,
                         reply.body.c_str() + (message == std::string::npos ? 0 : message + 7));
        }
      }
      std::lock_guard lock(mutex);
      run.latencies.insert(run.latencies.end(), own.begin(), own.end());
      run.errors += errors;
    });
  }
  for (std::thread& t : clerks) t.join();
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

// The slow and the wrong-password clients, from their own addresses, while the object lives.
class HostileClients {
 public:
  HostileClients(int port, const std::string& wrongLogin) {
    const Clock::time_point stopAt = Clock::now() + kRunLimit;
    for (int i = 0; i < kSlowClients; ++i) {
      threads_.emplace_back([this, port, stopAt] {
        while (!done_ && Clock::now() < stopAt) {
          const int fd = connectFrom("127.0.0.2", port);
          if (fd < 0) break;
          const std::string head = "POST /izelwebserver.dll/sql HTTP/1.0\r\nContent-Length: 1000\r\n\r\n";
          bool open = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
          while (open && !done_ && Clock::now() < stopAt) {
            for (int tick = 0; tick < 20 && !done_; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            open = ::send(fd, "x", 1, MSG_NOSIGNAL) == 1;
            char answer[1];
            if (::recv(fd, answer, 1, MSG_DONTWAIT) >= 0) open = false;  // answered (408 or 503) or closed
          }
          ::close(fd);
          ++slowEnded;
        }
      });
    }
    for (int i = 0; i < kWrongPasswordClients; ++i) {
      threads_.emplace_back([this, port, stopAt, wrongLogin] {
        while (!done_ && Clock::now() < stopAt) {
          const Reply reply = post("127.0.0.3", port, "/izelwebserver.dll/login", wrongLogin);
          if (reply.status == 200 && reply.body == "false") {
            ++wrongRefused;
          } else {
            ++wrongTurnedAway;  // 503: its address holds all it may
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
          }
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));  // in place before the clerks come
  }
  ~HostileClients() {
    done_ = true;
    for (std::thread& t : threads_) t.join();
  }
  std::atomic<int> slowEnded = 0, wrongRefused = 0, wrongTurnedAway = 0;

 private:
  std::atomic<bool> done_ = false;
  std::vector<std::thread> threads_;
};

void printRun(const char* what, const Run& run) {
  std::printf("  %-14s %zu requests in %.1f s, errors %d, latency p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              what, run.latencies.size(), run.seconds, run.errors, percentile(run.latencies, 0.50),
              percentile(run.latencies, 0.95), percentile(run.latencies, 0.99), percentile(run.latencies, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int rounds = 3;
  bool oneAddress = false, ownLogins = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (option == "--one-address") {
      oneAddress = true;
    } else if (option == "--own-logins") {
      ownLogins = true;
    } else {
      std::fprintf(stderr, "usage: bench_gateway_load [--rounds N] [--one-address] [--own-logins]\n");
      return 2;
    }
  }
  if (!mercalis::test::TestDatabaseSet::serverConfigured()) {
    std::puts("gateway_load: no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD); skipped");
    return 0;  // as the server tests do without it
  }
  mercalis::test::TestDatabaseSet set({.demo = true, .products = 100, .server = true, .branchesOnly = true});
  const QString db = set.branch(mercalis::BranchId::Dorval);
  std::unique_ptr<ClerkAccounts> accounts;
  if (ownLogins) accounts = std::make_unique<ClerkAccounts>(set, db);
  mercalis::test::WebGateway gateway;
  const int port = gateway.port();
  std::vector<std::string> statements;
  for (int i = 0; i < kClerks; ++i)
    statements.push_back("z=false&db=" + encoded(db) + "&u=" + encoded(accounts ? accounts->name(i) : set.user()) +
                         "&p=" + encoded(accounts ? ClerkAccounts::password(i) : set.password()) + "&q=" +
                         encoded("select first 20 codigo, nome, preco_fabrica from produtos order by codigo") + "&");
  const std::string wrongLogin = "db=" + encoded(db) + "&u=" + encoded(set.user()) + "&p=errada&";

  std::printf("gateway_load: %d clerks x %d requests, %s, %s; %d rounds, beside %d slow and %d wrong-password "
              "clients and alone\n",
              kClerks, kRequestsPerClerk, oneAddress ? "behind one address" : "each from his own address",
              ownLogins ? "each with his own login" : "all with one login", rounds, kSlowClients,
              kWrongPasswordClients);
  int errors = runClerks(port, oneAddress, statements, 1).errors;
  std::vector<double> besideP95, aloneP95, ratios;
  for (int round = 0; round < rounds; ++round) {
    Run beside, alone;
    const auto runBeside = [&] {
      HostileClients hostile(port, wrongLogin);
      beside = runClerks(port, oneAddress, statements, kRequestsPerClerk);
      std::printf("round %d: slow connections ended by the gateway: %d; wrong logins answered \"false\": %d, "
                  "turned away (503): %d\n",
                  round + 1, hostile.slowEnded.load(), hostile.wrongRefused.load(), hostile.wrongTurnedAway.load());
    };
    const auto runAlone = [&] { alone = runClerks(port, oneAddress, statements, kRequestsPerClerk); };
    if (round % 2 == 0) {
      runBeside();
      runAlone();
    } else {
      runAlone();
      runBeside();
    }
    printRun("beside them:", beside);
    printRun("alone:", alone);
    errors += beside.errors + alone.errors;
    besideP95.push_back(percentile(beside.latencies, 0.95));
    aloneP95.push_back(percentile(alone.latencies, 0.95));
    ratios.push_back(besideP95.back() / aloneP95.back());
  }
  std::printf("p95 beside the hostile clients %s ms, alone %s ms, ratio %s; errors %d\n", spread(besideP95).c_str(),
              spread(aloneP95).c_str(), spread(ratios).c_str(), errors);
  return errors == 0 ? 0 : 1;
}

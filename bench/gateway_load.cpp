// The gateway under hostile clients: 50 clerks, each from an address of its own, send 200
// statements one after the other, while 40 slow clients (one byte every 2 s) and 20 clients with
// a wrong password press on it from two other addresses. It prints the clerks' latencies
// (p50, p95, p99, max) and errors, and exits 1 when a clerk's request failed. Bounded: the
// clients are counted, and the whole run stops by itself after kRunLimit.
//
//   bench_gateway_load            needs the test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)
//   bench_gateway_load --alone    the clerks without the hostile clients, as the baseline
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

#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool alone = argc > 1 && std::string(argv[1]) == "--alone";
  const int slowClients = alone ? 0 : kSlowClients, wrongPasswordClients = alone ? 0 : kWrongPasswordClients;
  if (!mercalis::test::TestDatabaseSet::serverConfigured()) {
    std::puts("gateway_load: no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD); skipped");
    return 0;  // as the server tests do without it
  }
  // Declared before the gateway, so the set is destroyed after it.
  mercalis::test::TestDatabaseSet set({.demo = true, .products = 100, .server = true, .branchesOnly = true});
  mercalis::test::WebGateway gateway;
  const int port = gateway.port();
  const QString db = set.branch(mercalis::BranchId::Dorval);
  const std::string statement = "z=false&db=" + encoded(db) + "&u=" + encoded(set.user()) + "&p=" +
                                encoded(set.password()) +
                                "&q=" + encoded("select first 20 codigo, nome, preco_fabrica from produtos order by codigo") + "&";
  const std::string wrongLogin = "db=" + encoded(db) + "&u=" + encoded(set.user()) + "&p=errada&";

  const Clock::time_point start = Clock::now();
  const Clock::time_point stopAt = start + kRunLimit;
  std::atomic<bool> clerksDone = false;
  std::mutex mutex;
  std::vector<double> latencies;
  std::atomic<int> clerkErrors = 0, slowAnswers = 0, wrongRefused = 0, wrongTurnedAway = 0;

  // These threads hold references to main's locals, so both groups must be joined before main
  // returns.
  std::vector<std::thread> threads;
  for (int i = 0; i < slowClients; ++i) {
    threads.emplace_back([&] {
      while (!clerksDone && Clock::now() < stopAt) {
        const int fd = connectFrom("127.0.0.2", port);
        if (fd < 0) break;
        // The header promises 1000 bytes; at one byte every 2 s that would take 2000 s, far beyond
        // kRunLimit, so the request never completes.
        const std::string head = "POST /izelwebserver.dll/sql HTTP/1.0\r\nContent-Length: 1000\r\n\r\n";
        bool open = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
        while (open && !clerksDone && Clock::now() < stopAt) {
          // The 2 s pause is cut into 100 ms steps, so the thread soon notices that the clerks are
          // done.
          for (int tick = 0; tick < 20 && !clerksDone; ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
          open = ::send(fd, "x", 1, MSG_NOSIGNAL) == 1;
          char answer[1];
          // Without waiting, recv gives -1 while the gateway is silent, 0 once it has closed and 1
          // when an answer has begun.
          if (::recv(fd, answer, 1, MSG_DONTWAIT) >= 0) open = false;  // answered (408 or 503) or closed
        }
        ::close(fd);
        ++slowAnswers;
      }
    });
  }
  for (int i = 0; i < wrongPasswordClients; ++i) {
    threads.emplace_back([&] {
      while (!clerksDone && Clock::now() < stopAt) {
        const Reply reply = post("127.0.0.3", port, "/izelwebserver.dll/login", wrongLogin);
        // A refused login is tried again at once, which keeps up the pressure; other outcomes wait
        // 200 ms first.
        if (reply.status == 200 && reply.body == "false") {
          ++wrongRefused;
        } else {
          ++wrongTurnedAway;  // 503: its address holds all it may
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the hostile clients are in place first
  std::vector<std::thread> clerks;
  for (int i = 0; i < kClerks; ++i) {
    clerks.emplace_back([&, i] {
      const std::string source = "127.0.1." + std::to_string(i + 1);
      std::vector<double> own;
      int errors = 0;
      for (int r = 0; r < kRequestsPerClerk; ++r) {
        if (Clock::now() >= stopAt) {
          // A clerk stopped at r = 150 adds 50 errors, so an overlong run also fails.
          errors += kRequestsPerClerk - r;  // not served within the run
          break;
        }
        const Clock::time_point sent = Clock::now();
        const Reply reply = post(source.c_str(), port, "/izelwebserver.dll/sql", statement);
        // The time covers connecting, sending and reading to the close; failed requests are
        // counted in as well.
        own.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (reply.status != 200 || !reply.body.starts_with("<?xml")) {
          // Only a clerk's first failure is printed, with at most 200 bytes of its body.
          if (errors++ == 0)
            std::fprintf(stderr, "clerk %d: status %d: %.200s\n", i, reply.status, reply.body.c_str());
        }
      }
      // Each clerk gathers its own times and merges them once at the end, so the lock doesn't
      // disturb the measuring.
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), own.begin(), own.end());
      clerkErrors += errors;
    });
  }
  for (std::thread& t : clerks) t.join();
  // Takes off the 2 s head start, as start lies before that sleep.
  const double clerkSeconds = std::chrono::duration<double>(Clock::now() - start).count() - 2;
  // Set only after the last clerk is joined, so the hostile clients press on until then; joining
  // them before it would wait for kRunLimit.
  clerksDone = true;
  for (std::thread& t : threads) t.join();

  std::printf("gateway_load: %d clerks x %d requests, with %d slow and %d wrong-password clients\n", kClerks,
              kRequestsPerClerk, slowClients, wrongPasswordClients);
  std::printf("  clerks: %zu requests in %.1f s, errors %d, latency p50 %.1f ms, p95 %.1f ms, p99 %.1f ms, max %.1f ms\n",
              latencies.size(), clerkSeconds, clerkErrors.load(), percentile(latencies, 0.50),
              percentile(latencies, 0.95), percentile(latencies, 0.99), percentile(latencies, 1.0));
  std::printf("  slow connections ended by the gateway: %d; wrong logins answered \"false\": %d, turned away (503): %d\n",
              slowAnswers.load(), wrongRefused.load(), wrongTurnedAway.load());
  return clerkErrors == 0 ? 0 : 1;
}

#pragma once
// A simulated network link for benchmarks and tests: a TCP relay on 127.0.0.1 that holds every
// chunk for a set time in each direction, can cap the bandwidth, counts the bytes each way and the
// round trips, and can be stalled or cut to play a link that hangs or drops.
//
//   relay::LinkRelay link("127.0.0.1", 3050, {.oneWayDelay = std::chrono::microseconds(5000)});
//   attach("127.0.0.1/" + QString::number(link.port()) + ":" + path);
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mercalis::relay {

struct LinkOptions {
  std::chrono::microseconds oneWayDelay{0};  // added to each direction
  double bitsPerSecond = 0;                  // bandwidth cap per direction; 0: none
};

// A TCP relay on 127.0.0.1 (ephemeral port) to a target, on its own threads, so a blocking
// client on the test's thread goes through it.
class LinkRelay {
 public:
  LinkRelay(const std::string& targetHost, uint16_t targetPort, LinkOptions options = {});
  ~LinkRelay();  // closes everything and joins its threads
  LinkRelay(const LinkRelay&) = delete;
  LinkRelay& operator=(const LinkRelay&) = delete;

  uint16_t port() const;          // where clients connect
  void setStalled(bool stalled);  // stop forwarding both ways; connections stay open
  void cutAll();                  // close every open connection (new ones still accepted)
  uint64_t bytesToServer() const;
  uint64_t bytesToClient() const;
  // Client requests sent after an answer (or first on a connection), summed over connections.
  uint64_t roundTrips() const;
  int connectionsAccepted() const;

  class Connection;
  struct Shared;

 private:
  void acceptLoop();
  void reapFinished();

  std::shared_ptr<Shared> shared_;
  std::string targetHost_;
  uint16_t targetPort_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> closing_{false};
  std::atomic<int> accepted_{0};
  std::mutex connectionsMutex_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::thread acceptor_;
};

}  // namespace mercalis::relay

#pragma once
// The gateway's HTTP server: one thread reads every request, whole and within its deadline,
// without blocking on any client; complete requests go to a fixed pool of workers. A client
// address holds a bounded number of connections, and a full gateway answers 503 at once, so
// slow or hostile clients cannot take the workers from everyone else.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace mercalis::gateway {

struct FrontLimits {
  std::chrono::milliseconds readTimeout{10'000};  // for a request's headers and body together
  size_t maxRequestBytes = 1024 * 1024;            // of a body
  int workers = 200;                               // requests answered at the same time
  int maxPerClient = 100;                          // connections of one address, waiting ones included
  int maxConnections = 1024;                       // connections of all addresses
};

struct FrontRequest {
  std::string method, path, body, peer;
};

struct FrontReply {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
};

class HttpFront {
 public:
  using Handler = std::function<FrontReply(const FrontRequest&)>;
  // A request the front answers itself (status 408, 413, 503, 400): peer, path (may be empty), status.
  using RefusalLog = std::function<void(const std::string&, const std::string&, int)>;

  HttpFront(FrontLimits limits, Handler handler, RefusalLog refused);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // The port bound (port 0 picks a free one); -1 when the address cannot be bound.
  int bind(const std::string& address, int port);
  // Serves until stop(); the workers finish the requests they hold.
  void serve();
  void stop();  // from any thread, also a signal-waiting one

 private:
  struct Impl;
  Impl* d_;
};

}  // namespace mercalis::gateway

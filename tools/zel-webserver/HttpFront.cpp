/*
 * Reads requests on one polling thread and answers them on worker threads, one request per
 * connection. serve() keeps the connections being read; readSome() and parseHead() fill each one
 * until it is complete, then hand() moves it into the queue, from which a worker in work() takes
 * it, runs the handler, sends the reply and closes it. Bad, late or surplus requests are answered
 * by refuse() and stay on the reading side for a moment. The mutex guards the queue and the
 * connection counts, which both sides change. bind() has to succeed before serve() is called.
 */
#include "zel-webserver/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace mercalis::gateway {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHeadBytes = 16 * 1024;
// A refused client is given this long to take its answer before the connection is closed.
constexpr std::chrono::milliseconds kLinger{1000};

const char* reasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// What the front answers itself; the module shows the status, a person reading the page the text.
FrontReply refusal(int status) {
  std::string text;
  switch (status) {
    case 408: text = "O pedido não chegou inteiro a tempo."; break;
    case 413: text = "O pedido é grande demais."; break;
    case 503: text = "O gateway está cheio; tente de novo em instantes."; break;
    default: text = "O pedido não é HTTP válido."; break;
  }
  return {status, "text/plain; charset=utf-8", text + "\n"};
}

// Every reply closes the connection, since only one request is read from it. Content-Length counts
// the bytes of the UTF-8 body, not its characters.
std::string replyHead(const FrontReply& reply, bool http10) {
  return std::string(http10 ? "HTTP/1.0 " : "HTTP/1.1 ") + std::to_string(reply.status) + ' ' +
         reasonOf(reply.status) + "\r\nContent-Type: " + reply.contentType +
         "\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
}

// The port is left out because this text is also the key under which a client's connections are
// counted. An address of another family gives an empty string.
std::string peerOf(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  else if (address.ss_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Belongs to one thread at a time: the reading thread until hand() queues it, then the worker that
// takes it. No destructor closes fd, so every path has to end in an explicit close; a moved-from
// object still holds the number and must not be closed.
struct Connection {
  int fd = -1;
  std::string peer;
  std::string buffer;
  // Set once at accept and not extended by arriving bytes, so a client that trickles data gains no
  // time; refuse() replaces it with the linger time.
  Clock::time_point deadline;
  // While this is npos the head has not been accepted yet.
  size_t headEnd = std::string::npos;  // where the body starts
  size_t contentLength = 0;
  bool http10 = false;
  bool lingering = false;  // answered and refused: only waiting for the client to take it
  // False for a connection turned away at accept, so that release() does not subtract what was
  // never added.
  bool counted = true;     // among its address's connections
  FrontRequest request;
};

// Closed covers receive errors too; serve() turns Malformed into 400 and TooLarge into 413.
enum class Progress { More, Complete, Closed, Malformed, TooLarge };

// The request line and the headers: "METHOD PATH HTTP/x.y", a body only by Content-Length.
bool parseHead(Connection& c, size_t headSize) {
  // A view into the buffer, so whatever has to last is copied into the request before the buffer
  // changes.
  std::string_view head(c.buffer.data(), headSize);
  const size_t lineEnd = head.find("\r\n");
  const std::string_view line = head.substr(0, lineEnd);
  // The outer blanks frame the target: in "POST /a?x=1 HTTP/1.1" they stand at 4 and 11, so 11 - 4
  // - 1 = 6 characters, "/a?x=1", remain and the path becomes "/a". With a single blank both
  // positions are equal and the head is rejected.
  const size_t first = line.find(' '), last = line.rfind(' ');
  if (first == std::string_view::npos || last == first) return false;
  c.request.method = std::string(line.substr(0, first));
  const std::string_view target = line.substr(first + 1, last - first - 1);
  c.request.path = std::string(target.substr(0, target.find('?')));
  const std::string_view version = line.substr(last + 1);
  if (!version.starts_with("HTTP/1.")) return false;
  c.http10 = version == "HTTP/1.0";
  bool lengthSeen = false;
  for (size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2; at < head.size();) {
    // The last header has no line end inside head, so npos is cut down to the size; at then
    // becomes size + 2, which ends the loop.
    const size_t end = std::min(head.find("\r\n", at), head.size());
    const std::string_view header = head.substr(at, end - at);
    at = end + 2;
    const size_t colon = header.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view name = header.substr(0, colon);
    std::string_view value = header.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (equalsIgnoringCase(name, "Transfer-Encoding")) return false;  // the module sends a length
    if (equalsIgnoringCase(name, "Content-Length")) {
      size_t length = 0;
      auto [end2, error] = std::from_chars(value.data(), value.data() + value.size(), length);
      // The value has to be digits to its end: "12x", "-1", an empty value and a number too large
      // for size_t are all rejected.
      if (error != std::errc() || end2 != value.data() + value.size()) return false;
      // A repeated length passes only if it equals the earlier one, as two different ones would
      // leave the end of the body undecided.
      if (lengthSeen && length != c.contentLength) return false;
      lengthSeen = true;
      c.contentLength = length;
    }
  }
  return true;
}

// Reads what the client has sent, without waiting.
Progress readSome(Connection& c, size_t maxBody) {
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
    // A client that shuts its sending side before the request is whole is treated as gone and gets
    // no reply.
    if (n == 0) return Progress::Closed;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return Progress::Closed;
    }
    if (c.lingering) continue;  // the answer has gone; what comes is dropped
    c.buffer.append(chunk, size_t(n));
    if (c.headEnd == std::string::npos) {
      const size_t end = c.buffer.find("\r\n\r\n");
      if (end == std::string::npos) {
        // Only checked while the blank line is missing: without it, headers that never end would
        // fill the buffer until the deadline.
        if (c.buffer.size() > kMaxHeadBytes) return Progress::Malformed;
        continue;
      }
      if (!parseHead(c, end)) return Progress::Malformed;
      // Judged by the announced length, so an oversized body is refused without first being
      // collected.
      if (c.contentLength > maxBody) return Progress::TooLarge;
      c.headEnd = end + 4;
    }
    // More than the body may have arrived: with headEnd 100 and length 20, 120 bytes are enough,
    // and of 130 the last 10 are dropped.
    if (c.buffer.size() >= c.headEnd + c.contentLength) {
      c.request.body = c.buffer.substr(c.headEnd, c.contentLength);
      // The body has been copied into the request; freeing the raw bytes keeps a queued connection
      // from holding it twice.
      c.buffer.clear();
      c.buffer.shrink_to_fit();
      return Progress::Complete;
    }
  }
  return Progress::More;
}

// Writes the whole answer on a socket whose send timeout bounds every wait.
// more: the next call continues the same answer, so nothing waits for a separate packet.
void sendAll(int fd, const std::string& bytes, bool more = false) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a vanished client
    // an error return instead of a SIGPIPE, whose default action ends the process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | (more ? MSG_MORE : 0));
    if (n < 0 && errno == EINTR) continue;
    // A send timeout or a lost client ends here, and the rest of the answer is dropped.
    if (n <= 0) return;
    sent += size_t(n);
  }
}

// Sockets are accepted non-blocking for the reading thread, while a worker has to wait in send().
// The timeout is split into seconds and microseconds: 1500 ms becomes 1 and 500000.
void setBlocking(int fd, std::chrono::milliseconds sendTimeout) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  timeval tv{time_t(sendTimeout.count() / 1000), suseconds_t((sendTimeout.count() % 1000) * 1000)};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace

struct HttpFront::Impl {
  FrontLimits limits;
  Handler handler;
  RefusalLog refused;
  int listenFd = -1;
  // An eventfd by which stop() wakes a poll() that may have no timeout.
  int wakeFd = -1;
  std::atomic<bool> stopping{false};
  Clock::time_point acceptPausedUntil;  // the reading thread's own

  std::mutex mutex;  // guards what follows
  std::condition_variable ready;
  std::deque<Connection> queue;
  std::map<std::string, int> perPeer;  // connections held by each address
  // Equals the sum of the counts in perPeer; the two are changed together under the lock.
  int open = 0;

  void release(const Connection& c) {
    if (!c.counted) return;
    std::lock_guard lock(mutex);
    // An address with nothing left is erased, so the map does not grow with every client ever
    // seen.
    if (--perPeer[c.peer] <= 0) perPeer.erase(c.peer);
    --open;
  }

  // The front's own answer; the connection lingers a moment so the client reads it before the close.
  void refuse(Connection& c, int status) {
    const FrontReply reply = refusal(status);
    // Until headEnd is set the client's version is not relied on and the answer says HTTP/1.0;
    // this includes 400 and 413, which arise before that. The send below does not wait, because
    // this runs on the reading thread and one client must not hold up the others.
    const std::string bytes = replyHead(reply, c.http10 || c.headEnd == std::string::npos) + reply.body;
    ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(c.fd, SHUT_WR);
    // Closing a socket with unread input can make TCP reset it and lose the answer, so only the
    // sending side is shut and readSome() drains what still comes.
    c.lingering = true;
    c.deadline = Clock::now() + kLinger;
    if (refused) refused(c.peer, c.request.path, status);
  }

  void close(Connection& c) {
    ::close(c.fd);
    release(c);
  }

  void work() {
    for (;;) {
      Connection c;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [this] { return stopping.load() || !queue.empty(); });
        // A stop does not end a worker while requests are queued; they are answered first.
        if (queue.empty()) return;
        c = std::move(queue.front());
        queue.pop_front();
      }
      setBlocking(c.fd, limits.readTimeout);
      FrontReply reply;
      // An exception that left the thread function would end the process, so whatever the handler
      // throws becomes a 500.
      try {
        reply = handler(c.request);
      } catch (...) {
        reply = {500, "text/plain; charset=utf-8", "Erro interno do gateway.\n"};
      }
      sendAll(c.fd, replyHead(reply, c.http10), true);  // the body apart: a packet is not copied again
      sendAll(c.fd, reply.body);
      ::shutdown(c.fd, SHUT_WR);
      // The counts are given back only now, so a request counts against its address until its
      // answer is sent.
      close(c);
    }
  }

  // A complete request waits for a worker, unless as many wait already as there are workers.
  bool hand(Connection& c) {
    std::lock_guard lock(mutex);
    // Checked before the move: on false c is untouched, and the caller can still refuse it.
    if (int(queue.size()) >= limits.workers) return false;
    queue.push_back(std::move(c));
    ready.notify_one();
    return true;
  }

  void accept(std::vector<Connection>& reading) {
    // The listening socket is non-blocking, so accept4() fails once nothing is pending and the
    // loop returns.
    for (;;) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR) continue;
        // Out of descriptors: the waiting connections stay queued while others end.
        if (errno == EMFILE || errno == ENFILE) acceptPausedUntil = Clock::now() + std::chrono::milliseconds(100);
        return;
      }
      Connection c;
      c.fd = fd;
      c.peer = peerOf(address);
      c.request.peer = c.peer;
      c.deadline = Clock::now() + limits.readTimeout;
      bool admitted;
      {
        std::lock_guard lock(mutex);
        // Looking up perPeer creates a zero entry for an unknown address, which is why a refused
        // newcomer is erased again below.
        admitted = open < limits.maxConnections && perPeer[c.peer] < limits.maxPerClient;
        if (admitted) {
          ++perPeer[c.peer];
          ++open;
        } else if (perPeer[c.peer] == 0) {
          perPeer.erase(c.peer);
        }
      }
      c.counted = admitted;
      if (!admitted) {
        refuse(c, 503);
        // Refused connections are not part of open, so the list needs a bound of its own: with
        // 1024 connections allowed, a refused one that finds 2048 entries is closed at once. It
        // was never counted, so there is nothing to release.
        if (int(reading.size()) >= 2 * limits.maxConnections) {  // no room even to linger
          ::close(fd);
          continue;
        }
      }
      reading.push_back(std::move(c));
    }
  }
};

HttpFront::HttpFront(FrontLimits limits, Handler handler, RefusalLog refused) : d_(new Impl) {
  d_->limits = limits;
  d_->handler = std::move(handler);
  d_->refused = std::move(refused);
  d_->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// serve() has to have returned before this runs, as its threads work on the same Impl.
HttpFront::~HttpFront() {
  if (d_->listenFd >= 0) ::close(d_->listenFd);
  if (d_->wakeFd >= 0) ::close(d_->wakeFd);
  delete d_;
}

int HttpFront::bind(const std::string& address, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  // A name may resolve to several addresses; the first one that both binds and listens is kept.
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0) {
      d_->listenFd = fd;
      break;
    }
    ::close(fd);
  }
  freeaddrinfo(found);
  if (d_->listenFd < 0) return -1;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Asked of the socket itself, because with port 0 the system picks the number.
  getsockname(d_->listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

void HttpFront::stop() {
  // Set before the write, since the loop tests the flag right after waking.
  d_->stopping = true;
  const uint64_t one = 1;
  if (::write(d_->wakeFd, &one, sizeof one) < 0) {
    // The flag alone stops the loop at its next wake-up.
  }
}

void HttpFront::serve() {
  Impl& d = *d_;
  std::vector<std::thread> workers;
  for (int i = 0; i < d.limits.workers; ++i) workers.emplace_back([&d] { d.work(); });
  std::vector<Connection> reading;
  std::vector<pollfd> polled;
  while (!d.stopping) {
    const bool accepting = Clock::now() >= d.acceptPausedUntil;
    // Entries 0 and 1 are fixed, so reading[i] belongs to polled[i + 2]. During a pause the
    // listening socket keeps its place but asks for no events; otherwise a pending connection
    // would wake poll() at once, over and over.
    polled.assign({{d.wakeFd, POLLIN, 0}, {d.listenFd, short(accepting ? POLLIN : 0), 0}});
    Clock::time_point next = accepting ? Clock::time_point::max() : d.acceptPausedUntil;
    for (const Connection& c : reading) {
      polled.push_back({c.fd, POLLIN, 0});
      next = std::min(next, c.deadline);
    }
    int timeout = -1;
    // The cast cuts off fractions, hence the + 1: with 0.4 ms left, a timeout of 0 would return
    // early and spin, while 1 sleeps past the deadline. Without any deadline the timeout stays -1
    // and poll() waits until something happens.
    if (next != Clock::time_point::max())
      timeout = int(std::max<long long>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count() + 1));
    if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
    if (d.stopping) break;

    const Clock::time_point now = Clock::now();
    // Survivors are moved to a new list instead of being erased in place, which keeps i in step
    // with polled.
    std::vector<Connection> still;
    still.reserve(reading.size());
    for (size_t i = 0; i < reading.size(); ++i) {
      Connection& c = reading[i];
      Progress progress = Progress::More;
      // Reading comes before the deadline test, so a request that completes in this round is still
      // taken even if its time has just run out.
      if (polled[i + 2].revents) progress = readSome(c, d.limits.maxRequestBytes);
      if (c.lingering) {
        if (progress == Progress::Closed || now >= c.deadline) d.close(c);
        else still.push_back(std::move(c));
        continue;
      }
      switch (progress) {
        case Progress::Complete:
          if (!d.hand(c)) {
            d.refuse(c, 503);
            still.push_back(std::move(c));
          }
          // Skips the push after the switch: c is already in the queue or in still.
          continue;
        case Progress::Closed:
          d.close(c);
          continue;
        case Progress::Malformed:
          d.refuse(c, 400);
          break;
        case Progress::TooLarge:
          d.refuse(c, 413);
          break;
        case Progress::More:
          if (now >= c.deadline) d.refuse(c, 408);
          break;
      }
      still.push_back(std::move(c));
    }
    reading = std::move(still);
    // Comes last because accept() appends to reading, and entries without a polled slot would
    // break the index above.
    if (polled[1].revents) d.accept(reading);
  }
  // Requests that are still incomplete at a stop are dropped without an answer.
  for (Connection& c : reading) d.close(c);
  {
    // With the lock held no worker can be between testing stopping and starting to wait, so none
    // misses this wake-up.
    std::lock_guard lock(d.mutex);
    d.ready.notify_all();
  }
  for (std::thread& t : workers) t.join();
}

}  // namespace mercalis::gateway

#include "relay/LinkRelay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <stdexcept>

namespace mercalis::relay {

using Clock = std::chrono::steady_clock;

namespace {

// Reads are small enough that a bandwidth cap spreads a large answer over time.
constexpr size_t kChunkBytes = 16 * 1024;
// What one direction holds before it stops reading, so a slow link pushes back on the sender.
constexpr size_t kQueueLimitBytes = 4 * 1024 * 1024;

// Without this, Nagle's algorithm could hold small packets back and add a delay of its own to the
// simulated one.
void setNoDelay(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a closed peer into a false
// result instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= size_t(sent);
  }
  return true;
}

int connectTo(const std::string& host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
    ::close(fd);
    // If the last address fails too, the caller gets -1 and not the number of a closed descriptor.
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd >= 0) setNoDelay(fd);
  return fd;
}

}  // namespace

struct LinkRelay::Shared {
  LinkOptions options;
  std::atomic<bool> stalled{false};
  std::atomic<uint64_t> toServer{0}, toClient{0};
  std::atomic<uint64_t> roundTrips{0};
};

// One client connection and its way to the target: each direction has a reader that stamps
// every chunk with the time it may leave and a writer that sends it then.
class LinkRelay::Connection {
 public:
  Connection(std::shared_ptr<Shared> shared, int clientFd, int serverFd)
      : shared_(std::move(shared)),
        clientFd_(clientFd),
        serverFd_(serverFd),
        up_(*this, clientFd, serverFd, shared_->toServer, true),
        down_(*this, serverFd, clientFd, shared_->toClient, false) {
    up_.start();
    down_.start();
  }
  ~Connection() {
    abort();
    up_.join();
    down_.join();
    ::close(clientFd_);
    ::close(serverFd_);
  }

  // Both ways end now; the threads wake from any wait or blocking call.
  void abort() {
    ::shutdown(clientFd_, SHUT_RDWR);
    ::shutdown(serverFd_, SHUT_RDWR);
    // The shutdowns end blocking socket calls, these calls end waits on the condition. Each takes
    // its direction's mutex, so a thread must not hold its own when it calls abort.
    up_.close();
    down_.close();
  }
  void wake() {
    up_.wake();
    down_.wake();
  }
  bool finished() const { return up_.finished() && down_.finished(); }

 private:
  class Direction {
   public:
    Direction(Connection& owner, int from, int to, std::atomic<uint64_t>& counter, bool toServer)
        : owner_(owner), from_(from), to_(to), counter_(counter), toServer_(toServer) {}
    void start() {
      reader_ = std::thread([this] { readLoop(); });
      writer_ = std::thread([this] { writeLoop(); });
    }
    void join() {
      if (reader_.joinable()) reader_.join();
      if (writer_.joinable()) writer_.join();
    }
    void close() {
      std::lock_guard lock(mutex_);
      closed_ = true;
      changed_.notify_all();
    }
    void wake() {
      std::lock_guard lock(mutex_);
      changed_.notify_all();
    }
    bool finished() const { return ended_ == 2; }

   private:
    struct Chunk {
      Clock::time_point due;
      std::string bytes;
    };

    bool stalled() const { return owner_.shared_->stalled; }

    // A round trip begins where the client speaks again after the server answered (or first).
    void countTurn() {
      if (!toServer_)
        owner_.answered_ = true;
      else if (owner_.answered_.exchange(false))
        ++owner_.shared_->roundTrips;
    }

    // At 50 Mbit/s a 16,384-byte chunk occupies the link for about 2.6 ms, so with a 5 ms delay it
    // is due after 7.6 ms and a second one read at the same moment after 10.2 ms. Taking the later
    // of linkFree_ and now keeps idle time from being saved up. Only the reader calls this, so
    // linkFree_ needs no lock.
    Clock::time_point dueTime(size_t bytes) {
      const LinkOptions& options = owner_.shared_->options;
      Clock::time_point now = Clock::now();
      if (options.bitsPerSecond <= 0) return now + options.oneWayDelay;
      // The link sends one chunk after another at its rate, then each travels the delay.
      linkFree_ = std::max(linkFree_, now) +
                  std::chrono::duration_cast<Clock::duration>(
                      std::chrono::duration<double>(double(bytes) * 8 / options.bitsPerSecond));
      return linkFree_ + options.oneWayDelay;
    }

    void readLoop() {
      std::string buffer(kChunkBytes, '\0');
      for (;;) {
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return closed_ || (!stalled() && queued_ < kQueueLimitBytes); });
          if (closed_) break;
        }
        ssize_t got = ::recv(from_, buffer.data(), buffer.size(), 0);
        if (got < 0) owner_.abort();
        if (got <= 0) break;
        countTurn();
        Chunk chunk{dueTime(size_t(got)), buffer.substr(0, size_t(got))};
        std::lock_guard lock(mutex_);
        queued_ += chunk.bytes.size();
        queue_.push_back(std::move(chunk));
        changed_.notify_all();
      }
      std::lock_guard lock(mutex_);
      endOfInput_ = true;
      ++ended_;
      changed_.notify_all();
    }

    void writeLoop() {
      std::unique_lock lock(mutex_);
      for (;;) {
        // Queued chunks go out before the end of input is passed on, but closing drops them.
        changed_.wait(lock, [&] { return closed_ || (!stalled() && !queue_.empty()) || (queue_.empty() && endOfInput_); });
        if (closed_) break;
        if (queue_.empty()) {
          ::shutdown(to_, SHUT_WR);  // the sender closed its side: pass the end on
          break;
        }
        if (Clock::now() < queue_.front().due) {
          // A close or a stall can end this wait early, so every condition is tested again.
          changed_.wait_until(lock, queue_.front().due);
          continue;
        }
        Chunk chunk = std::move(queue_.front());
        queue_.pop_front();
        queued_ -= chunk.bytes.size();
        changed_.notify_all();
        lock.unlock();
        // Counted before they leave, so a reader who has them all also sees them counted.
        counter_ += chunk.bytes.size();
        bool sent = sendAll(to_, chunk.bytes.data(), chunk.bytes.size());
        if (!sent) counter_ -= chunk.bytes.size();
        lock.lock();
        if (!sent) {
          // abort locks this same mutex through close(), so keeping it here would deadlock.
          lock.unlock();
          owner_.abort();
          lock.lock();
          break;
        }
      }
      ++ended_;
    }

    Connection& owner_;
    int from_, to_;
    std::atomic<uint64_t>& counter_;
    const bool toServer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> queue_;
    size_t queued_ = 0;
    bool closed_ = false, endOfInput_ = false;
    std::atomic<int> ended_{0};
    Clock::time_point linkFree_{};
    std::thread reader_, writer_;
  };

  std::shared_ptr<Shared> shared_;
  int clientFd_, serverFd_;
  std::atomic<bool> answered_{true};  // the client's next chunk starts a round trip
  Direction up_, down_;
};

LinkRelay::LinkRelay(const std::string& targetHost, uint16_t targetPort, LinkOptions options)
    : shared_(std::make_shared<Shared>()), targetHost_(targetHost), targetPort_(targetPort) {
  shared_->options = options;
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listenFd_, 64) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listenFd_ >= 0) ::close(listenFd_);
    throw std::runtime_error("LinkRelay: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

LinkRelay::~LinkRelay() {
  // Set before the shutdown, so the accept loop takes the failed accept as its end. Joining first
  // means no connection is added during the clearing.
  closing_ = true;
  ::shutdown(listenFd_, SHUT_RDWR);  // wakes accept()
  acceptor_.join();
  ::close(listenFd_);
  std::lock_guard lock(connectionsMutex_);
  connections_.clear();
}

void LinkRelay::acceptLoop() {
  while (!closing_) {
    int client = ::accept(listenFd_, nullptr, nullptr);
    if (client < 0) {
      if (closing_ || errno == EINVAL || errno == EBADF) break;
      continue;
    }
    ++accepted_;
    setNoDelay(client);
    int server = connectTo(targetHost_, targetPort_);
    if (server < 0) {
      ::close(client);
      continue;
    }
    // Takes and releases connectionsMutex_ itself, so it has to run before the lock below.
    reapFinished();
    std::lock_guard lock(connectionsMutex_);
    connections_.push_back(std::make_unique<Connection>(shared_, client, server));
  }
}

void LinkRelay::reapFinished() {
  std::lock_guard lock(connectionsMutex_);
  std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c->finished(); });
}

uint16_t LinkRelay::port() const { return port_; }

void LinkRelay::setStalled(bool stalled) {
  // Stored before the wake-ups, so the woken threads see the new value.
  shared_->stalled = stalled;
  std::lock_guard lock(connectionsMutex_);
  for (auto& connection : connections_) connection->wake();
}

void LinkRelay::cutAll() {
  std::vector<std::unique_ptr<Connection>> cut;
  {
    std::lock_guard lock(connectionsMutex_);
    // Swapped out under the lock but destroyed after it, so the joins don't hold up the accept
    // loop, which goes on taking clients.
    cut.swap(connections_);
  }
  cut.clear();  // each closes both sockets and joins its threads
}

uint64_t LinkRelay::bytesToServer() const { return shared_->toServer; }
uint64_t LinkRelay::bytesToClient() const { return shared_->toClient; }
uint64_t LinkRelay::roundTrips() const { return shared_->roundTrips; }
int LinkRelay::connectionsAccepted() const { return accepted_; }

}  // namespace mercalis::relay

// The simulated link itself: a small echo server behind it, and the Firebird server through it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "fixtures/TestDatabaseSet.h"
#include "relay/LinkRelay.h"

namespace mercalis::relay {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Sends back whatever each connection sends, until the peer closes.
class EchoServer {
 public:
  EchoServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind takes any free one and getsockname reads back which it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        int c = ::accept(fd_, nullptr, nullptr);
        // Accept fails once the destructor shuts the socket down, and that ends the loop.
        if (c < 0) return;
        // The thread captures only the descriptor, by value, so it may outlive this object; it
        // closes the descriptor itself.
        std::thread([c] {
          char buf[65536];
          for (ssize_t n; (n = ::recv(c, buf, sizeof buf, 0)) > 0;)
            if (::send(c, buf, size_t(n), MSG_NOSIGNAL) != n) break;
          ::close(c);
        }).detach();
      }
    });
  }
  // Shutdown wakes the blocked accept, and the join comes before the close so that the thread
  // never uses a closed descriptor.
  ~EchoServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  uint16_t port() const { return port_; }

 private:
  int fd_;
  uint16_t port_;
  std::thread thread_;
};

int connectTo(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// Reads exactly size bytes, or fewer when nothing comes within the wait or the peer closes.
std::string receive(int fd, size_t size, std::chrono::milliseconds wait = 5000ms) {
  std::string got;
  char buf[65536];
  // The wait applies to each poll, not to the whole read, so a slow trickle can take longer than
  // wait in total.
  while (got.size() < size) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, int(wait.count())) <= 0) break;
    // Asking for no more than is still missing leaves later bytes in the socket for the next call.
    ssize_t n = ::recv(fd, buf, std::min(sizeof buf, size - got.size()), 0);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

void sendText(int fd, const std::string& text) {
  // A partial send counts as a failure. The assertion returns from this helper only, not from the
  // calling test.
  ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size()));
}

TEST(LinkRelay, DelaysEachDirectionAndCountsTheBytes) {
  EchoServer echo;
  LinkRelay link("127.0.0.1", echo.port(), {.oneWayDelay = 30ms});
  int fd = connectTo(link.port());
  const auto start = Clock::now();
  sendText(fd, "ping");
  EXPECT_EQ(receive(fd, 4), "ping");
  EXPECT_GE(Clock::now() - start, 60ms);  // there and back
  EXPECT_EQ(link.bytesToServer(), 4u);
  EXPECT_EQ(link.bytesToClient(), 4u);
  ::close(fd);
}

TEST(LinkRelay, CapsTheBandwidth) {
  EchoServer echo;
  LinkRelay link("127.0.0.1", echo.port(), {.bitsPerSecond = 4e6});
  int fd = connectTo(link.port());
  const std::string block(250 * 1000, 'x');  // 2 Mbit: half a second each way at 4 Mbit/s
  const auto start = Clock::now();
  // Writing on its own thread lets the main thread drain the echo meanwhile; otherwise full socket
  // buffers could block the send for good.
  std::thread writer([&] { sendText(fd, block); });
  EXPECT_EQ(receive(fd, block.size()).size(), block.size());
  writer.join();
  // 250,000 bytes are 2,000,000 bits, which take 0.5 s at 4e6 bits per second. Both directions may
  // overlap, so the bound covers one passage, not two.
  EXPECT_GE(Clock::now() - start, 500ms);
  EXPECT_EQ(link.bytesToClient(), block.size());
  ::close(fd);
}

TEST(LinkRelay, StalledForwardsNothingUntilReleasedAndKeepsTheConnection) {
  EchoServer echo;
  LinkRelay link("127.0.0.1", echo.port());
  int fd = connectTo(link.port());
  sendText(fd, "one");
  EXPECT_EQ(receive(fd, 3), "one");
  link.setStalled(true);
  sendText(fd, "two");
  // An empty result could also mean a closed connection; receiving "two" on the same descriptor
  // after the release rules that out.
  EXPECT_EQ(receive(fd, 3, 300ms), "");
  link.setStalled(false);
  EXPECT_EQ(receive(fd, 3), "two");
  ::close(fd);
}

TEST(LinkRelay, CutClosesOpenConnectionsAndAcceptsNewOnes) {
  EchoServer echo;
  LinkRelay link("127.0.0.1", echo.port());
  int first = connectTo(link.port());
  sendText(first, "a");
  EXPECT_EQ(receive(first, 1), "a");
  link.cutAll();
  char byte;
  // Zero is an orderly close and a negative value a reset; either shows that the connection was
  // cut.
  EXPECT_LE(::recv(first, &byte, 1, 0), 0);  // closed by the relay
  ::close(first);
  int second = connectTo(link.port());
  sendText(second, "b");
  EXPECT_EQ(receive(second, 1), "b");
  ::close(second);
  // The count includes the connection that was cut.
  EXPECT_EQ(link.connectionsAccepted(), 2);
}

TEST(LinkRelay, CarriesAFirebirdConnection) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  test::TestDatabaseSet set({.server = true});
  const QString head = set.branch(BranchId::Dorval);
  // Cuts at the first colon, the one after the server, so a drive letter's colon stays in the
  // path.
  const QString path = head.mid(head.indexOf(':') + 1);
  LinkRelay link(qEnvironmentVariable("MERCALIS_TEST_SERVER").toStdString(), 3050, {.oneWayDelay = 1ms});
  const QString viaRelay = QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(path);
  // The system table rdb$database holds exactly one row, so the count is 1 in any Firebird
  // database.
  EXPECT_EQ(set.queryValue(viaRelay, "select count(*) from rdb$database").toInt(), 1);
  EXPECT_GT(link.bytesToServer(), 0u);
  EXPECT_GT(link.bytesToClient(), 0u);
}

}  // namespace
}  // namespace mercalis::relay

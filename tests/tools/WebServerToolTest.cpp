// zel-webserver as a program: its options, its limits and its answers to requests that the
// module would never send.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <thread>

#include "data/firebird/FbApi.h"
#include "fixtures/WebGateway.h"

namespace mercalis::test {
namespace {

struct ProgramRun {
  int exitCode;
  QString out, err;
};

ProgramRun runProgram(const QStringList& arguments) {
  QProcess p;
  p.start(WebGateway::programPath(), arguments);
  EXPECT_TRUE(p.waitForFinished(10'000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(WebServerTool, HelpSaysWhatItServesAndBadOptionsAreRefused) {
  const ProgramRun help = runProgram({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* part : {"/izelwebserver.dll/login", "/izelwebserver.dll/sql", "--listen", "default 127.0.0.1",
                           "--port", "--max-request-bytes", "--attachment-life", "ZEL.Net", "WebServerActive=1", "URLBase=",
                           "passwords and statement texts are never logged"})
    EXPECT_TRUE(help.out.contains(part)) << part;
  for (const QStringList& bad : {QStringList{"--port", "70000"}, QStringList{"--port", "8o"}, QStringList{"--port"},
                                 QStringList{"--max-request-bytes", "0"}, QStringList{"--serve", "all"}}) {
    const ProgramRun run = runProgram(bad);
    EXPECT_EQ(run.exitCode, 2) << bad.join(' ').toStdString();
    EXPECT_TRUE(run.err.startsWith("zel-webserver: ")) << run.err.toStdString();
  }
}

TEST(WebServerTool, OversizedMalformedAndMisaddressedRequestsGetNoStatementRun) {
  WebGateway gateway({"--max-request-bytes", "1000"});
  httplib::Client client("127.0.0.1", gateway.port());
  client.set_read_timeout(std::chrono::seconds(60));  // the engine's first start may take a while
  const std::string form = "application/x-www-form-urlencoded";

  {
    auto large = client.Post("/izelwebserver.dll/sql", "z=false&q=" + std::string(2000, 'x') + "&p=segredo&", form);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
  }

  // Each of these reaches no database; the answer is the error page the module shows.
  for (const std::string& body : {std::string("z=false&db=%ZZ&u=a&p=segredo&q=select+1&"),
                                  std::string("db=a&db=b&u=a&p=segredo&"), std::string("db=%C3%28&u=a&p=segredo&")}) {
    auto reply = client.Post("/izelwebserver.dll/sql", body, form);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_NE(reply->body.find("<TITLE>ZEL.Net</TITLE>"), std::string::npos) << reply->body;
    EXPECT_NE(reply->body.find("The request is no form of UTF-8 fields."), std::string::npos) << reply->body;
  }
  // A database the gateway does not open: the message names it, escaped for HTML, not a refused login.
  auto missing = client.Post("/izelwebserver.dll/login", "db=%2Fnao%2Fexiste%3C%3E.fdb&u=SYSDBA&p=segredo&", form);
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->body.find("<p align=center><strong><font face=Arial color=#990000 size=6>"), std::string::npos);
  EXPECT_NE(missing->body.find("/nao/existe&lt;&gt;.fdb"), std::string::npos) << missing->body;
  EXPECT_EQ(missing->body.find("/nao/existe<>"), std::string::npos);

  auto elsewhere = client.Post("/outro/sql", "q=select+1&", form);
  ASSERT_TRUE(elsewhere);
  EXPECT_EQ(elsewhere->status, 404);

  QString log = gateway.log();
  for (int wait = 0; wait < 100 && log.count('\n') < 6; ++wait) {  // written once the reply has gone
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = gateway.log();
  }
  EXPECT_EQ(log.count('\n'), 6) << log.toStdString();  // one line per request
  EXPECT_TRUE(log.contains("/izelwebserver.dll/sql refused 413")) << log.toStdString();
  EXPECT_TRUE(log.contains("/outro/sql refused 404")) << log.toStdString();
  EXPECT_FALSE(log.contains("segredo"));
}

// What the gateway trusts: a database named by a path alone is the embedded engine's, which checks
// no password, so it is refused unless the demo's option asks for it.
TEST(WebServerTool, APathAloneIsRefusedUnlessEmbeddedUseIsAskedFor) {
  QTemporaryDir folder;
  const QString path = folder.filePath("conjunto.fdb");
  {
    auto attachment = fb::AttachmentHandle::create(path, "SYSDBA", "x");
    attachment->executeImmediate("create table produtos (codigo integer, nome varchar(20))");
    attachment->executeImmediate("insert into produtos values (50001, 'PNEU')");
  }
  const std::string form = "application/x-www-form-urlencoded";
  const std::string db = QUrl::toPercentEncoding(path).toStdString();
  // Any password: the embedded engine believes the user name.
  const std::string login = "db=" + db + "&u=SYSDBA&p=qualquer&";
  const std::string select = "z=false&db=" + db + "&u=SYSDBA&p=qualquer&q=select+nome+from+produtos&";
  {
    WebGateway gateway;
    httplib::Client client("127.0.0.1", gateway.port());
    for (const auto& [route, body] : {std::pair{"/izelwebserver.dll/login", login}, std::pair{"/izelwebserver.dll/sql", select}}) {
      auto reply = client.Post(route, body, form);
      ASSERT_TRUE(reply);
      EXPECT_NE(reply->body.find("<TITLE>ZEL.Net</TITLE>"), std::string::npos) << reply->body;
      EXPECT_NE(reply->body.find("não nomeia um servidor (servidor:caminho)"), std::string::npos) << reply->body;
      EXPECT_EQ(reply->body.find("PNEU"), std::string::npos) << "no row of the file";
    }
  }
  {
    WebGateway gateway({"--allow-embedded"});
    httplib::Client client("127.0.0.1", gateway.port());
    client.set_read_timeout(std::chrono::seconds(60));
    auto accepted = client.Post("/izelwebserver.dll/login", login, form);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->body, "true");
    auto rows = client.Post("/izelwebserver.dll/sql", select, form);
    ASSERT_TRUE(rows);
    EXPECT_NE(rows->body.find("PNEU"), std::string::npos) << rows->body.substr(0, 600);
  }
  const ProgramRun help = runProgram({"--help"});
  for (const char* part : {"What it trusts", "\"server:path\"", "--allow-embedded", "WARNING: the embedded engine checks no password"})
    EXPECT_TRUE(help.out.contains(part)) << part;
}

// The peak resident size of a process, in bytes (Linux).
int64_t peakResidentBytes(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
  return -1;
}

// A SELECT whose packet would pass --max-reply-bytes gets the error page, and the gateway never
// holds the whole result: about 180 MB of rows here, against a limit of 8 MB.
TEST(WebServerTool, AReplyBeyondItsLimitIsTheErrorPageAndTheResultIsNeverHeldWhole) {
  QTemporaryDir folder;
  const QString path = folder.filePath("grande.fdb");
  fb::AttachmentHandle::create(path, "SYSDBA", "x");
  WebGateway gateway({"--allow-embedded", "--max-reply-bytes", "8000000"});
  httplib::Client client("127.0.0.1", gateway.port());
  client.set_read_timeout(std::chrono::seconds(120));
  const std::string db = QUrl::toPercentEncoding(path).toStdString();
  const std::string rows = "select+lpad('',+1000,+'x')+as+t+from+rdb$relations+a,+rdb$relations+b,+rdb$relations+c";
  const int64_t before = peakResidentBytes(gateway.processId());
  auto reply = client.Post("/izelwebserver.dll/sql", "z=false&db=" + db + "&u=SYSDBA&p=x&q=" + rows + "&",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  EXPECT_NE(reply->body.find("<TITLE>ZEL.Net</TITLE>"), std::string::npos) << reply->body.substr(0, 300);
  EXPECT_NE(reply->body.find("passa de 8000000 bytes"), std::string::npos) << reply->body.substr(0, 300);
  const int64_t grown = peakResidentBytes(gateway.processId()) - before;
  EXPECT_LT(grown, 48LL * 1024 * 1024) << "the gateway grew by " << grown << " bytes";

  auto small = client.Post("/izelwebserver.dll/sql",
                           "z=false&db=" + db + "&u=SYSDBA&p=x&q=select+count(*)+from+rdb$relations&",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->body.starts_with("<?xml")) << "a reply within the limit is served" << small->body.substr(0, 300);
}

// A hostile client cannot hold the gateway: a request that does not arrive whole within the read
// deadline is answered 408, and an address holding all its connections gets 503 at once while
// another address is still served.
TEST(WebServerTool, SlowClientsAreCutAtTheDeadlineAndOneAddressCannotTakeTheGateway) {
  WebGateway gateway({"--read-timeout", "1", "--max-per-client", "3"});
  // Three connections from 127.0.0.2 that send a head and never their body.
  std::vector<std::thread> waiting;
  std::vector<int> slowStatus(3, 0);
  for (int i = 0; i < 3; ++i) {
    waiting.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", gateway.port());
      client.set_interface("127.0.0.2");
      client.set_read_timeout(std::chrono::seconds(30));
      auto reply = client.Post("/izelwebserver.dll/sql", 100, [](size_t, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        return false;
      }, "application/x-www-form-urlencoded");
      slowStatus[size_t(i)] = reply ? reply->status : -1;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  {
    httplib::Client fourth("127.0.0.1", gateway.port());
    fourth.set_interface("127.0.0.2");
    auto full = fourth.Post("/outro", "x", "text/plain");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 503);
    EXPECT_NE(full->body.find("O gateway está cheio"), std::string::npos) << full->body;
  }
  {
    httplib::Client other("127.0.0.1", gateway.port());
    other.set_interface("127.0.0.3");
    auto served = other.Post("/outro", "x", "text/plain");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 404) << "another address is answered meanwhile";
  }
  for (std::thread& t : waiting) t.join();
  for (int status : slowStatus) EXPECT_TRUE(status == 408 || status == -1) << status;
  const QString log = gateway.log();
  EXPECT_TRUE(log.contains("refused 408")) << log.toStdString();
  EXPECT_TRUE(log.contains("127.0.0.2  refused 503")) << log.toStdString();
}

// A connection from source that sends a request head and never its body; -1 when refused.
int heldConnection(const char* source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{}, remote{};
  local.sin_family = remote.sin_family = AF_INET;
  inet_pton(AF_INET, source, &local.sin_addr);
  inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  remote.sin_port = htons(uint16_t(port));
  const std::string head = "POST /izelwebserver.dll/sql HTTP/1.0\r\nContent-Length: 100\r\n\r\n";
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0 ||
      ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) != ssize_t(head.size())) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A store behind one NAT address is one client: the module holds one connection per clerk at a
// time (two for a moment, while the last one is let go), so by default the 50 clerks of a store
// are taken in from one address, and only a 101st connection is turned away.
TEST(WebServerTool, OneAddressHoldsAHundredConnectionsByDefault) {
  WebGateway gateway;
  std::vector<int> held;
  for (int i = 0; i < 99; ++i) {
    held.push_back(heldConnection("127.0.0.4", gateway.port()));
    ASSERT_GE(held.back(), 0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all taken in before the next
  httplib::Client client("127.0.0.1", gateway.port());
  client.set_interface("127.0.0.4");
  auto served = client.Post("/outro", "x", "text/plain");
  ASSERT_TRUE(served);
  EXPECT_EQ(served->status, 404) << "the 100th connection of the address is served";
  held.push_back(heldConnection("127.0.0.4", gateway.port()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto full = client.Post("/outro", "x", "text/plain");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->status, 503) << "the 101st is turned away";
  for (int fd : held) ::close(fd);
}

}  // namespace
}  // namespace mercalis::test

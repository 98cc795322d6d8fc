// zel-webserver as a program: its options, its limits and its answers to requests that the
// module would never send.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QProcess>
#include <chrono>
#include <thread>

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
                           "--port", "--max-request-bytes", "ZEL.Net", "WebServerActive=1", "URLBase=",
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
  // A database that is not there: the engine's message, escaped for HTML, not a refused login.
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

}  // namespace
}  // namespace mercalis::test

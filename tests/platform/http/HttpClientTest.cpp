#include <chrono>
#include <gtest/gtest.h>

#include "fixtures/LocalHttpServer.h"
#include "platform/Error.h"
#include "platform/http/HttpClient.h"

using namespace mercalis;

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = web.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello", "text/plain"); });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    s.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(4096, 'x'), "text/plain"); });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& r) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      r.set_content("late", "text/plain");
    });
    s.Post("/echo", [this](const httplib::Request& q, httplib::Response& r) {
      lastVersion = q.version;
      lastType = q.get_header_value("Content-Type");
      r.set_content(q.body, "text/html");
    });
    web.start();
  }
  test::LocalHttpServer web;
  std::string lastVersion, lastType;
};

TEST_F(HttpClientTest, RepliesArriveWhateverTheirStatusAndRedirectsAreNotFollowed) {
  HttpClient client;
  const HttpResponse hello = client.get(web.url("/hello"));
  EXPECT_EQ(hello.status, 200);
  EXPECT_EQ(hello.body, "hello");
  EXPECT_EQ(hello.contentType, "text/plain");
  // No HEAD route is registered: httplib answers HEAD through the GET handler and sends the
  // headers alone, so the body is empty.
  EXPECT_EQ(client.head(web.url("/hello")).body, QByteArray());
  EXPECT_EQ(client.get(web.url("/moved")).status, 302);
  EXPECT_EQ(client.head(web.url("/missing")).status, 404);
  // The same 404 that head() returned as a plain status becomes an exception here.
  EXPECT_THROW(client.getOk(web.url("/missing")), Error);
}

TEST_F(HttpClientTest, PostSendsTheBodyAsHttp10WithItsContentType) {
  HttpClient client;
  client.setHttp10(true);
  const HttpResponse reply = client.post(web.url("/echo"), "a=1&b=x+y&", "application/x-www-form-urlencoded");
  // The plus sign and the trailing "&" must arrive unchanged: the client sends the body as given
  // and does not encode it again.
  EXPECT_EQ(reply.body, "a=1&b=x+y&");
  EXPECT_EQ(lastVersion, "HTTP/1.0");
  EXPECT_EQ(lastType, "application/x-www-form-urlencoded");
  EXPECT_EQ(client.postOk(web.url("/echo"), "x", "text/plain").body, "x");
  EXPECT_THROW(client.postOk(web.url("/hello"), "x", "text/plain"), Error);  // no POST route: 404
}

TEST_F(HttpClientTest, LimitsOfSizeAndTimeAndAClosedPortRaise) {
  HttpClient small({.connectTimeoutMs = 2000, .totalTimeoutMs = 500, .maxBytes = 1000});
  EXPECT_THROW(small.get(web.url("/big")), Error);
  EXPECT_EQ(small.head(web.url("/big")).status, 200) << "a HEAD brings no body, whatever length it announces";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(small.get(web.url("/slow")), Error);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));  // bounded by the limit, not the server

  test::LocalHttpServer gone;  // a port that was served a moment ago and has nobody listening now
  gone.start();
  const int closed = gone.port();
  gone.stop();
  try {
    small.get(QStringLiteral("http://127.0.0.1:%1/x").arg(closed));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QString::number(closed))) << e.message().toStdString();
  }
  EXPECT_THROW(small.get(QStringLiteral("file:///etc/passwd")), Error);
}

}  // namespace

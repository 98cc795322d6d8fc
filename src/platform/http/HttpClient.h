#pragma once
// The module's one HTTP client: synchronous (the user-interface thread waits, as every database
// call does), bounded in time and size, never following a redirect.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace mercalis {

struct HttpLimits {
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 60'000;
  int64_t maxBytes = 20LL * 1024 * 1024;  // of a reply body
};

struct HttpProxy {
  QString host;  // empty: no proxy
  int port = 0;
  QString user;  // empty: no basic authentication
  QString password;
};

struct HttpResponse {
  long status = 0;
  QByteArray body;
  QByteArray contentType;
};

class HttpClient {
 public:
  explicit HttpClient(HttpLimits limits = {});

  void setProxy(const HttpProxy& proxy) { proxy_ = proxy; }
  const HttpProxy& proxy() const { return proxy_; }
  void setHttp10(bool http10) { http10_ = http10; }
  const HttpLimits& limits() const { return limits_; }
  void setLimits(const HttpLimits& limits) { limits_ = limits; }

  // Each raises Error when the request cannot be completed (no connection, a timeout, a body
  // beyond maxBytes); a reply arrives whatever its status. The texts never hold the proxy password.
  HttpResponse head(const QString& url) const;
  HttpResponse get(const QString& url) const;
  HttpResponse post(const QString& url, const QByteArray& body, const QByteArray& contentType) const;

  // get() and post() that also raise on a status other than 2xx ("HTTP 404 for <url>").
  HttpResponse getOk(const QString& url) const;
  HttpResponse postOk(const QString& url, const QByteArray& body, const QByteArray& contentType) const;

 private:
  enum class Method { Head, Get, Post };
  HttpResponse perform(Method method, const QString& url, const QByteArray* body, const QByteArray& contentType) const;

  HttpLimits limits_;
  HttpProxy proxy_;
  bool http10_ = false;
};

}  // namespace mercalis

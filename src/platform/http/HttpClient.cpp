#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/Error.h"

namespace mercalis {

namespace {

// What receive() needs for one request; perform() reads it again after the transfer to tell an
// oversized reply from other failures.
struct Transfer {
  CURL* handle = nullptr;
  QByteArray body;
  int64_t maxBytes = 0;
  bool tooLarge = false;
};

size_t receive(char* data, size_t size, size_t count, void* context) {
  auto* transfer = static_cast<Transfer*>(context);
  const size_t bytes = size * count;
  // The total is tested before anything is appended. With a limit of 100 and 80 bytes held, a
  // block of 20 is accepted and a block of 21 ends the transfer.
  if (int64_t(transfer->body.size()) + int64_t(bytes) > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  if (transfer->body.isEmpty()) {
    // A reply of announced length is kept in one block of its size: growing by doubling would
    // hold up to three times a large reply while it is copied.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(transfer->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0)
      transfer->body.reserve(qsizetype(std::min<int64_t>(announced, transfer->maxBytes)));
  }
  transfer->body.append(data, qsizetype(bytes));
  return bytes;
}

// curl's global setup should happen once, before any handle is made. call_once also makes clients
// constructed at the same moment on other threads wait until it is done.
void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QByteArray utf8(const QString& text) { return text.toUtf8(); }

}  // namespace

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) { initialiseCurlOnce(); }

HttpResponse HttpClient::head(const QString& url) const { return perform(Method::Head, url, nullptr, {}); }

HttpResponse HttpClient::get(const QString& url) const { return perform(Method::Get, url, nullptr, {}); }

HttpResponse HttpClient::post(const QString& url, const QByteArray& body, const QByteArray& contentType) const {
  return perform(Method::Post, url, &body, contentType);
}

namespace {

HttpResponse requireOk(HttpResponse response, const QString& url) {
  // Redirects are not followed, so a 301 or 302 arrives here as the final status and raises as
  // well.
  if (response.status < 200 || response.status > 299)
    throw Error(QStringLiteral("HTTP %1 for %2").arg(response.status).arg(url));
  return response;
}

}  // namespace

HttpResponse HttpClient::getOk(const QString& url) const { return requireOk(get(url), url); }

HttpResponse HttpClient::postOk(const QString& url, const QByteArray& body, const QByteArray& contentType) const {
  return requireOk(post(url, body, contentType), url);
}

HttpResponse HttpClient::perform(Method method, const QString& url, const QByteArray* body,
                                 const QByteArray& contentType) const {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw Error(QStringLiteral("HTTP: the client could not be created"));
  CURL* h = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  Transfer transfer;
  transfer.handle = h;
  transfer.maxBytes = limits_.maxBytes;

  const QByteArray address = utf8(url);
  curl_easy_setopt(h, CURLOPT_URL, address.constData());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // An address from a database row must not reach a file or another protocol.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  // A HEAD brings no body: the length its reply announces is no reason to refuse it.
  if (method != Method::Head) curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  if (http10_) curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));

  // An empty proxy name also keeps the environment's proxy variables out.
  const QByteArray proxyHost = utf8(proxy_.host), proxyUser = utf8(proxy_.user), proxyPassword = utf8(proxy_.password);
  curl_easy_setopt(h, CURLOPT_PROXY, proxyHost.constData());
  if (!proxy_.host.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_PROXYPORT, long(proxy_.port));
    curl_easy_setopt(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
    if (!proxy_.user.isEmpty()) {
      curl_easy_setopt(h, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
      curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, proxyUser.constData());
      curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
    }
  }

  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
  const QByteArray contentTypeHeader = "Content-Type: " + contentType;
  switch (method) {
    case Method::Head:
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
      break;
    case Method::Get:
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
      break;
    case Method::Post:
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->constData());
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
      headers.reset(curl_slist_append(headers.release(), contentTypeHeader.constData()));
      headers.reset(curl_slist_append(headers.release(), "Expect:"));
      curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
      break;
  }

  const CURLcode code = curl_easy_perform(h);
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    throw Error(QStringLiteral("HTTP: the reply of %1 is larger than %2 bytes").arg(url).arg(limits_.maxBytes));
  if (code != CURLE_OK) {
    const QString detail = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    throw Error(QStringLiteral("HTTP: %1 (%2)").arg(detail, url));
  }
  HttpResponse response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  char* type = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) response.contentType = type;
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace mercalis

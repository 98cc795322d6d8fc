/*
 * Turns named values into a form body and posts it through the caller's client, returning the
 * reply's bytes undecoded.
 */
#include "data/web/WebRequest.h"

namespace mercalis {

QByteArray formEncodeValue(const QString& value) {
  static const char hex[] = "0123456789ABCDEF";
  const QByteArray bytes = value.toUtf8();
  QByteArray out;
  // Worst case, each byte becomes three, so the loop never regrows the buffer.
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
      out += c;
    } else if (b == ' ') {
      out += '+';
    } else {
      out += '%';
      // High half first: é is C3 A9 in UTF-8 and becomes %C3%A9.
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

QByteArray formBody(const std::vector<FormField>& fields) {
  QByteArray body;
  for (const FormField& f : fields) body += QByteArray(f.name) + '=' + formEncodeValue(f.value) + '&';
  return body;
}

QByteArray postForm(HttpClient& client, const QString& url, const std::vector<FormField>& fields) {
  // This setting stays on the caller's client after the post.
  client.setHttp10(true);
  return client.postOk(url, formBody(fields), QByteArrayLiteral("application/x-www-form-urlencoded")).body;
}

}  // namespace mercalis

/*
 * Splits a body at '&' and '=' before decoding each piece, so an escaped %26 or %3D stays data,
 * and lets one bad piece void the whole form.
 */
#include "zel-webserver/FormFields.h"

#include <QStringDecoder>
#include <charconv>
#include <string>

namespace mercalis::gateway {

namespace {

std::optional<QString> decoded(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes += ' ';
    } else if (text[i] == '%') {
      unsigned char byte = 0;
      // Two digits must follow the sign: in "%4" i is 0 and the size 2, so 2 >= 2 gives nothing.
      if (i + 2 >= text.size()) return std::nullopt;
      auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16);
      if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
      bytes += char(byte);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  // Checked over the collected bytes, as one character may span several escapes: "%C3%A3" is two
  // bytes but one QChar.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString value = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (utf8.hasError()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::map<QString, QString>> parseFormFields(std::string_view body) {
  std::map<QString, QString> fields;
  while (!body.empty()) {
    const size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    auto name = decoded(pair.substr(0, eq));
    // A piece without '=' is a name with an empty value; in "q=a=b" only the first '=' splits,
    // leaving "a=b".
    auto value = decoded(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value || !fields.emplace(*name, *value).second) return std::nullopt;
  }
  return fields;
}

}  // namespace mercalis::gateway

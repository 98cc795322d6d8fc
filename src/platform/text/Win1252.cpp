#include "platform/text/Win1252.h"

#include <array>

#include "platform/Error.h"

namespace mercalis::win1252 {
namespace {

// Bytes 0x80..0x9F; the rest of the code page equals Latin-1. 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t decode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    char16_t mapped = kHighControls[byte - 0x80];
    return mapped ? mapped : char16_t(byte);  // unassigned bytes pass through as C1 controls
  }
  return char16_t(byte);
}

// -1 when the character has no byte.
int encode(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == ch) return 0x80 + i;
  // Only the five unassigned bytes stand for themselves; any other C1 control would come back
  // as the byte's own character (U+0080 as "€").
  if (ch >= 0x80 && ch <= 0x9F && kHighControls[ch - 0x80] == 0) return ch;
  return -1;
}

}  // namespace

QString toQString(const char* bytes, size_t length) {
  QString out(qsizetype(length), Qt::Uninitialized);
  QChar* dst = out.data();
  for (size_t i = 0; i < length; ++i) dst[i] = QChar(decode(static_cast<unsigned char>(bytes[i])));
  return out;
}

QString toQString(std::string_view bytes) { return toQString(bytes.data(), bytes.size()); }

bool canEncode(const QString& text) {
  for (QChar ch : text)
    if (encode(ch.unicode()) < 0) return false;
  return true;
}

QByteArray fromQString(const QString& text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    int byte = encode(text[i].unicode());
    if (byte < 0) {
      // Report the whole character, also when it is a surrogate pair (an emoji).
      QString shown = text.mid(i, text[i].isHighSurrogate() ? 2 : 1);
      throw Error(QStringLiteral("O texto contém o caractere \"%1\", que o banco de dados não aceita "
                                 "(Windows-1252).")
                      .arg(shown));
    }
    out[i] = char(byte);
  }
  return out;
}

}  // namespace mercalis::win1252

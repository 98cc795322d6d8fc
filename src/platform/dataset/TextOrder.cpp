/*
 * Compares Windows-1252 text through two 256-entry tables that are built once, on first use, and
 * only read afterwards. compare and prefixKey both read the weight table, which is what keeps
 * their answers consistent. startsWith and equals read the upper table when case is ignored, so
 * accents still count there: "ação" sorts beside "ACAO" but does not equal it.
 */
#include "platform/dataset/TextOrder.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstring>

#include "platform/text/Win1252.h"

namespace mercalis::textorder {
namespace {

struct Tables {
  std::array<uint8_t, 256> weight{};  // unaccented capital letter, or the byte itself
  std::array<uint8_t, 256> upper{};   // capital of the same letter, accents kept

  Tables() {
    for (int b = 0; b < 256; ++b) {
      char byte = char(b);
      QChar ch = win1252::toQString(&byte, 1).at(0);
      // The capital of µ is a Greek letter without a Windows-1252 byte, so µ keeps its own byte.
      upper[b] = encode(ch.toUpper(), uint8_t(b));
      weight[b] = encode(baseLetter(ch).toUpper(), uint8_t(b));
    }
  }

  static QChar baseLetter(QChar ch) {
    // Only canonical decompositions count: ã yields a plus a combining tilde, and the first
    // character is the letter. Compatibility ones would turn ² into 2.
    if (ch.decompositionTag() == QChar::Canonical) return ch.decomposition().at(0);
    switch (ch.unicode()) {
      case 0x00C6: case 0x00E6: return QLatin1Char('A');  // Æ æ
      case 0x00D8: case 0x00F8: case 0x0152: case 0x0153: return QLatin1Char('O');  // Ø ø Œ œ
      case 0x00D0: case 0x00F0: return QLatin1Char('D');  // Ð ð
      case 0x00DE: case 0x00FE: return QLatin1Char('T');  // Þ þ
      case 0x00DF: return QLatin1Char('S');               // ß
      case 0x0192: return QLatin1Char('F');               // ƒ
      default: return ch;
    }
  }

  // The Windows-1252 byte of a character, or the fallback when it has none.
  static uint8_t encode(QChar ch, uint8_t fallback) {
    QString text(ch);
    if (!win1252::canEncode(text)) return fallback;
    return uint8_t(win1252::fromQString(text).at(0));
  }
};

const Tables& tables() {
  static const Tables instance;
  return instance;
}

const unsigned char* bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

}  // namespace

// Weights decide first, then length, then raw bytes, so 0 means identical texts. "ação" against
// "ACAO" ties on weights and length; the byte 0x61 against 0x41 then gives 1.
int compare(std::string_view a, std::string_view b) {
  const auto& w = tables().weight;
  const unsigned char* pa = bytes(a);
  const unsigned char* pb = bytes(b);
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (w[pa[i]] != w[pb[i]]) return w[pa[i]] < w[pb[i]] ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // Two empty views may hold null pointers, which memcmp must not receive.
  int raw = n ? std::memcmp(pa, pb, n) : 0;
  return raw < 0 ? -1 : raw > 0 ? 1 : 0;
}

uint64_t prefixKey(std::string_view text, size_t from) {
  const auto& w = tables().weight;
  const unsigned char* p = bytes(text);
  uint64_t key = 0;
  // Places past the end count as 0, so the shorter text sorts first as in compare: "ab" gives
  // 0x4142000000000000.
  for (size_t i = from; i < from + 8; ++i) key = (key << 8) | (i < text.size() ? w[p[i]] : 0);
  return key;
}

bool startsWith(std::string_view text, std::string_view prefix, bool caseInsensitive) {
  if (prefix.size() > text.size()) return false;
  if (prefix.empty()) return true;
  if (!caseInsensitive) return std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
  const auto& up = tables().upper;
  const unsigned char* pt = bytes(text);
  const unsigned char* pp = bytes(prefix);
  for (size_t i = 0; i < prefix.size(); ++i)
    if (up[pt[i]] != up[pp[i]]) return false;
  return true;
}

bool equals(std::string_view a, std::string_view b, bool caseInsensitive) {
  // With equal lengths, a prefix match covers the whole text.
  return a.size() == b.size() && startsWith(a, b, caseInsensitive);
}

}  // namespace mercalis::textorder

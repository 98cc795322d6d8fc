/*
 * Scans a text for its first refused control character and words the message that names it;
 * characters from 0x20 up pass, except 0x7F.
 */
#include "platform/text/TypedText.h"

namespace mercalis {

namespace {

bool isControl(char16_t c) { return c < 0x20 || c == 0x7F; }

bool isLineBreakOrTab(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; }

QString characterName(char16_t c) {
  switch (c) {
    case 0x00: return QStringLiteral("o caractere nulo (NUL)");
    case u'\t': return QStringLiteral("a tabulação");
    case u'\n':
    case u'\r': return QStringLiteral("a quebra de linha");
    default:
      // Padded to four digits: 0x1B is shown as U+001B.
      return QStringLiteral("o caractere de controle U+") +
             QString::number(unsigned(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
  }
}

}  // namespace

QString typedTextProblem(const QString& text, bool multiLine) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (!isControl(c) || (multiLine && isLineBreakOrTab(c))) continue;
    // The position counts from 1 in UTF-16 units, so an emoji before the character adds two.
    return QStringLiteral("O texto não pode conter %1 (posição %2).").arg(characterName(c)).arg(i + 1);
  }
  return {};
}

}  // namespace mercalis

#include "data/web/ServerReply.h"

#include <algorithm>

namespace mercalis {

bool isServerErrorPage(const QByteArray& reply) { return reply.contains("<TITLE>ZEL.Net</TITLE>"); }

QString trimBlanksAndControls(const QString& text) {
  qsizetype start = 0, end = text.size();
  while (start < end && text[start].unicode() <= ' ') ++start;
  while (end > start && text[end - 1].unicode() <= ' ') --end;
  return text.mid(start, end - start);
}

namespace {

constexpr char kStartMarker[] = "<p align=center><strong><font face=Arial color=#990000 size=6>";
constexpr char kEndMarker[] = "</font></strong></p>";
constexpr qsizetype kLongestMessageBytes = 64 * 1024;

}  // namespace

QString ExtractServerError(const QString& reply) {
  static const QString start = QLatin1String(kStartMarker);
  static const QString end = QLatin1String(kEndMarker);
  // Positions as the page's own reader counts them, from 1 and 0 when absent; for a page without
  // the start marker the cut begins one character earlier than for one with it.
  const qsizetype from = reply.indexOf(start);
  const QString t = trimBlanksAndControls(from >= 0 ? reply.mid(from) : reply);
  const qsizetype a = t.indexOf(start) + 1;
  const qsizetype b = t.indexOf(end) + 1;
  const qsizetype count = b - 63;
  if (count < 1) return {};
  const qsizetype first = std::max<qsizetype>(a + 62, 1);
  return t.mid(first - 1, count);
}

QString ExtractServerError(const QByteArray& reply) {
  const QByteArrayView start(kStartMarker), end(kEndMarker);
  // The text rule looks at the reply from its start marker (or its first character that is no
  // blank) to its end marker; nothing after the end marker changes the cut.
  const qsizetype marker = reply.indexOf(start);
  qsizetype from = std::max<qsizetype>(marker, 0);
  while (from < reply.size() && static_cast<unsigned char>(reply[from]) <= ' ') ++from;
  const qsizetype to = reply.indexOf(end, from);
  if (to < 0) return {};
  const QByteArrayView head(reply.constData() + from, to - from);
  const qsizetype longest = start.size() + kLongestMessageBytes;
  if (head.size() <= longest) return ExtractServerError(QString::fromUtf8(head) + QLatin1String(kEndMarker));
  qsizetype cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;  // a whole character
  const qsizetype messageBytes = head.size() - (marker >= 0 ? start.size() : 0);
  return ExtractServerError(QString::fromUtf8(head.first(cut)) + QLatin1String(kEndMarker)) +
         QStringLiteral("\n[mensagem cortada: tinha %1 bytes]").arg(messageBytes);
}

bool isSelectStatement(const QString& q) {
  return trimBlanksAndControls(q).toLower().startsWith(QLatin1String("select "));
}

}  // namespace mercalis

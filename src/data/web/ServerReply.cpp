#include "data/web/ServerReply.h"

namespace mercalis {

bool isServerErrorPage(const QByteArray& reply) { return reply.contains("<TITLE>ZEL.Net</TITLE>"); }

QString trimBlanksAndControls(const QString& text) {
  qsizetype start = 0, end = text.size();
  while (start < end && text[start].unicode() <= ' ') ++start;
  while (end > start && text[end - 1].unicode() <= ' ') --end;
  return text.mid(start, end - start);
}

QString ExtractServerError(const QString& reply) {
  static const QString start = QStringLiteral("<p align=center><strong><font face=Arial color=#990000 size=6>");
  static const QString end = QStringLiteral("</font></strong></p>");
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

bool isSelectStatement(const QString& q) {
  return trimBlanksAndControls(q).toLower().startsWith(QLatin1String("select "));
}

}  // namespace mercalis

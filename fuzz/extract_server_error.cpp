// ExtractServerError on any reply: never longer than the reply, and for a page holding one
// message between the markers exactly that message.
#include <cstdlib>

#include "data/web/ServerReply.h"

using namespace mercalis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  if (ExtractServerError(text).size() > text.size()) std::abort();
  static const QString start = QStringLiteral("<p align=center><strong><font face=Arial color=#990000 size=6>");
  static const QString end = QStringLiteral("</font></strong></p>");
  const QString page = start + text + end;
  if ((text + end).indexOf(end) == text.size() && ExtractServerError(page) != text) std::abort();
  isSelectStatement(text);
  return 0;
}

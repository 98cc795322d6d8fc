// InlineParameters on any statement text and values: the input is the SQL text, then after a
// NUL the value given to every parameter. Quoted text of the statement must come out unchanged.
#include <cstdlib>

#include "data/SqlParams.h"
#include "platform/Error.h"

using namespace mercalis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
  const qsizetype nul = input.indexOf('\0');
  const QString sql = QString::fromUtf8(nul < 0 ? input : input.left(nul));
  const QString value = nul < 0 ? QString() : QString::fromUtf8(input.mid(nul + 1));
  TParams params;
  params.rebuildFrom(sql);
  for (int i = 0; i < params.Count(); ++i) {
    if (i % 3 == 0) params[i].setAsString(value);
    if (i % 3 == 1) params[i].setAsInteger(int32_t(value.size()));
  }
  QString inlined;
  try {
    inlined = InlineParameters(sql, params);
  } catch (const Error&) {
    return 0;  // a value holding a control character is refused, never written in
  }
  QString flat = sql;
  flat.replace(u'\r', u' ').replace(u'\n', u' ').replace(QLatin1String("=:"), QLatin1String("= :"));
  // Every quoted text of the statement is still there, unchanged and in order.
  qsizetype from = 0;
  for (const auto& [start, end] : quotedSpans(flat)) {
    from = inlined.indexOf(QStringView(flat).mid(start, end - start), from);
    if (from < 0) std::abort();
    from += end - start;
  }
  return 0;
}

// The parameter scan on any text: a "?" per name, no empty name, and the positional text never
// longer than the original.
#include <cstdlib>

#include "data/SqlParams.h"

using namespace mercalis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const PositionalSql positional = toPositionalSql(sql);
  if (positional.names != scanParameterNames(sql) || positional.text.size() > sql.size()) std::abort();
  if (positional.text.count(u'?') < positional.names.size()) std::abort();
  for (const QString& name : positional.names)
    if (name.isEmpty()) std::abort();
  return 0;
}

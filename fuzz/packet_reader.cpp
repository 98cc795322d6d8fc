// The data packet reader on any bytes: it either loads or raises Error, in bounded memory; what
// it loads is written and read back the same, also into fields a screen defined.
#include <cstdlib>

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"

using namespace mercalis;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray packet(reinterpret_cast<const char*>(data), qsizetype(size));
  DataSet ds;
  try {
    ds.loadFromXml(packet);
  } catch (const Error&) {
    if (ds.Active() || ds.fieldCount() != 0) std::abort();  // a refused packet leaves nothing behind
    return 0;
  }
  QByteArray written;
  try {
    written = ds.saveToXml();
  } catch (const Error&) {
    return 0;  // a control character that XML cannot carry is refused when writing
  }
  DataSet again;
  again.loadFromXml(written);  // what was written must read back
  if (again.RecordCount() != ds.RecordCount() || again.fieldCount() != ds.fieldCount() || again.saveToXml() != written)
    std::abort();
  DataSet defined;
  for (int i = 0; i < ds.fieldCount(); ++i)
    defined.addField(ds.fieldAt(i).FieldName(), ds.fieldAt(i).DataType(), ds.fieldAt(i).Size());
  defined.loadFromXmlIntoFields(written);
  if (defined.saveToXml() != written) std::abort();
  return 0;
}

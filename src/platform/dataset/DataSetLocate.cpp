// Locate: one pass over the view, comparing stored values directly (no QString per row).
#include "platform/dataset/DataSetImpl.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/TextOrder.h"
#include "platform/text/Win1252.h"

namespace mercalis {

int DataSet::Impl::locateText(const Field& field, const QVariant& value, bool partialKey, bool caseInsensitive,
                              int from) const {
  const Column& c = field.column();
  if (field.DataType() == FieldType::WideString) {
    QString key = value.toString();
    Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return firstMatch([&](int row) {
      if (c.isNull(row)) return false;
      QString text = field.stringAt(row);
      return partialKey ? text.startsWith(key, cs) : text.compare(key, cs) == 0;
    }, from);
  }
  QByteArray key;
  if (field.DataType() == FieldType::Blob && value.typeId() == QMetaType::QByteArray) {
    key = value.toByteArray();
  } else {
    QString text = fieldvalue::textOf(value);
    if (!win1252::canEncode(text)) return -1;  // no stored text can hold it
    key = win1252::fromQString(text);
  }
  std::string_view k(key.constData(), size_t(key.size()));
  if (partialKey)
    return firstMatch([&](int row) { return !c.isNull(row) && textorder::startsWith(c.bytesAt(row), k, caseInsensitive); },
                      from);
  return firstMatch([&](int row) { return !c.isNull(row) && textorder::equals(c.bytesAt(row), k, caseInsensitive); },
                    from);
}

bool DataSet::Locate(const QString& fieldName, const QVariant& value, bool partialKey, bool caseInsensitive) {
  d_->requireActive();
  d_->checkBrowseMode();
  const Field& field = FieldByName(fieldName);
  const Column& c = field.column();
  if (c.pendingCount() > 0) readAllDeferred();  // one pass with its progress, not a read per row
  const auto find = [&](int from) -> int {
    if (fieldvalue::isNull(value)) return d_->firstMatch([&](int row) { return c.isNull(row); }, from);
    switch (c.storage()) {
      case Storage::Bytes: return d_->locateText(field, value, partialKey, caseInsensitive, from);
      case Storage::Int32: {
        auto key = fieldvalue::storedInteger(field.DataType(), value);
        return key ? d_->firstMatch([&](int row) { return !c.isNull(row) && c.int32At(row) == *key; }, from) : -1;
      }
      case Storage::Int64: {
        auto key = fieldvalue::storedInteger(field.DataType(), value);
        return key ? d_->firstMatch([&](int row) { return !c.isNull(row) && c.int64At(row) == *key; }, from) : -1;
      }
      case Storage::Double: {
        auto key = fieldvalue::storedFloat(value);
        return key ? d_->firstMatch([&](int row) { return !c.isNull(row) && c.doubleAt(row) == *key; }, from) : -1;
      }
    }
    return -1;
  };
  int found = find(0);
  if (found < 0 && d_->loadingRows()) {  // the rows still to come may hold it
    const int searched = d_->viewSize();
    d_->loadRest();
    found = find(searched);
  }
  if (found < 0) return false;
  d_->moveTo(found);
  return true;
}

}  // namespace mercalis

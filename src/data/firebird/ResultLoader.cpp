#include "data/firebird/ResultLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/dataset/FieldValue.h"

namespace mercalis::fb {

using namespace Firebird;

namespace {

template <typename T>
T load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

int bytesPerCharacter(unsigned charSet) {
  switch (charSet) {
    case 3: return 3;  // UNICODE_FSS
    case 4: return 4;  // UTF8
    default: return 1;
  }
}

QString prefixed(const DataSet& dataSet, const QString& message) {
  return dataSet.objectName().isEmpty() ? message : dataSet.objectName() + QStringLiteral(": ") + message;
}

}  // namespace

ResultLoader::ResultLoader(Status& status, IMessageMetadata* metadata, IAttachment* attachment,
                           ITransaction* transaction)
    : status_(status), attachment_(attachment), transaction_(transaction) {
  unsigned count = metadata->getCount(&status);
  sources_.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    Source s;
    s.name = QString::fromUtf8(metadata->getAlias(&status, i));
    if (s.name.isEmpty()) s.name = QString::fromUtf8(metadata->getField(&status, i));
    QString relation = QString::fromUtf8(metadata->getRelation(&status, i));
    QString field = QString::fromUtf8(metadata->getField(&status, i));
    // A computed column has no relation behind it, so its origin stays empty.
    if (!relation.isEmpty() && !field.isEmpty()) s.origin = relation + QLatin1Char('.') + field;
    s.type = metadata->getType(&status, i);
    s.subType = metadata->getSubType(&status, i);
    s.scale = metadata->getScale(&status, i);
    s.length = metadata->getLength(&status, i);
    s.charSet = metadata->getCharSet(&status, i);
    s.offset = metadata->getOffset(&status, i);
    s.nullOffset = metadata->getNullOffset(&status, i);
    sources_.push_back(s);
  }
}

FieldType ResultLoader::naturalType(const Source& s) {
  switch (s.type) {
    // A scaled integer is a NUMERIC or DECIMAL value, so it becomes a Float to keep its decimals.
    case SQL_SHORT: return s.scale ? FieldType::Float : FieldType::SmallInt;
    case SQL_LONG: return s.scale ? FieldType::Float : FieldType::Integer;
    case SQL_INT64: return s.scale ? FieldType::Float : FieldType::LargeInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Float;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::DateTime;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_NULL: return FieldType::String;
    // Sub-type 1 is Firebird's text BLOB; any other sub-type is treated as binary.
    case SQL_BLOB: return s.subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
  }
  throw Error(QStringLiteral("A coluna %1 tem um tipo que o programa não lê (%2).").arg(s.name).arg(s.type));
}

int ResultLoader::naturalSize(const Source& s) {
  // The engine gives the length in bytes: a CHAR(10) in UTF8 reports 40, which makes a field of 10
  // characters.
  if (s.type == SQL_TEXT || s.type == SQL_VARYING) return int(s.length) / bytesPerCharacter(s.charSet);
  if (s.type == SQL_NULL) return 1;
  return 0;
}

ResultLoader::Cell ResultLoader::cellFor(const Source& s, Field& field) const {
  IntegerStore integers = IntegerStore::Double;
  switch (field.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer: integers = IntegerStore::Int32; break;
    case FieldType::Boolean: integers = IntegerStore::Boolean; break;
    case FieldType::LargeInt: integers = IntegerStore::Int64; break;
    default: break;
  }
  // Firebird's scale is zero or negative: -2 gives a divisor of 100, so a stored 12345 is loaded
  // as 123.45. The column's place comes from pointer arithmetic, so s must be an element of
  // sources_ itself and not a copy. The last member lets appendRow hand bytes straight to the
  // column when the field is not a WideString and its storage is bytes.
  Cell cell{Op::AlwaysNull, s.offset, s.nullOffset, s.length, std::pow(10.0, -s.scale), &field,
            int(&s - sources_.data()), &field.column(), integers,
            field.DataType() != FieldType::WideString && field.column().storage() == Storage::Bytes};
  const bool scaled = s.scale != 0;
  // Stays empty when no rule below pairs the column's type with the field's, which ends in the
  // mismatch error.
  std::optional<Op> op;
  switch (field.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean:
      // Scaled values are not accepted by integer fields, where their decimals would be lost.
      if (s.type == SQL_SHORT && !scaled) op = Op::ShortToInteger;
      if (s.type == SQL_LONG && !scaled) op = Op::LongToInteger;
      if (s.type == SQL_INT64 && !scaled) op = Op::Int64ToInteger;
      if (s.type == SQL_BOOLEAN) op = Op::BooleanToInteger;
      break;
    case FieldType::Float:
    case FieldType::Currency:
      if (s.type == SQL_SHORT) op = Op::ShortToFloat;
      if (s.type == SQL_LONG) op = Op::LongToFloat;
      if (s.type == SQL_INT64) op = Op::Int64ToFloat;
      if (s.type == SQL_FLOAT) op = Op::FloatToFloat;
      if (s.type == SQL_DOUBLE || s.type == SQL_D_FLOAT) op = Op::DoubleToFloat;
      break;
    case FieldType::Date:
      if (s.type == SQL_TYPE_DATE) op = Op::DateToDate;
      if (s.type == SQL_TIMESTAMP) op = Op::TimestampToDate;
      break;
    case FieldType::DateTime:
      if (s.type == SQL_TIMESTAMP) op = Op::TimestampToDateTime;
      if (s.type == SQL_TYPE_DATE) op = Op::DateToDateTime;
      break;
    case FieldType::Time:
      if (s.type == SQL_TYPE_TIME) op = Op::TimeToTime;
      if (s.type == SQL_TIMESTAMP) op = Op::TimestampToTime;
      break;
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::Blob:
      if (s.type == SQL_VARYING) op = Op::VaryingToText;
      if (s.type == SQL_TEXT) op = Op::CharToText;
      // A text BLOB fits any of these four field types, a binary one only a Blob field. Deferring
      // is limited to text BLOBs that go to a Memo field, and only when prepare was given a
      // source.
      if (s.type == SQL_BLOB && (s.subType == 1 || field.DataType() == FieldType::Blob))
        op = deferTextBlobs_ && s.subType == 1 && field.DataType() == FieldType::Memo ? Op::BlobToDeferred
                                                                                       : Op::BlobToText;
      break;
    case FieldType::Unknown:
      break;
  }
  // Placed after the switch so that an untyped null column suits a field of any type.
  if (s.type == SQL_NULL) op = Op::AlwaysNull;
  if (!op)
    throw Error(prefixed(field.dataSet(), QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                                              .arg(field.FieldName(), fieldvalue::typeName(field.DataType()),
                                                   fieldvalue::typeName(naturalType(s)))));
  cell.op = *op;
  return cell;
}

QString ResultLoader::fieldNameFor(const Source& s, const DataSet& into) const {
  const QString base = s.name.isEmpty() ? QStringLiteral("F_%1").arg(&s - sources_.data() + 1) : s.name;
  QString name = base;
  for (int n = 1; into.FindField(name) && into.FindField(name)->Index() < &s - sources_.data(); ++n)
    name = base + QStringLiteral("_%1").arg(n);
  return name;
}

bool ResultLoader::holdsFieldsOf(const DataSet& into) const {
  if (into.fieldCount() != int(sources_.size())) return false;
  for (size_t i = 0; i < sources_.size(); ++i) {
    const Source& s = sources_[i];
    const Field& field = into.fieldAt(int(i));
    if (field.Kind() != FieldKind::Data || field.DataType() != naturalType(s) || field.Size() != naturalSize(s) ||
        field.Origin() != s.origin || field.FieldName() != fieldNameFor(s, into))
      return false;
  }
  return true;
}

void ResultLoader::prepare(DataSet& into, bool keepDefinedFields, std::unique_ptr<DeferredTextSource> textBlobs) {
  into.Close();
  cells_.clear();
  deferTextBlobs_ = textBlobs != nullptr;
  if (keepDefinedFields) {
    for (int f = 0; f < into.fieldCount(); ++f) {
      Field& field = into.fieldAt(f);
      if (field.Kind() != FieldKind::Data) continue;
      const Source* found = nullptr;
      for (const Source& s : sources_)
        if (s.name.compare(field.FieldName(), Qt::CaseInsensitive) == 0) {
          found = &s;
          break;
        }
      if (!found) throw Error(prefixed(into, QStringLiteral("Field '%1' not found").arg(field.FieldName())));
      if (field.Origin().isEmpty()) field.setOrigin(found->origin);
      cells_.push_back(cellFor(*found, field));
    }
  } else if (holdsFieldsOf(into)) {
    // The same statement again: its fields stay, and their memory takes the new rows.
    for (int f = 0; f < into.fieldCount(); ++f) cells_.push_back(cellFor(sources_[size_t(f)], into.fieldAt(f)));
  } else {
    into.clearFields();
    for (const Source& s : sources_) {
      Field& field = into.addField(fieldNameFor(s, into), naturalType(s), naturalSize(s));
      field.setOrigin(s.origin);
      cells_.push_back(cellFor(s, field));
    }
  }
  into.beginLoad();
  std::vector<int> deferredPlaces;
  for (const Cell& c : cells_)
    if (c.op == Op::BlobToDeferred) deferredPlaces.push_back(c.place);
  if (!deferredPlaces.empty()) {
    textBlobs->deferring(int(sources_.size()), deferredPlaces);
    into.setDeferredSource(std::move(textBlobs));
  }
}

[[gnu::always_inline]] inline void ResultLoader::appendInteger(const Cell& c, int64_t value) {
  switch (c.integers) {
    case IntegerStore::Int32: c.column->appendInt32(int32_t(value)); return;
    case IntegerStore::Boolean: c.column->appendInt32(value != 0); return;
    case IntegerStore::Int64: c.column->appendInt64(value); return;
    case IntegerStore::Double: c.column->appendDouble(double(value)); return;
  }
}

void ResultLoader::appendRow(const unsigned char* message) {
  for (const Cell& c : cells_) {
    Field& field = *c.field;
    if (load<ISC_SHORT>(message + c.nullOffset)) {
      c.column->appendNull();
      continue;
    }
    const unsigned char* at = message + c.offset;
    switch (c.op) {
      case Op::ShortToInteger: appendInteger(c, load<ISC_SHORT>(at)); break;
      case Op::LongToInteger: appendInteger(c, load<ISC_LONG>(at)); break;
      case Op::Int64ToInteger: appendInteger(c, load<ISC_INT64>(at)); break;
      case Op::BooleanToInteger: appendInteger(c, load<FB_BOOLEAN>(at) ? 1 : 0); break;
      case Op::ShortToFloat: c.column->appendDouble(load<ISC_SHORT>(at) / c.divisor); break;
      case Op::LongToFloat: c.column->appendDouble(load<ISC_LONG>(at) / c.divisor); break;
      case Op::Int64ToFloat: c.column->appendDouble(double(load<ISC_INT64>(at)) / c.divisor); break;
      case Op::FloatToFloat: c.column->appendDouble(load<float>(at)); break;
      case Op::DoubleToFloat: c.column->appendDouble(load<double>(at)); break;
      case Op::DateToDate: c.column->appendInt32(load<ISC_DATE>(at) + int32_t(kIscDateEpochJulianDay)); break;
      case Op::DateToDateTime: field.appendDateTime(load<ISC_DATE>(at) + kIscDateEpochJulianDay, 0); break;
      case Op::TimeToTime: field.appendTime(int32_t(load<ISC_TIME>(at) / kIscTimeUnitsPerMsec)); break;
      case Op::TimestampToDateTime: {
        auto ts = load<ISC_TIMESTAMP>(at);
        field.appendDateTime(ts.timestamp_date + kIscDateEpochJulianDay,
                             int32_t(ts.timestamp_time / kIscTimeUnitsPerMsec));
        break;
      }
      case Op::TimestampToDate: field.appendDate(load<ISC_TIMESTAMP>(at).timestamp_date + kIscDateEpochJulianDay); break;
      case Op::TimestampToTime:
        field.appendTime(int32_t(load<ISC_TIMESTAMP>(at).timestamp_time / kIscTimeUnitsPerMsec));
        break;
      case Op::VaryingToText: {
        const char* text = reinterpret_cast<const char*>(at) + sizeof(ISC_USHORT);
        if (c.plainText) c.column->appendBytes(text, load<ISC_USHORT>(at));
        else field.appendText(text, load<ISC_USHORT>(at));
        break;
      }
      case Op::CharToText: {
        // CHAR values come padded with blanks to the column's width.
        const char* text = reinterpret_cast<const char*>(at);
        size_t length = c.length;
        while (length > 0 && text[length - 1] == ' ') --length;
        if (c.plainText) c.column->appendBytes(text, length);
        else field.appendText(text, length);
        break;
      }
      case Op::BlobToText:
        readBlob(status_, attachment_, transaction_, load<ISC_QUAD>(at), blob_);
        field.appendText(blob_.data(), blob_.size());
        break;
      case Op::BlobToDeferred: {
        const uint64_t id = load<uint64_t>(at);
        if (id) {
          field.appendDeferred(id);
          break;
        }
        readBlob(status_, attachment_, transaction_, load<ISC_QUAD>(at), blob_);  // no id to keep
        field.appendText(blob_.data(), blob_.size());
        break;
      }
      case Op::AlwaysNull: c.column->appendNull(); break;
    }
  }
}

}  // namespace mercalis::fb

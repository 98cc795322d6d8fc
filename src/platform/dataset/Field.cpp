/*
 * A field's declared type is translated here to and from the form its Column stores. Functions
 * ending in At read a given row, and the As getters apply such conversions to the owner's current
 * row; both take a row outside the column as null. The setters meet in setValue, which checks,
 * converts, stores and marks the record modified. The append functions serve loading: they bypass
 * that path and put values straight into the column, raising when the field's type does not fit.
 */
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

#include "platform/dataset/DataSetImpl.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/ValueText.h"
#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

using valuetext::julianDayOf;
using valuetext::msecsOf;

// For a type that has no conversion to the one asked for, whatever the value. invalidValue covers
// the other case, where the conversion exists but this value does not fit it.
Error accessError(const Field& f, const char* asType) {
  return Error(QStringLiteral("Cannot access field '%1' as type %2").arg(f.FieldName(), QLatin1String(asType)));
}

Error appendError(const Field& f, const char* what) {
  return Error(QStringLiteral("Field '%1' of type %2 cannot take %3")
                   .arg(f.FieldName(), fieldvalue::typeName(f.DataType()), QLatin1String(what)));
}

// The wording follows the field's own type, not the type asked for, so a text field gets the plain
// "value". integerAt and floatAt therefore build their own messages, which name the number they
// wanted.
Error invalidValue(const Field& f, const QString& text) {
  const char* kind = "value";
  switch (f.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: kind = "integer value"; break;
    case FieldType::Float:
    case FieldType::Currency: kind = "floating point value"; break;
    case FieldType::Boolean: kind = "boolean value"; break;
    case FieldType::Date: kind = "date"; break;
    case FieldType::Time: kind = "time"; break;
    case FieldType::DateTime: kind = "date and time"; break;
    default: break;
  }
  return Error(QStringLiteral("'%1' is not a valid %2 for field '%3'").arg(text, QLatin1String(kind), f.FieldName()));
}

bool isIntegerType(FieldType t) { return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt; }

// Outside the rows (no current record, a stale row number) every value is null.
bool outside(const Column& c, int row) { return row < 0 || row >= c.size(); }

}  // namespace

Field::Field(DataSet& owner, int index, QString name, FieldType type, int size, FieldKind kind)
    : owner_(owner), index_(index), name_(std::move(name)), type_(type), size_(size), kind_(kind),
      column_(std::make_unique<Column>(type)) {}

Field::~Field() = default;

// Blob is left out, although it also holds bytes and stringAt can decode them.
bool Field::isText() const {
  return type_ == FieldType::String || type_ == FieldType::WideString || type_ == FieldType::Memo;
}

// --- Values at a physical row ---------------------------------------------------------------

bool Field::isNullAt(int row) const { return outside(*column_, row) || column_->isNull(row); }

// The cases show how each type is stored: a Date is a Julian day and a Time the milliseconds since
// midnight, both in 32 bits, while a DateTime packs the two into one 64-bit number.
QString Field::stringAt(int row) const {
  if (isNullAt(row)) return {};
  const Column& c = *column_;
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer: return QString::number(c.int32At(row));
    case FieldType::LargeInt: return QString::number(c.int64At(row));
    case FieldType::Float:
    case FieldType::Currency: return valuetext::formatFloat(c.doubleAt(row));
    case FieldType::Boolean: return c.int32At(row) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: return valuetext::formatDate(c.int32At(row));
    case FieldType::Time: return valuetext::formatTime(c.int32At(row));
    case FieldType::DateTime: return valuetext::formatDateTime(c.int64At(row));
    case FieldType::WideString: {
      // WideString bytes are UTF-8 and the other byte types are read as Windows-1252. setValue and
      // appendText write by the same split, so a change to one needs the others.
      std::string_view bytes = c.bytesAt(row);
      return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return win1252::toQString(c.bytesAt(row));
    case FieldType::Unknown: break;
  }
  return {};
}

// Null reads as 0, so a caller that must tell the two apart has to ask isNullAt. Dates and blobs
// raise.
int64_t Field::integerAt(int row) const {
  if (isNullAt(row)) return 0;
  const Column& c = *column_;
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Boolean: return c.int32At(row);
    case FieldType::LargeInt: return c.int64At(row);
    case FieldType::Float:
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    case FieldType::Currency: return std::llround(c.doubleAt(row));
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo: {
      QString text = stringAt(row);
      // The condition tests whether parsing worked, not the number, so a parsed zero is returned
      // as well.
      if (auto n = valuetext::parseInteger(text)) return *n;
      throw Error(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, name_));
    }
    default: throw accessError(*this, "Integer");
  }
}

// Unlike integerAt, this refuses a Boolean field. Null reads as 0 here too.
double Field::floatAt(int row) const {
  if (isNullAt(row)) return 0;
  const Column& c = *column_;
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer: return c.int32At(row);
    // A double holds whole numbers exactly up to 2^53. Beyond that the last digits can change:
    // 9007199254740993 becomes 9007199254740992.
    case FieldType::LargeInt: return double(c.int64At(row));
    case FieldType::Float:
    case FieldType::Currency: return c.doubleAt(row);
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo: {
      QString text = stringAt(row);
      if (auto d = valuetext::parseFloat(text)) return *d;
      throw Error(QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, name_));
    }
    default: throw accessError(*this, "Float");
  }
}

// Null gives an invalid QVariant, and text types fall through to stringAt.
QVariant Field::valueAt(int row) const {
  if (isNullAt(row)) return {};
  const Column& c = *column_;
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer: return c.int32At(row);
    // int64_t is plain long on some platforms, for which QVariant has no constructor of its own;
    // qlonglong picks one without ambiguity.
    case FieldType::LargeInt: return qlonglong(c.int64At(row));
    case FieldType::Float:
    case FieldType::Currency: return c.doubleAt(row);
    case FieldType::Boolean: return c.int32At(row) != 0;
    case FieldType::Date: return QDate::fromJulianDay(c.int32At(row));
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(c.int32At(row));
    case FieldType::DateTime: {
      // One stored number holds both parts, which are split here and joined again as local time,
      // the QDateTime default.
      int64_t dt = c.int64At(row);
      return QDateTime(QDate::fromJulianDay(julianDayOf(dt)), QTime::fromMSecsSinceStartOfDay(msecsOf(dt)));
    }
    case FieldType::Blob: {
      std::string_view bytes = c.bytesAt(row);
      return QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    default: return stringAt(row);
  }
}

// Null is settled before the format is looked at, so "00000" shows nothing for a null rather than
// five zeros. A format set on a text, date or boolean field has no effect here.
QString Field::displayTextAt(int row) const {
  if (isNullAt(row)) return {};
  if (!displayFormat_.isEmpty()) {
    if (type_ == FieldType::Float || type_ == FieldType::Currency)
      return displayformat::formatFloat(column_->doubleAt(row), displayFormat_);
    if (isIntegerType(type_)) return displayformat::formatInteger(integerAt(row), displayFormat_);
  }
  return stringAt(row);
}

// --- Values at the current record -----------------------------------------------------------

bool Field::IsNull() const { return isNullAt(owner_.currentRow()); }
// These getters ask the owner for its row at each call, so the same Field gives another value once
// the current record moves.
QString Field::AsString() const { return stringAt(owner_.currentRow()); }
int64_t Field::AsLargeInt() const { return integerAt(owner_.currentRow()); }
double Field::AsFloat() const { return floatAt(owner_.currentRow()); }
QVariant Field::Value() const { return valueAt(owner_.currentRow()); }
QString Field::DisplayText() const { return displayTextAt(owner_.currentRow()); }

int32_t Field::AsInteger() const {
  int64_t n = AsLargeInt();
  // The value is read in 64 bits and checked before narrowing, so 2147483648 raises instead of
  // turning into a negative number.
  if (n < INT32_MIN || n > INT32_MAX)
    throw Error(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(n).arg(name_));
  return int32_t(n);
}

// Null reads as false and any nonzero integer, -1 included, as true. Float and date fields raise.
bool Field::AsBoolean() const {
  int row = owner_.currentRow();
  if (isNullAt(row)) return false;
  switch (type_) {
    case FieldType::Boolean:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: return integerAt(row) != 0;
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo: {
      QString text = stringAt(row);
      if (auto b = valuetext::parseBoolean(text)) return *b;
      throw invalidValue(*this, text);
    }
    default: throw accessError(*this, "Boolean");
  }
}

QDate Field::AsDate() const {
  int row = owner_.currentRow();
  if (isNullAt(row)) return {};
  switch (type_) {
    case FieldType::Date: return QDate::fromJulianDay(column_->int32At(row));
    case FieldType::DateTime: return QDate::fromJulianDay(julianDayOf(column_->int64At(row)));
    // Text is parsed as a full date and time and its time part dropped. Types that AsDateTime
    // refuses raise from there, so the error names DateTime rather than Date.
    default: return AsDateTime().date();
  }
}

// A Date field is refused here, although AsDateTime accepts it as midnight.
QTime Field::AsTime() const {
  int row = owner_.currentRow();
  if (isNullAt(row)) return {};
  switch (type_) {
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(column_->int32At(row));
    case FieldType::DateTime: return QTime::fromMSecsSinceStartOfDay(msecsOf(column_->int64At(row)));
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo: {
      auto msecs = valuetext::parseTime(stringAt(row));
      if (!msecs) throw invalidValue(*this, stringAt(row));
      return QTime::fromMSecsSinceStartOfDay(*msecs);
    }
    default: throw accessError(*this, "Time");
  }
}

// Each accepted type is first brought to the packed 64-bit form and split once at the end. The
// other paths throw, so dt holds a value when it is read.
QDateTime Field::AsDateTime() const {
  int row = owner_.currentRow();
  if (isNullAt(row)) return {};
  std::optional<int64_t> dt;
  switch (type_) {
    case FieldType::Date: dt = valuetext::encodeDateTime(column_->int32At(row), 0); break;
    case FieldType::DateTime: dt = column_->int64At(row); break;
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
      dt = valuetext::parseDateTime(stringAt(row));
      if (!dt) throw invalidValue(*this, stringAt(row));
      break;
    default: throw accessError(*this, "DateTime");
  }
  return QDateTime(QDate::fromJulianDay(julianDayOf(*dt)), QTime::fromMSecsSinceStartOfDay(msecsOf(*dt)));
}

// --- Writing the current record -------------------------------------------------------------

void Field::setValue(const QVariant& value) {
  DataSet::Impl& d = *owner_.d_;
  // This comes before anything is stored. A value that cannot be converted also throws before its
  // store call and before modified is set, so the old value stays.
  d.checkFieldWritable(*this);
  int row = owner_.currentRow();
  Column& c = *column_;
  if (fieldvalue::isNull(value)) {
    c.setNull(row);
  } else {
    // The choice goes by storage because several types share one. Int32 serves integers, booleans,
    // dates and times alike, which is why storedInteger also needs the field's type.
    switch (c.storage()) {
      case Storage::Int32:
      case Storage::Int64: {
        auto n = fieldvalue::storedInteger(type_, value);
        if (!n) throw invalidValue(*this, fieldvalue::textOf(value));
        // The cast checks no range, so a number meant for 32 bits must already fit when
        // storedInteger returns it.
        if (c.storage() == Storage::Int32) c.setInt32(row, int32_t(*n));
        else c.setInt64(row, *n);
        break;
      }
      case Storage::Double: {
        auto n = fieldvalue::storedFloat(value);
        if (!n) throw invalidValue(*this, fieldvalue::textOf(value));
        c.setDouble(row, *n);
        break;
      }
      case Storage::Bytes: {
        QByteArray bytes;
        // Only a QByteArray given to a Blob is stored byte for byte. Other values become text
        // first, so a string put into a Blob is encoded as Windows-1252.
        if (type_ == FieldType::Blob && value.typeId() == QMetaType::QByteArray) bytes = value.toByteArray();
        else if (type_ == FieldType::WideString) bytes = fieldvalue::textOf(value).toUtf8();
        else bytes = win1252::fromQString(fieldvalue::textOf(value));
        c.setBytes(row, bytes.constData(), size_t(bytes.size()));
        break;
      }
    }
  }
  // Set for a null and for an unchanged value too, since nothing compares old and new.
  d.modified = true;
}

void Field::setAsString(const QString& value) {
  // An empty text clears a number or a date; text fields keep it as an empty value.
  if (value.isEmpty() && column_->storage() != Storage::Bytes) Clear();
  else setValue(value);
}

void Field::setAsInteger(int64_t value) { setValue(QVariant(qlonglong(value))); }

void Field::setAsFloat(double value) {
  // Integer fields get the nearest whole number, by the same rounding integerAt uses: 7.5 is
  // stored as 8.
  if (isIntegerType(type_)) setValue(QVariant(qlonglong(std::llround(value))));
  else setValue(value);
}

void Field::setAsBoolean(bool value) { setValue(value); }
void Field::setAsDate(const QDate& value) { setValue(value); }
void Field::setAsTime(const QTime& value) { setValue(value); }
void Field::setAsDateTime(const QDateTime& value) { setValue(value); }
// Clearing is a write like the others, with the same check and the same mark on the record.
void Field::Clear() { setValue(QVariant()); }

// --- Bulk loading ---------------------------------------------------------------------------

void Field::appendNull() { column_->appendNull(); }

// Each column has its own length and a row is a position in it, so a loader must append one value
// or null to every field for each row. Numbers for SmallInt and Integer fields must fit 32 bits.
void Field::appendInteger(int64_t value) {
  switch (type_) {
    case FieldType::SmallInt:
    case FieldType::Integer: column_->appendInt32(int32_t(value)); return;
    // Anything but zero is stored as 1, so 5 reads back as 1 through integerAt.
    case FieldType::Boolean: column_->appendInt32(value != 0); return;
    case FieldType::LargeInt: column_->appendInt64(value); return;
    case FieldType::Float:
    case FieldType::Currency: column_->appendDouble(double(value)); return;
    default: throw appendError(*this, "an integer");
  }
}

// Integer fields are refused rather than rounded, while appendInteger does accept float fields.
void Field::appendFloat(double value) {
  if (type_ != FieldType::Float && type_ != FieldType::Currency) throw appendError(*this, "a floating point value");
  column_->appendDouble(value);
}

void Field::appendDate(int64_t julianDay) {
  // A DateTime field takes the bare day as midnight.
  if (type_ == FieldType::Date) column_->appendInt32(int32_t(julianDay));
  else if (type_ == FieldType::DateTime) column_->appendInt64(valuetext::encodeDateTime(julianDay, 0));
  else throw appendError(*this, "a date");
}

void Field::appendTime(int32_t msecsOfDay) {
  if (type_ != FieldType::Time) throw appendError(*this, "a time");
  column_->appendInt32(msecsOfDay);
}

void Field::appendDateTime(int64_t julianDay, int32_t msecsOfDay) {
  // A Date field raises here, so a time is not dropped unnoticed.
  if (type_ != FieldType::DateTime) throw appendError(*this, "a date and time");
  column_->appendInt64(valuetext::encodeDateTime(julianDay, msecsOfDay));
}

// The text arrives in the encoding the non-wide types store, so it goes in unconverted, with its
// length given and no terminator needed. WideString is converted: the single byte E9 becomes C3
// A9.
void Field::appendText(const char* win1252, size_t length) {
  if (type_ == FieldType::WideString) {
    // The parameter has the namespace's name, but before '::' C++ looks only for namespaces and
    // types, so the function is still found.
    QByteArray utf8 = win1252::toQString(win1252, length).toUtf8();
    column_->appendBytes(utf8.constData(), size_t(utf8.size()));
  } else if (column_->storage() == Storage::Bytes) {
    column_->appendBytes(win1252, length);
  } else {
    throw appendError(*this, "text");
  }
}

void Field::appendText(const QString& value) {
  // Blob passes this check as well and gets Windows-1252 bytes.
  if (column_->storage() != Storage::Bytes) throw appendError(*this, "text");
  QByteArray bytes = type_ == FieldType::WideString ? value.toUtf8() : win1252::fromQString(value);
  column_->appendBytes(bytes.constData(), size_t(bytes.size()));
}

// The column holds just the id until DeferredReading fills in the source's bytes as they come. No
// conversion happens then, so they must already be in the encoding stringAt expects, and
// WideString is refused.
void Field::appendDeferred(uint64_t id) {
  if (type_ != FieldType::Memo && type_ != FieldType::Blob) throw appendError(*this, "a deferred value");
  column_->appendDeferred(id);
}

// Asks only whether the value is still pending and does not fetch it. The bounds test comes first
// because the row may be negative.
bool Field::isUnreadAt(int row) const { return !outside(*column_, row) && column_->isPending(row); }

}  // namespace mercalis

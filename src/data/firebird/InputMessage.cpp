/*
 * Turns a list of QVariant values into the binary message that Firebird takes as a statement's
 * parameters. bind drives it: it checks the count, converts every value to a Value of one Kind,
 * has layOut build new metadata and a new buffer unless layoutFits accepts the present ones, and
 * then copies the values into their slots. The metadata and the buffer exist only after a first
 * bind and can be replaced by a later one, so callers must fetch both again after each bind.
 */
#include "data/firebird/InputMessage.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>

#include "data/firebird/BlobIo.h"
#include "platform/text/TypedText.h"
#include "platform/text/Win1252.h"

namespace mercalis::fb {

using namespace Firebird;

namespace {

constexpr unsigned kMaxVaryingBytes = 32765;

ISC_DATE toIscDate(const QDate& date) {
  // QDate can hold years outside this range, so the check comes before the Julian day is shifted
  // to Firebird's own day count.
  if (date.year() < 1 || date.year() > 9999)
    throw Error(QStringLiteral("A data %1 está fora do intervalo que o banco de dados aceita "
                               "(01/01/0001 a 31/12/9999).")
                    .arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
  return ISC_DATE(date.toJulianDay() - kIscDateEpochJulianDay);
}

ISC_TIME toIscTime(const QTime& time) { return ISC_TIME(time.msecsSinceStartOfDay()) * kIscTimeUnitsPerMsec; }

// Room for a text of that many bytes. A text parameter of its own length (a column's) gets that
// length, so every text that fits shares one layout, and a longer text exactly its own: the
// engine reports the room as the actual length when it refuses the text. Others are rounded up
// so that similar texts share one layout.
unsigned capacityFor(qsizetype bytes, unsigned ownLength) {
  // With an own length of 40, a text of 12 bytes gets room for 40 and a text of 55 bytes gets
  // exactly 55.
  if (ownLength > 0) return std::max(unsigned(bytes), ownLength);
  unsigned capacity = 64;
  while (capacity < bytes) capacity *= 2;
  // 100 bytes get 128. 20000 bytes would double up to 32768, which is over the limit, so the room
  // is cut to 32765; convert has already refused anything longer.
  return std::min(capacity, kMaxVaryingBytes);
}

}  // namespace

// Takes its own reference, so the caller may release the one it passed in.
InputMessage::InputMessage(IMessageMetadata* described) : described_(described) { described_->addRef(); }

InputMessage::~InputMessage() {
  if (metadata_) metadata_->release();
  described_->release();
}

InputMessage::Value InputMessage::convert(const QVariant& value, bool toBlob) {
  Value v;
  // The default Value has Kind::Null, so returning it untouched binds a null.
  if (!value.isValid() || value.isNull()) return v;
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      v.kind = Kind::Short;
      v.integer = value.toBool() ? 1 : 0;
      break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      v.kind = Kind::Long;
      v.integer = value.toInt();
      break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      // Unsigned 32-bit values go here as well: 3000000000 would not fit the 32-bit signed slot
      // used for Int.
      v.kind = Kind::Int64;
      v.integer = value.toLongLong();
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      v.kind = Kind::Double;
      v.real = value.toDouble();
      break;
    case QMetaType::QString: {
      // No statement stores a control character; a field of several lines may hold line breaks and tabs.
      const QString text = value.toString();
      if (const QString problem = typedTextProblem(text, true); !problem.isEmpty()) throw Error(problem);
      v.kind = toBlob ? Kind::TextBlob : Kind::Text;
      // From here on the size is counted in Windows-1252 bytes, one per character, and both the
      // limit below and the slot's capacity are measured in them.
      v.bytes = win1252::fromQString(text);
      break;
    }
    case QMetaType::QByteArray:
      v.kind = toBlob ? Kind::ByteBlob : Kind::Bytes;
      v.bytes = value.toByteArray();
      break;
    case QMetaType::QDate:
      // An invalid date leaves before the kind is set and so is bound as null; the time and
      // timestamp cases do the same.
      if (!value.toDate().isValid()) return v;
      v.kind = Kind::Date;
      v.date = toIscDate(value.toDate());
      break;
    case QMetaType::QTime:
      if (!value.toTime().isValid()) return v;
      v.kind = Kind::Time;
      v.time = toIscTime(value.toTime());
      break;
    case QMetaType::QDateTime: {
      QDateTime at = value.toDateTime();
      if (!at.isValid()) return v;
      v.kind = Kind::Timestamp;
      v.date = toIscDate(at.date());
      v.time = toIscTime(at.time());
      break;
    }
    default:
      throw Error(QStringLiteral("Tipo de parâmetro não suportado: %1").arg(QString::fromLatin1(value.typeName())));
  }
  // BLOB kinds are exempt from the limit because only their id travels in the message.
  if ((v.kind == Kind::Text || v.kind == Kind::Bytes) && v.bytes.size() > kMaxVaryingBytes)
    throw Error(QStringLiteral("Texto longo demais para o parâmetro (%1 bytes; o máximo é %2).")
                    .arg(v.bytes.size())
                    .arg(kMaxVaryingBytes));
  return v;
}

bool InputMessage::layoutFits(const std::vector<Value>& values) const {
  if (!metadata_ || slots_.size() != values.size()) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& v = values[i];
    // The reverse does not hold: a slot laid out for a null has Kind::Null, so a number arriving
    // there later fails the next test and forces a new layout.
    if (v.kind == Kind::Null) continue;  // a null flag fits every layout
    if (slots_[i].kind != v.kind) return false;
    const Slot& slot = slots_[i];
    const unsigned bytes = unsigned(v.bytes.size());
    // A capacity above a non-zero own length means the slot was made for a text too long for its
    // parameter. Only a text of exactly that size may use it again: with an own length of 40 and a
    // slot of 55, a text of 50 bytes would otherwise be reported by the engine as 55 long.
    if ((v.kind == Kind::Text || v.kind == Kind::Bytes) &&
        (bytes > slot.capacity || (slot.capacity > slot.ownLength && slot.ownLength > 0 && bytes != slot.capacity)))
      return false;
  }
  return true;
}

void InputMessage::layOut(Status& status, const std::vector<Value>& values) {
  // The builder starts from the statement's own description and not from the last metadata_, so no
  // type set for earlier values lingers.
  IMetadataBuilder* builder = described_->getBuilder(&status);
  // Gives the builder back on every way out, including an exception from one of the calls below.
  struct Release {
    IMetadataBuilder* b;
    ~Release() { b->release(); }
  } release{builder};

  slots_.assign(values.size(), Slot{});
  for (unsigned i = 0; i < values.size(); ++i) {
    Slot& slot = slots_[i];
    slot.kind = values[i].kind;
    slot.capacity = slot.ownLength = 0;
    // Replaces the parameter's whole type. Scale must be reset with it: on a NUMERIC parameter of
    // scale -2, a plain integer 5 would otherwise be read as 0.05.
    auto plain = [&](unsigned type, unsigned length) {
      builder->setType(&status, i, type);
      builder->setSubType(&status, i, 0);
      builder->setLength(&status, i, length);
      builder->setScale(&status, i, 0);
    };
    switch (slot.kind) {
      case Kind::Null:
      case Kind::TextBlob:
      case Kind::ByteBlob:
        break;  // the parameter's own type: a null flag, or a BLOB id of its own sub-type
      case Kind::Short: plain(SQL_SHORT, sizeof(ISC_SHORT)); break;
      case Kind::Long: plain(SQL_LONG, sizeof(ISC_LONG)); break;
      case Kind::Int64: plain(SQL_INT64, sizeof(ISC_INT64)); break;
      case Kind::Double: plain(SQL_DOUBLE, sizeof(double)); break;
      case Kind::Date: plain(SQL_TYPE_DATE, sizeof(ISC_DATE)); break;
      case Kind::Time: plain(SQL_TYPE_TIME, sizeof(ISC_TIME)); break;
      case Kind::Timestamp: plain(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP)); break;
      case Kind::Text:
      case Kind::Bytes: {
        const unsigned type = described_->getType(&status, i);
        // Zero for a parameter that is not text, such as a number receiving its value as a string;
        // capacityFor then rounds the room up.
        slot.ownLength = type == SQL_VARYING || type == SQL_TEXT ? described_->getLength(&status, i) : 0;
        slot.capacity = capacityFor(values[i].bytes.size(), slot.ownLength);
        plain(SQL_VARYING, slot.capacity);
        builder->setCharSet(&status, i, slot.kind == Kind::Text ? kCharsetWin1252 : kCharsetOctets);
        break;
      }
    }
  }
  if (metadata_) metadata_->release();
  // Cleared before the call that may throw, so the released pointer is not released again by the
  // destructor and layoutFits finds no layout to reuse.
  metadata_ = nullptr;
  metadata_ = builder->getMetadata(&status);
  // Offsets depend on the types and lengths of all the slots, so they can be read only from the
  // finished metadata.
  for (unsigned i = 0; i < slots_.size(); ++i) {
    slots_[i].offset = metadata_->getOffset(&status, i);
    slots_[i].nullOffset = metadata_->getNullOffset(&status, i);
  }
  buffer_.assign(metadata_->getMessageLength(&status), 0);
}

void InputMessage::bind(Status& status, const QVariantList& values, IAttachment* attachment,
                        ITransaction* transaction) {
  unsigned expected = described_->getCount(&status);
  if (unsigned(values.size()) != expected)
    throw Error(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(expected).arg(values.size()));

  std::vector<Value> converted;
  converted.reserve(values.size());
  for (unsigned i = 0; i < expected; ++i)
    converted.push_back(convert(values[int(i)], described_->getType(&status, i) == SQL_BLOB));

  if (!layoutFits(converted)) layOut(status, converted);

  unsigned char* message = buffer_.data();
  for (size_t i = 0; i < converted.size(); ++i) {
    const Value& v = converted[i];
    const Slot& slot = slots_[i];
    unsigned char* at = message + slot.offset;
    // Firebird marks a null with -1 in the flag. The slot's data bytes are then left as they were,
    // since the flag alone decides.
    ISC_SHORT nullFlag = v.kind == Kind::Null ? -1 : 0;
    std::memcpy(message + slot.nullOffset, &nullFlag, sizeof nullFlag);
    switch (v.kind) {
      case Kind::Null: break;
      case Kind::Short: {
        ISC_SHORT s = ISC_SHORT(v.integer);
        std::memcpy(at, &s, sizeof s);
        break;
      }
      case Kind::Long: {
        ISC_LONG l = ISC_LONG(v.integer);
        std::memcpy(at, &l, sizeof l);
        break;
      }
      case Kind::Int64: std::memcpy(at, &v.integer, sizeof(ISC_INT64)); break;
      case Kind::Double: std::memcpy(at, &v.real, sizeof(double)); break;
      case Kind::Date: std::memcpy(at, &v.date, sizeof v.date); break;
      case Kind::Time: std::memcpy(at, &v.time, sizeof v.time); break;
      case Kind::Timestamp: {
        ISC_TIMESTAMP ts{v.date, v.time};
        std::memcpy(at, &ts, sizeof ts);
        break;
      }
      case Kind::Text:
      case Kind::Bytes: {
        // The count fits 16 bits because convert refuses more than kMaxVaryingBytes.
        ISC_USHORT length = ISC_USHORT(v.bytes.size());
        std::memcpy(at, &length, sizeof length);
        std::memcpy(at + sizeof length, v.bytes.constData(), length);
        break;
      }
      case Kind::TextBlob:
      case Kind::ByteBlob: {
        // The content goes to the engine now, as a new BLOB for each bind, and the message carries
        // only its id.
        ISC_QUAD id = writeBlob(status, attachment, transaction, v.bytes);
        std::memcpy(at, &id, sizeof id);
        break;
      }
    }
  }
}

}  // namespace mercalis::fb

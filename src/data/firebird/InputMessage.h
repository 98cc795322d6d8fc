#pragma once
#include <QByteArray>
#include <QVariantList>
#include <vector>

#include "data/firebird/FbCore.h"

namespace mercalis::fb {

// The input message of a prepared statement, laid out from the types of the values bound to
// it (the engine converts them to the parameters' own types). The layout is kept while the
// next values have the same types or are null, so a statement executed many times builds it
// once or a few times.
class InputMessage {
 public:
  explicit InputMessage(Firebird::IMessageMetadata* described);
  ~InputMessage();
  InputMessage(const InputMessage&) = delete;
  InputMessage& operator=(const InputMessage&) = delete;

  // Every value is converted before anything is written: a text that Windows-1252 cannot hold
  // raises before the engine sees any part of the statement. Text bound to a BLOB parameter
  // is written as a BLOB in the transaction.
  void bind(Status& status, const QVariantList& values, Firebird::IAttachment* attachment,
            Firebird::ITransaction* transaction);

  Firebird::IMessageMetadata* metadata() const { return metadata_; }
  unsigned char* buffer() { return buffer_.data(); }

 private:
  enum class Kind : unsigned char { Null, Short, Long, Int64, Double, Text, Bytes, TextBlob, ByteBlob, Date, Time, Timestamp };
  struct Value {
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0;
    QByteArray bytes;
    ISC_DATE date = 0;
    ISC_TIME time = 0;
  };
  struct Slot {
    Kind kind;
    unsigned capacity;   // text bytes the layout holds
    unsigned ownLength;  // bytes of the parameter's own text type, 0 when it is no text
    unsigned offset;
    unsigned nullOffset;
  };

  static Value convert(const QVariant& value, bool toBlob);
  bool layoutFits(const std::vector<Value>& values) const;
  void layOut(Status& status, const std::vector<Value>& values);

  Firebird::IMessageMetadata* described_;
  Firebird::IMessageMetadata* metadata_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<unsigned char> buffer_;
};

}  // namespace mercalis::fb

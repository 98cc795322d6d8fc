#pragma once
#include <memory>
#include <vector>

#include "data/firebird/BlobIo.h"
#include "data/firebird/FbCore.h"
#include "platform/dataset/Column.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DeferredText.h"

namespace mercalis::fb {

// Decodes the rows of one output message straight from the message buffer into the columns
// of a dataset: one typed append per cell, no QVariant and no QString in between.
class ResultLoader {
 public:
  ResultLoader(Status& status, Firebird::IMessageMetadata* metadata, Firebird::IAttachment* attachment,
               Firebird::ITransaction* transaction);

  // Closes the dataset and prepares it for loading: defines its fields from the result, or,
  // with keepDefinedFields, fills the data fields it already has by name (the result must
  // hold each of them with a compatible type; other result columns are left out).
  // With textBlobs, the values of text BLOB columns loaded as memo are kept as ids that it
  // reads when the dataset needs them.
  void prepare(DataSet& into, bool keepDefinedFields, std::unique_ptr<DeferredTextSource> textBlobs = {});

  void appendRow(const unsigned char* message);

 private:
  enum class Op : unsigned char {
    ShortToInteger, LongToInteger, Int64ToInteger, BooleanToInteger,
    ShortToFloat, LongToFloat, Int64ToFloat, FloatToFloat, DoubleToFloat,
    DateToDate, DateToDateTime, TimeToTime, TimestampToDateTime, TimestampToDate, TimestampToTime,
    VaryingToText, CharToText, BlobToText, BlobToDeferred, AlwaysNull
  };
  struct Source {
    QString name;
    QString origin;
    unsigned type, offset, nullOffset, length, charSet;
    int subType, scale;
  };
  // How an integer is stored in the cell's column.
  enum class IntegerStore : unsigned char { Int32, Boolean, Int64, Double };
  struct Cell {
    Op op;
    unsigned offset, nullOffset, length;
    double divisor;  // 10^-scale of a scaled integer
    Field* field;
    int place;       // of its column in the result
    // The column itself, appended to directly on the paths that need no conversion by the
    // field: one inline append per cell instead of a call that checks the type again.
    Column* column;
    IntegerStore integers;
    bool plainText;  // text kept as the Windows-1252 bytes that come
  };
  void appendInteger(const Cell& c, int64_t value);

  static FieldType naturalType(const Source& source);
  static int naturalSize(const Source& source);
  Cell cellFor(const Source& source, Field& field) const;  // raises on a type mismatch
  // The name of the source's field: its own, numbered past the same name of an earlier column.
  QString fieldNameFor(const Source& source, const DataSet& into) const;
  bool holdsFieldsOf(const DataSet& into) const;  // the dataset's fields are those this result defines

  Status& status_;
  Firebird::IAttachment* attachment_;
  Firebird::ITransaction* transaction_;
  std::vector<Source> sources_;
  std::vector<Cell> cells_;
  bool deferTextBlobs_ = false;
  ByteBuffer blob_;
};

}  // namespace mercalis::fb

/*
 * Loads 20,000 wide rows into a DataSet, sorts the view and requires the memory it reports to stay
 * within twice the raw size of the values. The raw size is added up during the load, so the limit
 * follows the row layout.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

// A product-list row: 20 integers, 24 floats, a date, 22 short texts and an observation.
TEST(DataSetMemory, RowsStayWithinTwiceTheirValues) {
  const int textLengths[22] = {25, 15, 3, 20, 1, 10, 2, 2, 2, 8, 7, 2, 15, 5, 5, 5, 1, 1, 1, 2, 10, 13};
  const int memoLength = 40;
  const int rows = 20000;
  DataSet ds;
  for (int i = 0; i < 20; ++i) ds.addField(QStringLiteral("I%1").arg(i), FieldType::Integer);
  for (int i = 0; i < 24; ++i) ds.addField(QStringLiteral("F%1").arg(i), FieldType::Float);
  ds.addField(QStringLiteral("D"), FieldType::Date);
  for (int i = 0; i < 22; ++i) ds.addField(QStringLiteral("T%1").arg(i), FieldType::String, textLengths[i] + 5);
  ds.addField(QStringLiteral("OBS"), FieldType::Memo);

  size_t valueBytes = 0;
  QByteArray text(64, 'x');
  ds.beginLoad();
  for (int row = 0; row < rows; ++row) {
    // Counts through the fields in the order they were added, so these loops must follow the order
    // of the addField calls above.
    int f = 0;
    for (int i = 0; i < 20; ++i) ds.fieldAt(f++).appendInteger(row + i);
    for (int i = 0; i < 24; ++i) ds.fieldAt(f++).appendFloat(row * 0.5 + i);
    ds.fieldAt(f++).appendDate(2460000 + row % 1000);
    for (int i = 0; i < 22; ++i) ds.fieldAt(f++).appendText(text.constData(), size_t(textLengths[i]));
    ds.fieldAt(f++).appendText(text.constData(), memoLength);
    // Fixed part of a row: 80 + 192 + 4 + 40 = 316 bytes. The short texts add 155, so a row holds
    // 471 bytes and may cost 942.
    valueBytes += 20 * 4 + 24 * 8 + 4 + memoLength;
    for (int length : textLengths) valueBytes += size_t(length);
  }
  ds.endLoad();
  ds.setIndexFieldNames(QStringLiteral("T0"));  // a sorted view costs its permutation too

  size_t used = ds.memoryUsage();
  RecordProperty("bytes_per_row", std::to_string(used / rows));
  RecordProperty("value_bytes_per_row", std::to_string(valueBytes / rows));
  EXPECT_LE(used, 2 * valueBytes);
}

}  // namespace
}  // namespace mercalis::test

/*
 * Checks the conversion between field values and text in both directions. The first test stores a
 * value and reads it back as plain text and as display text; the second types text into a field
 * and compares the value stored. Each table case gets its own one-field DataSet and goes through
 * Append, set and Post before anything is read. The end of the second test covers refused input
 * and a read as the wrong type.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <climits>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

// The display format affects displayText only; asString stays the same with or without it. Texts
// are UTF-8.
struct TextCase {
  FieldType type;
  const char* format;
  QVariant value;
  const char* asString;
  const char* displayText;
};

TEST(DataSetValueText, AsStringAndDisplayTextFollowBrazilianConventions) {
  // 0.1 + 0.2 is not exactly 0.3 as a double, yet must read "0,3". With "0.00", -0.001 rounds to
  // zero and loses its minus sign. Zero padding counts digits only, so -42 becomes "-00042".
  // INT_MIN and LLONG_MIN have no positive counterpart in their own type, so formatting cannot
  // simply negate them.
  const TextCase cases[] = {
      {FieldType::Float, "", 12.5, "12,5", "12,5"},
      {FieldType::Float, "", 0.1 + 0.2, "0,3", "0,3"},
      {FieldType::Float, "", -1e20, "-1e+20", "-1e+20"},
      {FieldType::Float, "#,##0.00", 1234.5, "1234,5", "1.234,50"},
      {FieldType::Float, "#,##0.00", -1234567.891, "-1234567,891", "-1.234.567,89"},
      {FieldType::Float, "#,##0.00", 0.0, "0", "0,00"},
      {FieldType::Float, "0.00", -0.001, "-0,001", "0,00"},
      {FieldType::Float, "0.000", 2.5, "2,5", "2,500"},
      {FieldType::Float, "R$ #,##0.00", 1234.5, "1234,5", "R$ 1.234,50"},
      {FieldType::Currency, "#,##0.00", 10, "10", "10,00"},
      {FieldType::Integer, "00000", 42, "42", "00042"},
      {FieldType::Integer, "00000", -42, "-42", "-00042"},
      {FieldType::Integer, "#,##0", INT_MIN, "-2147483648", "-2.147.483.648"},
      {FieldType::LargeInt, "", qlonglong(LLONG_MIN), "-9223372036854775808", "-9223372036854775808"},
      {FieldType::Boolean, "", true, "True", "True"},
      {FieldType::Date, "", QDate(2024, 3, 7), "07/03/2024", "07/03/2024"},
      {FieldType::Time, "", QTime(15, 30, 5), "15:30:05", "15:30:05"},
      {FieldType::DateTime, "", QDateTime(QDate(1850, 1, 2), QTime(8, 0)), "02/01/1850 08:00:00", "02/01/1850 08:00:00"},
      {FieldType::String, "#,##0.00", QStringLiteral("Ação"), "Ação", "Ação"},
      {FieldType::Float, "#,##0.00", QVariant(), "", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.asString);
    DataSet ds;
    Field& f = ds.addField(QStringLiteral("V"), c.type, c.type == FieldType::String ? 10 : 0);
    f.setDisplayFormat(QString::fromUtf8(c.format));
    ds.CreateDataSet();
    ds.Append();
    f.setValue(c.value);
    ds.Post();
    EXPECT_EQ(f.AsString(), QString::fromUtf8(c.asString));
    EXPECT_EQ(f.DisplayText(), QString::fromUtf8(c.displayText));
    // This read goes by row number instead of the cursor and must give the same text.
    EXPECT_EQ(f.displayTextAt(ds.currentRow()), QString::fromUtf8(c.displayText));
  }
}

struct ParseCase {
  FieldType type;
  const char* typed;
  QVariant stored;  // invalid: null
};

TEST(DataSetValueText, TypedTextIsStoredAsTheFieldsType) {
  // A dot is a thousands separator when a decimal comma follows, so "1.234,5" is 1234.5; alone, as
  // in "12.5", it is the decimal point. Day and month may have one digit, and a time may leave out
  // its seconds.
  const ParseCase cases[] = {
      {FieldType::Integer, " 42 ", 42},
      {FieldType::Float, "1.234,5", 1234.5},
      {FieldType::Float, "12.5", 12.5},
      {FieldType::Date, "7/3/2024", QDate(2024, 3, 7)},
      {FieldType::Time, "15:30", QTime(15, 30)},
      {FieldType::DateTime, "07/03/2024 15:30:05", QDateTime(QDate(2024, 3, 7), QTime(15, 30, 5))},
      {FieldType::Boolean, "Sim", true},
      {FieldType::Integer, "", QVariant()},
      {FieldType::String, "", QStringLiteral("")},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.typed);
    DataSet ds;
    Field& f = ds.addField(QStringLiteral("V"), c.type, c.type == FieldType::String ? 10 : 0);
    ds.CreateDataSet();
    ds.Append();
    f.setAsString(QString::fromUtf8(c.typed));
    ds.Post();
    EXPECT_EQ(f.IsNull(), !c.stored.isValid());
    EXPECT_EQ(f.Value(), c.stored);
  }

  DataSet ds;
  Field& small = ds.addField(QStringLiteral("S"), FieldType::SmallInt);
  Field& date = ds.addField(QStringLiteral("D"), FieldType::Date);
  ds.CreateDataSet();
  ds.Append();
  // A SmallInt ends at 32767, so 40000 is refused rather than wrapped round.
  EXPECT_EQ(errorOf([&] { small.setAsInteger(40000); }), QStringLiteral("'40000' is not a valid integer value for field 'S'"));
  // February 2024 has 29 days; the date is refused and does not roll over into March.
  EXPECT_EQ(errorOf([&] { date.setAsString(QStringLiteral("31/02/2024")); }), QStringLiteral("'31/02/2024' is not a valid date for field 'D'"));
  date.setAsDate(QDate(2024, 1, 1));
  EXPECT_EQ(errorOf([&] { (void)date.AsInteger(); }), QStringLiteral("Cannot access field 'D' as type Integer"));
}

}  // namespace
}  // namespace mercalis::test

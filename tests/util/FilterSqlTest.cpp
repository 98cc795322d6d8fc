/*
 * Checks how a filter typed by the user becomes SQL text, in two stages. FieldToSqlLiteral turns a
 * value into a literal according to the field's type, or throws when the value does not fit;
 * FilteredSql builds a condition from such literals and places it in an existing statement. Both
 * are driven by tables of input and exact expected text, so spacing and line breaks count as much
 * as the words.
 */
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "util/FilterSql.h"

using namespace mercalis;

namespace {

struct LiteralCase {
  FieldType type;
  QString value, prefix, suffix;
  QString literal;  // empty with `rejected`: refused before any statement
  bool rejected = false;
};

TEST(FieldToSqlLiteral, GivesTheLiteralOfEachType) {
  const QString p = QStringLiteral("%");
  // Text is quoted, with inner quotes doubled: O'BRIEN gives 'O''BRIEN'. Integers and floats go in
  // unquoted, so anything but a plain number is refused; a decimal comma becomes a point (12,5
  // gives 12.5), but thousands separators are not accepted. Dates are read day first and written
  // month first, so 07/03/2024 gives '03/07/2024', and a DateTime loses its time. Accents and the
  // euro sign pass in text, Cyrillic letters and emoji do not.
  const std::vector<LiteralCase> cases = {
      {FieldType::String, "AMORT", p, p, "'%AMORT%'"},
      {FieldType::String, "O'BRIEN", {}, {}, "'O''BRIEN'"},
      {FieldType::WideString, "X' OR '1'='1", {}, {}, "'X'' OR ''1''=''1'"},
      {FieldType::String, "", p, p, ""},
      {FieldType::Integer, "5", p, p, "5"},
      {FieldType::Integer, "-12", {}, {}, "-12"},
      {FieldType::Integer, " 7 ", {}, {}, "7"},
      {FieldType::Integer, "", {}, {}, ""},
      {FieldType::Integer, "1 or 1=1", {}, {}, "", true},
      {FieldType::Integer, "1.5", {}, {}, "", true},
      {FieldType::Integer, "0x10", {}, {}, "", true},
      {FieldType::Float, "12,5", {}, {}, "12.5"},
      {FieldType::Float, "12.5", p, p, "12.5"},
      {FieldType::Float, ",5", {}, {}, ".5"},
      {FieldType::Float, "-3", {}, {}, "-3"},
      {FieldType::Float, "1,5,3", {}, {}, "", true},
      {FieldType::Float, "1); DELETE FROM PRODUTOS --", {}, {}, "", true},
      {FieldType::Float, "1.234,56", {}, {}, "", true},
      {FieldType::Float, "1 234,56", {}, {}, "", true},
      {FieldType::String, QStringLiteral("ДЕТАЛЬ"), p, p, "", true},
      {FieldType::WideString, QStringLiteral("PNEU \U0001F6B2"), {}, {}, "", true},
      {FieldType::Memo, QStringLiteral("Д"), {}, {}, "", true},
      {FieldType::String, QStringLiteral("AÇÃO €"), {}, {}, QStringLiteral("'AÇÃO €'")},
      // A control character typed or pasted into the value never reaches the statement.
      {FieldType::String, QStringLiteral("PNEU") + QChar(0), p, p, "", true},
      {FieldType::WideString, QStringLiteral("A\tB"), {}, {}, "", true},
      {FieldType::String, QStringLiteral("A\x1b[2J"), {}, {}, "", true},
      {FieldType::Date, "07/03/2024", {}, {}, "'03/07/2024'"},
      {FieldType::Date, "7/3/2024", p, p, "'%03/07/2024%'"},
      {FieldType::DateTime, "07/03/2024 15:30", {}, {}, "'03/07/2024'"},
      {FieldType::Time, "15:30", {}, {}, "'15:30:00'"},
      // Every other type: quoted, prefix and suffix not used.
      {FieldType::SmallInt, "5", p, p, "'5'"},
      {FieldType::Currency, "1,5", {}, {}, "'1,5'"},
      {FieldType::Memo, "TEXTO", p, p, "'TEXTO'"},
      {FieldType::LargeInt, "1 or 1=1", {}, {}, "'1 or 1=1'"},
  };
  for (const LiteralCase& c : cases) {
    // Names the value and the type number in a failure, since all rows share the same two
    // expectations.
    SCOPED_TRACE(c.value.toStdString() + " as type " + std::to_string(int(c.type)));
    if (c.rejected) {
      EXPECT_THROW(FieldToSqlLiteral(c.type, c.value, c.prefix, c.suffix), RefusedFilterValue);
    } else {
      EXPECT_EQ(FieldToSqlLiteral(c.type, c.value, c.prefix, c.suffix), c.literal);
    }
  }
}

TEST(FieldToSqlLiteral, AnUnreadableDateOrTimeRaisesTheConversionError) {
  // The values fail in different ways: a day that February lacks, an empty text, a word, and an
  // hour past 23.
  for (auto [type, value] : std::vector<std::pair<FieldType, QString>>{{FieldType::Date, "31/02/2024"},
                                                                        {FieldType::Date, ""},
                                                                        {FieldType::DateTime, "ONTEM"},
                                                                        {FieldType::Time, "25:00"}}) {
    try {
      FieldToSqlLiteral(type, value);
      ADD_FAILURE() << value.toStdString();
    } catch (const RefusedFilterValue&) {
      // This handler stands before the one for Error so that a refusal is told apart from a
      // conversion error, even where one type derives from the other.
      ADD_FAILURE() << "a date is not a number: " << value.toStdString();
    } catch (const Error& e) {
      // The message has to open with the offending text in single quotes, for example 'ONTEM'; for
      // the empty date that means two quotes in a row.
      EXPECT_TRUE(e.message().startsWith(QLatin1Char('\'') + value + QLatin1Char('\''))) << e.message().toStdString();
    }
  }
}

// One statement, the filter applied to it, and the exact statement expected back. `second` matters
// only for Between.
struct SqlCase {
  QString sql;
  FilterComparison comparison;
  QString column;
  FieldType type;
  QString first, second;
  QString filtered;
};

TEST(FilteredSql, PutsTheConditionFirstIntoTheWhereClause) {
  // With a WHERE present, the condition goes right after it and is joined to the old one by "and".
  // Without one, a WHERE is added at the end, or ahead of ORDER BY if there is one. Keywords are
  // found in either case. Contains and NotContains wrap text in percent signs, so AMORT becomes
  // '%AMORT%', but an integer stays bare: like 5.
  const std::vector<SqlCase> cases = {
      {"SELECT * FROM PRODUTOS\nWHERE \n(CODIGO < 5000000)\n", FilterComparison::Contains, "PRODUTOS.NOME",
       FieldType::String, "AMORT", {},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.NOME like '%AMORT%')  and  \n(CODIGO < 5000000)\n"},
      {"select * from produtos where codigo > 0\n", FilterComparison::Between, "PRODUTOS.CODIGO", FieldType::Integer,
       "10", "20", "select * from produtos where (PRODUTOS.CODIGO between 10 and 20)  and  codigo > 0\n"},
      {"SELECT * FROM PRODUTOS\n", FilterComparison::NotContains, "PRODUTOS.NOME", FieldType::String, "PNEU", {},
       "SELECT * FROM PRODUTOS\n WHERE  (PRODUTOS.NOME not like '%PNEU%') "},
      {"SELECT * FROM PRODUTOS\nORDER BY NOME\n", FilterComparison::GreaterOrEqual, "PRODUTOS.DORVAL1",
       FieldType::Float, "10,5", {}, "SELECT * FROM PRODUTOS WHERE  (PRODUTOS.DORVAL1 >= 10.5) \nORDER BY NOME\n"},
      {"SELECT * FROM PRODUTOS WHERE X = 1 ORDER BY NOME", FilterComparison::Equal, "NOME", FieldType::String, "", {},
       "SELECT * FROM PRODUTOS WHERE (NOME = )  and  X = 1 ORDER BY NOME"},
      {"SELECT * FROM PRODUTOS\n", FilterComparison::Contains, "PRODUTOS.CODIGO", FieldType::Integer, "5", {},
       "SELECT * FROM PRODUTOS\n WHERE  (PRODUTOS.CODIGO like 5) "},
      {"SELECT * FROM PRODUTOS\n", FilterComparison::Less, "C", FieldType::Integer, "3", {},
       "SELECT * FROM PRODUTOS\n WHERE  (C < 3) "},
      {"SELECT * FROM PRODUTOS\n", FilterComparison::Greater, "C", FieldType::Integer, "3", {},
       "SELECT * FROM PRODUTOS\n WHERE  (C > 3) "},
      {"SELECT * FROM PRODUTOS\n", FilterComparison::LessOrEqual, "D", FieldType::Date, "01/12/2023", {},
       "SELECT * FROM PRODUTOS\n WHERE  (D <= '12/01/2023') "},
  };
  for (const SqlCase& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    // FilterChoice is filled by position and takes the type before the comparison, unlike SqlCase,
    // which holds them the other way round.
    FilterChoice choice{c.column, c.type, c.comparison, c.first, c.second};
    EXPECT_EQ(FilteredSql(c.sql, choice), c.filtered);
  }
}

TEST(FilteredSql, ComparisonsAreListedInOrder) {
  // The same captions, in the same order, are expected in the filter form's condition box.
  EXPECT_EQ(FilterComparisonNames(),
            QStringList({"EXATAMENTE IGUAL", "CONTENHA", "DIFERENTE", "MENOR", "MAIOR", "MENOR OU IGUAL",
                         "MAIOR OU IGUAL", "ENTRE"}));
  // Turns a quoted identifier into the plain TABLE.COLUMN form used as the column in the cases
  // above.
  EXPECT_EQ(RemoveChar(QStringLiteral("\"PRODUTOS\".\"NOME\""), QLatin1Char('"')), QStringLiteral("PRODUTOS.NOME"));
}

}  // namespace

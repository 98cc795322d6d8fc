/*
 * Checks how named parameters in SQL text are found, turned into question marks, or written into
 * the text as literals. Both ways rest on the same scan: a name starts at a colon outside quotes
 * and ends at a delimiter, and the parameter list follows the order of appearance, duplicates
 * included. The list must be rebuilt from the statement before values are set, since the values
 * are reached by position. Most tests run tables of cases, so a new rule is usually one more row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/SqlParams.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

TEST(SqlParams, ScanningFindsNamesOutsideQuotesUpToTheirEnd) {
  struct Case {
    QString sql;
    QStringList names;
    QString positional;
  };
  // The less obvious rows: a doubled colon is an escape, so a::b becomes a:b and gives no name,
  // while '10::30' in quotes stays as it is. A colon followed by a blank is plain text. A name
  // used twice is listed twice, so that each question mark has its own entry.
  const Case cases[] = {
      {"select * from p where codigo = :xCodigo", {"xCodigo"}, "select * from p where codigo = ?"},
      {"values (:a,:b);", {"a", "b"}, "values (?,?);"},
      {"where x = :a\r\nand y = :b\nand z=:c)", {"a", "b", "c"}, "where x = ?\r\nand y = ?\nand z=?)"},
      {"where nome = ':naoE' and t = \":tambem\" and `:nem` = :sim", {"sim"},
       "where nome = ':naoE' and t = \":tambem\" and `:nem` = ?"},
      {"select 'it''s :x' from r where a = :y", {"y"}, "select 'it''s :x' from r where a = ?"},
      {"select cast('10::30' as varchar(5)), a::b from t where c = :d", {"d"},
       "select cast('10::30' as varchar(5)), a:b from t where c = ?"},
      {"where a = : and b = :", {}, "where a = : and b = :"},
      {"where a = :x and b = :x", {"x", "x"}, "where a = ? and b = ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql.toStdString());
    EXPECT_EQ(scanParameterNames(c.sql), c.names);
    PositionalSql positional = toPositionalSql(c.sql);
    EXPECT_EQ(positional.text, c.positional);
    EXPECT_EQ(positional.names, c.names);
  }
}

TEST(SqlParams, FindAndReplaceWholeWords) {
  // Case is ignored and the position counts from zero: "codigo = " fills 0 to 8, so the colon is
  // at 9.
  EXPECT_EQ(FindWholeWord("codigo = :XCODIGO", ":xCodigo"), 9);
  // The match at 0 is rejected because a 1 follows it, which makes it a longer word; the search
  // goes on to 13.
  EXPECT_EQ(FindWholeWord(":xCodigo1 or :xCodigo", ":xCodigo"), 13);
  // The character before must be a delimiter or the start of the text, and > is none.
  EXPECT_EQ(FindWholeWord("a>:x", ":x"), -1);
  EXPECT_EQ(FindWholeWord("(:x)", ":x"), 1);
  // The last argument is where the search starts: from 1 the match at 0 is passed over and the one
  // at 4 found.
  EXPECT_EQ(FindWholeWord(":x, :x", ":x", 1), 4);
  for (QChar d : QStringLiteral("\t\n\r !(),.?"))
    EXPECT_EQ(FindWholeWord(QString(d) + "w" + QString(d), "w"), 1) << int(d.unicode());
  EXPECT_EQ(FindWholeWord("w;", "w"), -1);
  EXPECT_EQ(FindWholeWord("abc", ""), -1);

  EXPECT_EQ(ReplaceWholeWord("a = :x or b = :X", ":x", "1"), "a = 1 or b = 1");
  EXPECT_EQ(ReplaceWholeWord("a = :x1", ":x", "1"), "a = :x1");
  EXPECT_EQ(ReplaceWholeWord("a = :x", ":x", ":x :x"), "a = :x :x");  // never searched again
}

TEST(SqlParams, FloatToSqlTextHasFourDecimalsAndAPoint) {
  EXPECT_EQ(FloatToSqlText(12.5), "12.5000");
  EXPECT_EQ(FloatToSqlText(-0.25), "-0.2500");
  EXPECT_EQ(FloatToSqlText(0), "0.0000");
  // Rounded, not cut: .123456 becomes .1235.
  EXPECT_EQ(FloatToSqlText(1234567.123456), "1234567.1235");
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(FloatToSqlText(-0.00001), "0.0000");
  EXPECT_EQ(QuotedSqlString("O'BRIEN"), "'O''BRIEN'");
}

TEST(SqlParams, InlineParametersWritesEachTypeAsItsLiteral) {
  struct Case {
    const char* what;
    QString sql;
    std::function<void(TParams&)> set;
    QString expected;
  };
  // An equals sign is no delimiter, yet =:xMin is filled in, with a blank put after the sign;
  // >:xMin gets no such help and stays. Dates are written month first, and a date with a time
  // loses the time: 7 March 2024 15:30 becomes '03/07/2024'.
  const Case cases[] = {
      {"integer", "select * from p where codigo = :xCodigo", [](TParams& p) { p[0].setAsInteger(1234567); },
       "select * from p where codigo = 1234567"},
      {"text with a quote", "where nome like :xNome", [](TParams& p) { p[0].setAsString("O'BRIEN"); },
       "where nome like 'O''BRIEN'"},
      {"no delimiter before", "where codigo >:xMin", [](TParams& p) { p[0].setAsInteger(5); },
       "where codigo >:xMin"},
      {"equals widened", "where codigo=:xMin", [](TParams& p) { p[0].setAsInteger(5); }, "where codigo= 5"},
      {"longer name left alone", "where a = :xCodigo and b = :xCodigo1",
       [](TParams& p) {
         p[0].setAsInteger(1);
         p[1].setAsInteger(2);
       },
       "where a = 1 and b = 2"},
      {"date and time", "where data = :xData",
       [](TParams& p) { p[0].setAsDateTime(QDateTime(QDate(2024, 3, 7), QTime(15, 30))); },
       "where data = '03/07/2024'"},
      {"date", "where data = :xData", [](TParams& p) { p[0].setAsDate(QDate(1899, 12, 1)); },
       "where data = '12/01/1899'"},
      {"time", "where hora = :h", [](TParams& p) { p[0].setAsTime(QTime(8, 5, 9)); }, "where hora = '08:05:09'"},
      {"float", "set preco = :p", [](TParams& p) { p[0].setAsFloat(12.5); }, "set preco = 12.5000"},
      {"currency", "set preco = :p", [](TParams& p) { p[0].setAsCurrency(-0.25); }, "set preco = -0.2500"},
      {"large integer", "where c = :c", [](TParams& p) { p[0].setAsLargeInt(9000000000LL); },
       "where c = 9000000000"},
      {"memo", "set obs = :o", [](TParams& p) { p[0].setAsMemo("it's"); }, "set obs = 'it''s'"},
      {"never set", "where nome = :xNome", [](TParams&) {}, "where nome = ''"},
      {"text cleared", "where nome = :xNome",
       [](TParams& p) {
         // A cleared text is written as an empty literal and a cleared number as null: Clear()
         // keeps the type, and the type decides.
         p[0].setAsString("x");
         p[0].Clear();
       },
       "where nome = ''"},
      {"number cleared", "where codigo = :c",
       [](TParams& p) {
         p[0].setAsInteger(3);
         p[0].Clear();
       },
       "where codigo = null"},
      {"a value holding a later name", "where nome = :xNome and obs = :xObs",
       [](TParams& p) {
         // The first value contains the second name. It must come out untouched, so written values
         // are not searched again.
         p[0].setAsString("a :xObs b");
         p[1].setAsString("' or 1=1 --");
       },
       "where nome = 'a :xObs b' and obs = ''' or 1=1 --'"},
      {"a name typed inside a literal of the text", "where nome like '%A :xCodigo) OR (1=1) OR (%' and c = :xCodigo",
       [](TParams& p) { p[0].setAsString("5"); },
       "where nome like '%A :xCodigo) OR (1=1) OR (%' and c = '5'"},
      {"quoted by double and back quotes too", "where \"a :x\" = `:x` and b = :x",
       [](TParams& p) { p[0].setAsInteger(7); }, "where \"a :x\" = `:x` and b = 7"},
      {"quoted text stays quoted whatever the literals written before it hold", ":a :?:a ':b' and :b",
       [](TParams& p) {
         // The list here is a, a, b: the quoted :b is not counted, so index 2 is the real b.
         // Setting only the first a fills both places, because the value is looked up by name.
         p[0].setAsString("x\ny");
         p[2].setAsInteger(7);
       },
       "'x\ny' :?'x\ny' ':b' and 7"},
      {"line breaks", "select *\r\nfrom p\nwhere c = :c", [](TParams& p) { p[0].setAsInteger(1); },
       "select *  from p where c = 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TParams params;
    // Must come before the setters, which index into the list this call builds from the names in
    // the text.
    params.rebuildFrom(c.sql);
    c.set(params);
    EXPECT_EQ(InlineParameters(c.sql, params), c.expected);
  }
}

TEST(SqlParams, ParametersTakeTheirTypeFromTheValue) {
  TParams params;
  params.rebuildFrom("where a = :a and b = :B");
  ASSERT_EQ(params.Count(), 2);
  // Names compare without case, so "b" finds :B; the result is the list's own element, not a copy.
  EXPECT_EQ(params.FindParam("b"), &params[1]);
  EXPECT_EQ(params.FindParam("c"), nullptr);
  EXPECT_EQ(params[0].DataType(), FieldType::Unknown);
  EXPECT_TRUE(params[0].IsNull());
  params[0].setAsInteger(4);
  EXPECT_EQ(params[0].DataType(), FieldType::Integer);
  params[0].Clear();
  EXPECT_TRUE(params[0].IsNull());
  EXPECT_EQ(params[0].DataType(), FieldType::Integer);
}

// Written into the statement text as into a bound parameter: a control character is refused.
TEST(SqlParams, InlineParametersRefusesAControlCharacterOfAText) {
  TParams params;
  params.rebuildFrom("update p set nome = :xNome");
  params[0].setAsString(QStringLiteral("PNEU") + QChar(0));
  EXPECT_THROW(InlineParameters("update p set nome = :xNome", params), Error);
  // CR, LF and tab are the control characters that pass, and they are kept inside the literal,
  // whereas line breaks of the statement itself become blanks.
  params[0].setAsString(QStringLiteral("a\r\nb\tc"));
  EXPECT_EQ(InlineParameters("update p set nome = :xNome", params), QStringLiteral("update p set nome = 'a\r\nb\tc'"));
}

}  // namespace
}  // namespace mercalis

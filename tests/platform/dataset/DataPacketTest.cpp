/*
 * Saves data sets as XML packets and loads them back, then feeds the loader damaged and hostile
 * input. One column table drives both the filling and the checking of the round trip, and its
 * filled data set also supplies the packet for the truncation and by-name tests. Loading works in
 * two ways: loadFromXml takes the fields from the packet, while loadFromXmlIntoFields keeps those
 * already defined and matches them by name. A refused packet must raise an error and leave the
 * data set inactive in both.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <climits>
#include <cfloat>

#include "DataSetTestSupport.h"

namespace mercalis::test {
namespace {

// One column of the round trip, with the values of its first and second row. The type and size
// must come back from the packet unchanged as well.
struct PacketColumn {
  const char* name;
  FieldType type;
  int size;
  QVariant low, high;  // a third row holds nulls
};

// Holds every byte value once, including zero and the bytes XML treats as markup, so a blob that
// is cut at a zero or written raw would not compare equal.
QByteArray allBytes() {
  QByteArray bytes;
  for (int b = 0; b < 256; ++b) bytes.append(char(b));
  return bytes;
}

// The values sit at or near the limits of their types, and the low texts are empty so that empty
// and null can be told apart. The order matters: the by-name test reads NOME as kColumns[9].
const PacketColumn kColumns[] = {
    {"PEQUENO", FieldType::SmallInt, 0, SHRT_MIN, SHRT_MAX},
    {"CODIGO", FieldType::Integer, 0, INT_MIN, INT_MAX},
    {"GRANDE", FieldType::LargeInt, 0, qlonglong(LLONG_MIN), qlonglong(LLONG_MAX)},
    {"PESO", FieldType::Float, 0, -1.5e300, DBL_MAX},
    {"VALOR", FieldType::Currency, 0, -0.01, 922337203685477.5},
    {"ATIVO", FieldType::Boolean, 0, false, true},
    {"CHEGADA", FieldType::Date, 0, QDate(1850, 1, 1), QDate(9999, 12, 31)},
    {"HORA", FieldType::Time, 0, QTime(0, 0), QTime(23, 59, 59, 999)},
    {"ALTERADO", FieldType::DateTime, 0, QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1)),
     QDateTime(QDate(2024, 3, 7), QTime(15, 30, 5, 123))},
    {"NOME", FieldType::String, 30, QStringLiteral(""), QStringLiteral("Ação \"Ç\" <ã> & 'é' Á")},
    {"LARGO", FieldType::WideString, 20, QStringLiteral(""), QString::fromUtf8("\u2603 € 日本")},
    {"OBS", FieldType::Memo, 8, QStringLiteral(""), QStringLiteral("linha 1\nlinha 2\r\n\tAção, é Á")},
    {"FOTO", FieldType::Blob, 0, QByteArray(), allBytes()},
};

// Fields have to be defined before CreateDataSet. Row 0 takes the low values and row 1 the high
// ones; row 2 is posted untouched, so all its fields are null.
void fill(DataSet& ds) {
  for (const PacketColumn& c : kColumns) ds.addField(QLatin1String(c.name), c.type, c.size);
  ds.CreateDataSet();
  for (int row = 0; row < 3; ++row) {
    ds.Append();
    for (size_t i = 0; i < std::size(kColumns); ++i)
      if (row < 2) ds.fieldAt(int(i)).setValue(row == 0 ? kColumns[i].low : kColumns[i].high);
    ds.Post();
  }
}

TEST(DataPacket, RoundTripsEveryFieldType) {
  DataSet source;
  fill(source);
  source.addIndex(QStringLiteral("IDX"), QStringLiteral("CODIGO"), true);
  source.setIndexName(QStringLiteral("IDX"));  // the packet keeps load order, not the view's
  QByteArray packet = source.saveToXml();

  EXPECT_TRUE(packet.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"));
  // These fragments fix the written form. Milliseconds follow the seconds without a separator, so
  // 23:59:59.999 becomes "23:59:59999". An empty text is written as NOME="", while a null has no
  // attribute at all, which makes the all-null row a bare <ROW/>.
  for (const char* expected : {"<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/>",
                               "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"/>",
                               "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>",
                               "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"8\"/>",
                               "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW ", "CHEGADA=\"18500101\"",
                               "HORA=\"23:59:59999\"", "ALTERADO=\"20240307T15:30:05123\"", "NOME=\"\"", "<ROW/></ROWDATA>"})
    EXPECT_TRUE(packet.contains(expected)) << expected;

  // The copy has no fields of its own, so all it knows about names, types and sizes comes from the
  // packet.
  DataSet copy(QStringLiteral("copy"));
  copy.loadFromXml(packet);
  ASSERT_EQ(copy.fieldCount(), int(std::size(kColumns)));
  ASSERT_EQ(copy.RecordCount(), 3);
  for (size_t i = 0; i < std::size(kColumns); ++i) {
    const PacketColumn& c = kColumns[i];
    SCOPED_TRACE(c.name);
    Field& f = copy.fieldAt(int(i));
    EXPECT_EQ(f.FieldName(), QLatin1String(c.name));
    EXPECT_EQ(f.DataType(), c.type);
    EXPECT_EQ(f.Size(), c.size);
    EXPECT_EQ(f.valueAt(0), c.low);
    EXPECT_FALSE(f.isNullAt(0));  // empty texts stay empty, not null
    EXPECT_EQ(f.valueAt(1), c.high);
    EXPECT_TRUE(f.isNullAt(2));
  }
}

TEST(DataPacket, FilesAndNamesThatAreNoXmlNames) {
  DataSet source;
  // The space could not stand in an XML attribute name, yet the field must come back under exactly
  // this name.
  source.addField(QStringLiteral("Preço Site"), FieldType::Float);
  source.addField(QStringLiteral("CALC"), FieldType::Integer, 0, FieldKind::Calculated);  // not data: not saved
  source.CreateDataSet();
  source.Append();
  // 1.25 is exact in binary, so the value can be compared for equality after its trip through
  // text.
  source.fieldAt(0).setAsFloat(1.25);
  source.Post();
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("cds.xml"));
  source.saveToFile(path);

  DataSet copy;
  copy.loadFromFile(path);
  ASSERT_EQ(copy.fieldCount(), 1);
  EXPECT_EQ(copy.fieldAt(0).FieldName(), QStringLiteral("Preço Site"));
  EXPECT_EQ(copy.fieldAt(0).AsFloat(), 1.25);
  EXPECT_TRUE(copy.Active());
  // Only the first 16 characters are compared, the length of the expected text, so the rest of the
  // message is left open.
  EXPECT_EQ(errorOf([&] { copy.loadFromFile(dir.filePath(QStringLiteral("none.xml"))); }).left(16),
            QStringLiteral("Cannot open file"));
}

TEST(DataPacket, TextThatXmlCannotCarryIsRefusedNotDropped) {
  DataSet ds;
  ds.addField(QStringLiteral("NOME"), FieldType::String, 30);
  ds.CreateDataSet();
  // The tab in row 1 is accepted and only the second name fails, which is why the error names row
  // 2. The literal is split because a hex escape takes in every hex digit that follows: "\x01b"
  // would be the single character 0x1B.
  for (const QString& name : {QStringLiteral("tab\there"), QStringLiteral("a") + QChar(0x01) + QStringLiteral("b")}) {
    ds.Append();
    ds.fieldAt(0).setAsString(name);
    ds.Post();
  }
  EXPECT_EQ(errorOf([&] { ds.saveToXml(); }),
            QStringLiteral("Cannot write the data packet: the value of field 'NOME' in row 2 holds the control "
                           "character 1, which XML cannot carry."));
}

TEST(DataPacket, BadPacketsRaiseAndLeaveTheDataSetClosed) {
  struct BadCase {
    const char* packet;
    const char* message;  // the start of the message
  };
  // Blank input has its own message, apart from that of malformed XML. The cut-off packets are
  // matched by the common prefix alone. The number cases lie outside the type: 3000000000 exceeds
  // the i4 limit of 2147483647, and -32769 is one below the lowest i2 value.
  const BadCase cases[] = {
      {"", "Missing data provider or data packet"},
      {"  \n", "Missing data provider or data packet"},
      {"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>", "Invalid data packet: "},
      {"<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "Invalid data packet: it has no METADATA."},
      {"<OTHER/>", "Invalid data packet: it has no DATAPACKET element."},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"nested\"/></FIELDS></METADATA></DATAPACKET>",
       "Invalid data packet: field 'X' has the unknown type 'nested'."},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW X=\"1\"/><ROW X=\"abc\"/></ROWDATA></DATAPACKET>",
       "Invalid data packet: the value 'abc' of field 'X' in row 2 is not valid."},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW X=\"1\"/><ROW", "Invalid data packet: "},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW X=\"3000000000\"/></ROWDATA></DATAPACKET>",
       "Invalid data packet: the value '3000000000' of field 'X' in row 1 is not valid."},
      {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i2\"/></FIELDS></METADATA>"
       "<ROWDATA><ROW X=\"-32769\"/></ROWDATA></DATAPACKET>",
       "Invalid data packet: the value '-32769' of field 'X' in row 1 is not valid."},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.packet);
    // The data set starts out active with a field of its own, so the checks below show that a
    // failed load closes it and does not just leave a new one closed.
    DataSet ds;
    ds.addField(QStringLiteral("OLD"), FieldType::Integer);
    ds.CreateDataSet();
    QString message = errorOf([&] { ds.loadFromXml(QByteArray(c.packet)); });
    EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 0);
  }

  // A packet without ROWDATA is valid as long as it has METADATA: it opens with no rows.
  DataSet empty;
  empty.loadFromXml("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"i4\"/>"
                    "</FIELDS><PARAMS/></METADATA></DATAPACKET>");
  EXPECT_TRUE(empty.Active());
  EXPECT_TRUE(empty.IsEmpty());
}

// Stops inside ROWDATA, so whoever uses it adds the rows and the closing tags, or leaves them out
// on purpose. The single text field N takes the values under test.
const char kOneField[] = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"string\" "
                         "WIDTH=\"40\"/></FIELDS></METADATA><ROWDATA>";

// Returns only the first row's text, so a row that should have been ignored shows up when it comes
// before the expected one.
QString loadedText(const QByteArray& rows) {
  DataSet ds;
  ds.loadFromXml(kOneField + rows + "</ROWDATA></DATAPACKET>");
  return ds.fieldAt(0).stringAt(0);
}

TEST(DataPacket, ReadsWhatXmlAllowsAroundTheValues) {
  struct Case {
    const char* what;
    QByteArray rows;
    QString expected;
  };
  // A literal line break in a value turns into a space, but one given as &#10; stays a line break.
  // The row inside CDATA is plain text: were it read as a row, the result would be "no".
  const Case cases[] = {
      {"the five entities and character references", "<ROW N=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x20AC;&#10;\"/>",
       QString::fromUtf8("&<>\"'A€\n")},
      {"blanks in a value become spaces, a CR LF one", "<ROW N=\"a\tb\r\nc\nd\"/>", "a b c d"},
      {"single quotes and blanks around =", "<ROW  N = 'x\"y' />", "x\"y"},
      {"comments, instructions, CDATA and text between rows",
       "<!-- c --><?pi x?>\n text <![CDATA[<ROW N=\"no\"/>]]><ROW N=\"yes\"></ROW>", "yes"},
      {"UTF-8 beyond ASCII", "<ROW N=\"Ação Á\"/>", "Ação Á"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(loadedText(c.rows), c.expected);
  }
  // A byte order mark, a declaration with mixed quotes and a comment after the root are all
  // allowed around a packet.
  DataSet declared;
  declared.loadFromXml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding='UTF-8' standalone=\"yes\"?>\n" +
                       QByteArray(kOneField) + "<ROW N=\"a\"/></ROWDATA></DATAPACKET>\n<!-- end -->\n");
  EXPECT_EQ(declared.RecordCount(), 1);
}

// Names run from F0 upwards, so two calls joined together repeat names, while one call never does.
QByteArray manyFields(int count) {
  QByteArray fields;
  for (int i = 0; i < count; ++i) fields += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
  return fields;
}

TEST(DataPacket, MalformedHostileAndTruncatedPacketsAreRefusedInBoundedMemory) {
  const QByteArray rowsEnd = "</ROWDATA></DATAPACKET>";
  // Each case breaks one rule. "&b;" is refused even without a declaration, since only the five
  // built-in entities are known. The byte C3 opens a two-byte UTF-8 sequence, and 28 cannot
  // continue it. The 5000 fields exceed the limit of 4096, and two calls of manyFields(1) both
  // define F0.
  const std::pair<QByteArray, const char*> cases[] = {
      {"<?xml version=\"1.0\"?><!DOCTYPE DATAPACKET [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>" +
           QByteArray(kOneField) + "<ROW N=\"&b;\"/>" + rowsEnd,
       "a document type declaration is not accepted"},
      {QByteArray(kOneField) + "<ROW N=\"&b;\"/>" + rowsEnd, "an entity other than the five of XML"},
      {QByteArray(kOneField) + QByteArray("<a>").repeated(100000) + rowsEnd, "elements nested too deeply"},
      {QByteArray(kOneField) + "<ROW N=\"1\" N=\"2\"/>" + rowsEnd, "a ROW that gives one field twice"},
      {QByteArray(kOneField) + "<ROW N=\"a<b\"/>" + rowsEnd, "'<' in an attribute value"},
      {QByteArray(kOneField) + "<ROW N=\"a\x01\"/>" + rowsEnd, "a control character"},
      {QByteArray(kOneField) + "<ROW N=\"&#1;\"/>" + rowsEnd, "a character reference to no XML character"},
      {QByteArray(kOneField) + "<ROW N=\"\xC3\x28\"/>" + rowsEnd, "it holds bytes that are no UTF-8"},
      {QByteArray(kOneField) + "<ROW N=x/>" + rowsEnd, "an attribute value must be quoted"},
      {QByteArray(kOneField) + "<ROW N=\"1\"/></ROWDATA></METADATA>", "an end tag that closes no open element"},
      {QByteArray(kOneField) + "<ROW/>" + rowsEnd + "<DATAPACKET/>", "a second root element"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + QByteArray(kOneField) + rowsEnd, "not encoded in UTF-8"},
      {"<DATAPACKET><METADATA><FIELDS>" + manyFields(5000) + "</FIELDS></METADATA></DATAPACKET>",
       "it defines more than 4096 fields"},
      {"<DATAPACKET><METADATA><FIELDS>" + manyFields(1) + manyFields(1) + "</FIELDS></METADATA></DATAPACKET>",
       "field 'F0' is defined twice"},
  };
  for (const auto& [packet, message] : cases) {
    SCOPED_TRACE(message);
    DataSet ds;
    const QString error = errorOf([&] { ds.loadFromXml(packet); });
    EXPECT_TRUE(error.startsWith("Invalid data packet: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(message))) << error.toStdString();
    EXPECT_FALSE(ds.Active());
    // Even the cases whose field definitions were sound must leave no fields behind.
    EXPECT_EQ(ds.fieldCount(), 0);
  }

  // Every cut of a sound packet is refused, none crashes or loads half.
  DataSet source;
  fill(source);
  const QByteArray packet = source.saveToXml();
  const qsizetype rootEnd = packet.lastIndexOf("</DATAPACKET>");
  // Stops before the root's end tag, since a cut behind it would leave a complete packet. It
  // starts at 1 because an empty packet gives a different message, and steps by 7 to sample the
  // length at many kinds of positions.
  for (qsizetype cut = 1; cut < rootEnd; cut += 7) {
    DataSet ds;
    const QString error = errorOf([&] { ds.loadFromXml(packet.left(cut)); });
    ASSERT_TRUE(error.startsWith("Invalid data packet: ")) << cut << ": " << error.toStdString();
    EXPECT_FALSE(ds.Active());
  }
}

TEST(DataPacket, RowsFillTheFieldsAlreadyDefinedByName) {
  DataSet source;
  fill(source);
  DataSet screen;
  screen.addField("NOME", FieldType::String, 30);
  // The lower-case name has to match CODIGO in the packet, and the fields stand in another order
  // than there, so matching goes by name without regard to case or position.
  screen.addField("codigo", FieldType::Integer);
  screen.addField("DOBRO", FieldType::Integer, 0, FieldKind::Calculated);
  screen.setOnCalcFields([](DataSet& ds) {
    // The null test keeps DOBRO null for the third row, which has no CODIGO to halve.
    if (!ds.FieldByName("CODIGO").IsNull()) ds.FieldByName("DOBRO").setAsInteger(ds.FieldByName("CODIGO").AsLargeInt() / 2);
  });
  screen.loadFromXmlIntoFields(source.saveToXml());
  ASSERT_EQ(screen.fieldCount(), 3);
  ASSERT_EQ(screen.RecordCount(), 3);
  // Row 1 holds the high values, so CODIGO is 2147483647 and the calculated field is 1073741823.
  EXPECT_EQ(screen.fieldAt(0).stringAt(1), kColumns[9].high.toString());
  EXPECT_EQ(screen.fieldAt(1).integerAt(1), INT_MAX);
  EXPECT_EQ(screen.fieldAt(2).integerAt(1), INT_MAX / 2);
  EXPECT_TRUE(screen.fieldAt(1).isNullAt(2));

  DataSet wants;
  wants.addField("AUSENTE", FieldType::Integer);
  EXPECT_EQ(errorOf([&] { wants.loadFromXmlIntoFields(source.saveToXml()); }),
            "Invalid data packet: it has no field 'AUSENTE'.");
  // Unlike a failed loadFromXml, which leaves no fields, this load keeps the caller's definitions
  // when it fails.
  EXPECT_EQ(wants.fieldCount(), 1) << "the defined fields stay";
  EXPECT_FALSE(wants.Active());
}

}  // namespace
}  // namespace mercalis::test

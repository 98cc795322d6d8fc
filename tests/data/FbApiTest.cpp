#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QTime>
#include <limits>

#include "TestDatabases.h"
#include "data/firebird/FbApi.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

using fb::AttachmentHandle;
using fb::StatementHandle;
using fb::TransactionHandle;

// The column order matters: the insert, the select and the lists of values below all match it by
// position.
const QStringList kTypesTable = {
    "create table tipos (id integer not null primary key, inteiro integer, grande bigint, pequeno smallint,"
    " real_ double precision, valor numeric(15,2), nome varchar(30), cor char(3), data date,"
    " momento timestamp, hora time, obs blob sub_type text)"};
const QString kInsert = "insert into tipos (id, inteiro, grande, pequeno, real_, valor, nome, cor, data, momento, "
                        "hora, obs) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// Leaves out id, so field 0 is inteiro and field i belongs to values[i].
const QString kSelect = "select inteiro, grande, pequeno, real_, valor, nome, cor, data, momento, hora, obs "
                        "from tipos where id = ?";

// Builds at least 153600 characters, well beyond the 64 KB a single blob segment can hold, so
// writing and reading must take several pieces. Each phrase has its number, which makes a lost or
// swapped piece visible.
QString largeText() {
  QString text;
  for (int i = 0; text.size() < 150 * 1024; ++i) text += QStringLiteral("Observação %1 — çãõ €; ").arg(i);
  return text;
}

class FbApiTest : public ::testing::Test {
 protected:
  void SetUp() override { db_ = test::createDatabase(test::freshDatabasePath("fbapi"), kTypesTable); }

  // If execute() throws, the commit is not reached and the error goes on to the test.
  void insert(const QVariantList& row) {
    TransactionHandle t(*db_);
    StatementHandle(*db_, t, kInsert).execute(row);
    t.commit();
  }
  // The rows are used after the commit and after the statement is gone, so the DataSet must hold
  // its own copy of them.
  void select(int id, DataSet& into) {
    TransactionHandle t(*db_);
    StatementHandle(*db_, t, kSelect).fetchAll({id}, into);
    t.commit();
  }
  int rowCount() {
    DataSet count;
    TransactionHandle t(*db_);
    StatementHandle(*db_, t, "select count(*) from tipos").fetchAll({}, count);
    return int(count.fieldAt(0).AsInteger());
  }

  std::unique_ptr<AttachmentHandle> db_;
};

struct RoundTrip {
  const char* what;
  // Without the id, in the order of kSelect. An empty QVariant would be null; an empty QString is
  // text of length zero.
  QVariantList values;  // inteiro .. obs
};

TEST_F(FbApiTest, EveryColumnTypeRoundTripsWithExtremes) {
  // Exactly as long as the nome column. The characters €, œ and Ÿ exist in Windows-1252 but not in
  // Latin-1, so a Latin-1 conversion would lose them.
  const QString accented30 = QStringLiteral("Ação Ñandú Çé ÀÕ ü ß œ Ÿ € ºª!");
  ASSERT_EQ(accented30.size(), 30);
  // The ends of each range: the smallest and largest integers, the years 1 and 9999, the last
  // millisecond of a day, and 15 digits in the numeric(15,2) column.
  const std::vector<RoundTrip> cases = {
      {"lowest", {std::numeric_limits<int>::min(), qlonglong(std::numeric_limits<qlonglong>::min()), -32768,
                  -1.5e300, -12345.67, accented30, QStringLiteral("AB"), QDate(1850, 1, 1),
                  QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59, 999)), QTime(0, 0), QString()}},
      {"highest", {std::numeric_limits<int>::max(), qlonglong(std::numeric_limits<qlonglong>::max()), 32767,
                   std::numeric_limits<double>::max(), 9999999999999.99, QStringLiteral("“aspas” ‘simples’ – — …"),
                   QStringLiteral("XYZ"), QDate(9999, 12, 31), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
                   QTime(23, 59, 59, 999), largeText()}},
      {"ordinary", {0, qlonglong(1234567890123), 0, 0.1, 0.05, QStringLiteral("O'BRIEN"), QStringLiteral("A"),
                    QDate(2024, 3, 7), QDateTime(QDate(2024, 3, 7), QTime(15, 30, 12, 345)), QTime(12, 0, 1, 2),
                    QStringLiteral("linha 1\r\nlinha 2")}},
  };
  int id = 0;
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own id, 1 to 3, so a select finds just the row of its case.
    QVariantList row{++id};
    row += c.values;
    insert(row);

    DataSet ds;
    select(id, ds);
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("INTEIRO").AsInteger(), c.values[0].toInt());
    EXPECT_EQ(ds.FieldByName("GRANDE").AsLargeInt(), c.values[1].toLongLong());
    EXPECT_EQ(ds.FieldByName("PEQUENO").AsInteger(), c.values[2].toInt());
    EXPECT_DOUBLE_EQ(ds.FieldByName("REAL_").AsFloat(), c.values[3].toDouble());
    EXPECT_DOUBLE_EQ(ds.FieldByName("VALOR").AsFloat(), c.values[4].toDouble());
    EXPECT_EQ(ds.FieldByName("NOME").AsString(), c.values[5].toString());
    // A char(3) column pads "AB" and "A" with blanks; the value read must come without them.
    EXPECT_EQ(ds.FieldByName("COR").AsString(), c.values[6].toString());
    EXPECT_EQ(ds.FieldByName("DATA").AsDate(), c.values[7].toDate());
    EXPECT_EQ(ds.FieldByName("MOMENTO").AsDateTime(), c.values[8].toDateTime());
    EXPECT_EQ(ds.FieldByName("HORA").AsTime(), c.values[9].toTime());
    EXPECT_EQ(ds.FieldByName("OBS").AsString(), c.values[10].toString());
    // The lowest case stores QString() in obs, and it must come back as empty text, not as null.
    EXPECT_FALSE(ds.FieldByName("OBS").IsNull());
  }
}

TEST_F(FbApiTest, ResultMetadataGivesTypesSizesAndOrigins) {
  DataSet ds;
  // No row has id 0: names, types, sizes and origins must be there even when nothing is fetched.
  select(0, ds);
  EXPECT_EQ(ds.RecordCount(), 0);
  ASSERT_EQ(ds.fieldCount(), 11);
  struct Expected {
    const char* name;
    FieldType type;
    // In characters, for the varchar and char columns; the others, the memo included, report 0.
    int size;
  };
  const Expected expected[] = {
      {"INTEIRO", FieldType::Integer, 0}, {"GRANDE", FieldType::LargeInt, 0}, {"PEQUENO", FieldType::SmallInt, 0},
      {"REAL_", FieldType::Float, 0},     {"VALOR", FieldType::Float, 0},     {"NOME", FieldType::String, 30},
      {"COR", FieldType::String, 3},      {"DATA", FieldType::Date, 0},       {"MOMENTO", FieldType::DateTime, 0},
      {"HORA", FieldType::Time, 0},       {"OBS", FieldType::Memo, 0}};
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(expected[i].name);
    const Field& f = ds.fieldAt(i);
    EXPECT_EQ(f.FieldName(), QString::fromLatin1(expected[i].name));
    EXPECT_EQ(f.DataType(), expected[i].type);
    EXPECT_EQ(f.Size(), expected[i].size);
    EXPECT_EQ(f.Origin(), QStringLiteral("TIPOS.") + expected[i].name);
  }

  DataSet aliased;
  TransactionHandle t(*db_);
  // An alias renames the field but keeps the column as its origin, a computed column has no
  // origin, and the second NOME becomes NOME_1 so that FieldByName can tell the two apart.
  StatementHandle(*db_, t, "select nome as apelido, inteiro + 1, nome, nome from tipos").fetchAll({}, aliased);
  EXPECT_EQ(aliased.fieldAt(0).FieldName(), "APELIDO");
  EXPECT_EQ(aliased.fieldAt(0).Origin(), "TIPOS.NOME");
  EXPECT_TRUE(aliased.fieldAt(1).Origin().isEmpty());
  EXPECT_EQ(aliased.fieldAt(2).FieldName(), "NOME");
  EXPECT_EQ(aliased.fieldAt(3).FieldName(), "NOME_1");
}

TEST_F(FbApiTest, NullBindsAndReadsInEveryColumn) {
  QVariantList row{7};
  // Eleven empty values, one for each column after the id.
  for (int i = 0; i < 11; ++i) row << QVariant();
  insert(row);
  DataSet ds;
  select(7, ds);
  ASSERT_EQ(ds.RecordCount(), 1);
  for (int i = 0; i < ds.fieldCount(); ++i) EXPECT_TRUE(ds.fieldAt(i).IsNull()) << ds.fieldAt(i).FieldName().toStdString();
}

TEST_F(FbApiTest, TextThatWindows1252CannotHoldIsRefusedBeforeAnythingRuns) {
  for (const QString& text : {QStringLiteral("Bike \U0001F6B2"), QStringLiteral("Велосипед")}) {
    SCOPED_TRACE(text.toStdString());
    // Only the nome value is at fault, so nothing else in the row can cause the error.
    QVariantList row{1, 1, 1, 1, 1.0, 1.0, text, "A", QDate(2024, 1, 1), QDateTime(), QTime(), "obs"};
    // Taken from the converter itself: the insert must pass on that very message, whatever its
    // wording.
    QString expected;
    try {
      win1252::fromQString(text);
    } catch (const Error& e) {
      expected = e.message();
    }
    ASSERT_FALSE(expected.isEmpty());
    try {
      insert(row);
      FAIL() << "accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), expected);
    }
    // Also as a literal of the statement text itself.
    TransactionHandle t(*db_);
    // Nothing is executed here, so the refusal has to come while the statement is being made.
    EXPECT_THROW(StatementHandle(*db_, t, "insert into tipos (id, nome) values (2, '" + text + "')"), Error);
  }
  // Neither the bound values nor the literals left a row behind.
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(FbApiTest, PreparedStatementRunsManyTimesWithChangingTypes) {
  TransactionHandle t(*db_);
  // Prepared once and used for all 500 rows, so the buffers of one run must not limit the next.
  StatementHandle insert(*db_, t, "insert into tipos (id, nome, valor) values (?, ?, ?)");
  for (int i = 1; i <= 500; ++i) {
    // Texts grow past the first layout, values alternate between integer, double and null.
    QVariant valor = i % 3 == 0 ? QVariant() : i % 3 == 1 ? QVariant(i) : QVariant(i + 0.25);
    // The text length is i % 30 + 1: 2 characters for i = 1, 30 for i = 29, and 1 again for i =
    // 30.
    insert.execute({i, QString(i % 30 + 1, QChar(u'é')), valor});
  }
  t.commit();
  EXPECT_EQ(rowCount(), 500);

  DataSet ds;
  TransactionHandle r(*db_);
  // Row 29 has the longest text, and 29 % 3 is 2, so its value is 29 + 0.25. The id is bound as a
  // 64-bit number although the column is an integer.
  StatementHandle(*db_, r, "select nome, valor from tipos where id = ?").fetchAll({qlonglong(29)}, ds);
  EXPECT_EQ(ds.fieldAt(0).AsString(), QString(30, QChar(u'é')));
  EXPECT_DOUBLE_EQ(ds.fieldAt(1).AsFloat(), 29.25);
}

TEST_F(FbApiTest, EngineErrorsCarryTheEngineMessage) {
  TransactionHandle t(*db_);
  try {
    StatementHandle(*db_, t, "select * from tabela_que_nao_existe");
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("Table unknown")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("TABELA_QUE_NAO_EXISTE")) << e.message().toStdString();
  }
  try {
    AttachmentHandle::attach(test::testFolder() + "/nao/existe.fdb", "SYSDBA", "");
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("/nao/existe.fdb")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << e.message().toStdString();
  }
}

TEST_F(FbApiTest, DetachingRollsBackWhatIsOpen) {
  QString path = test::freshDatabasePath("detach");
  {
    auto db = test::createDatabase(path, {"create table t (n integer)"});
    TransactionHandle open(*db);
    StatementHandle(*db, open, "insert into t values (1)").execute();
    // The reverse of the usual order: the transaction object is still alive when its attachment
    // goes. It must know that it is closed, so that its own end does not reach for an attachment
    // that is gone.
    db.reset();  // the transaction dies with the attachment
    EXPECT_FALSE(open.isOpen());
  }
  // A new attachment to the same file shows what was really stored: the uncommitted row is not
  // there.
  auto db = AttachmentHandle::attach(path, "SYSDBA", "");
  DataSet ds;
  TransactionHandle t(*db);
  StatementHandle(*db, t, "select count(*) from t").fetchAll({}, ds);
  EXPECT_EQ(ds.fieldAt(0).AsInteger(), 0);
}

// The test program's embedded engine meets no other process's in the machine's shared lock
// folder: it keeps its lock files in a folder of this process, which the programs it starts
// inherit.
TEST(EngineLockFolder, TheTestsEmbeddedEngineLocksInAFolderOfItsOwn) {
  const QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
  ASSERT_FALSE(folder.isEmpty());
  // canonicalPath() resolves links, so a link to the shared folder would be noticed too.
  EXPECT_NE(QDir(folder).canonicalPath(), QStringLiteral("/tmp/firebird"));
  // Creating a database makes the engine start and write its lock files, which the next check
  // looks for.
  test::createDatabase(test::freshDatabasePath("trava"));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/fb_init")));
}

}  // namespace
}  // namespace mercalis

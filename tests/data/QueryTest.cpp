#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <limits>

#include "TestDatabases.h"
#include "fixtures/ProcessLocale.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "platform/Error.h"

namespace mercalis {
namespace {

class QueryTest : public ::testing::Test {
 protected:
  // ZEL_INI is set before anything connects, and TearDown removes it so that the value does not
  // pass to other tests in the same process.
  void SetUp() override {
    qputenv("ZEL_INI", (test::testFolder() + "/sem-arquivo.ini").toLocal8Bit());
    QString path = test::freshDatabasePath("query");
    test::createDatabase(
        path, {"create table produtos (codigo integer not null primary key, referencia bigint, pequeno smallint,"
               " preco double precision, custo numeric(15,2), nome varchar(30), cor char(3), chegada date,"
               " alterado timestamp, hora time, ativo smallint, obs blob sub_type text)"});
    db_.setDatabaseName(path);
    db_.Params() << "user_name=SYSDBA" << "password=x";
    q_.Database = &db_;
    q_.Transaction = &t_;
  }
  void TearDown() override { qunsetenv("ZEL_INI"); }

  // The calling order of the screens for a change.
  void change(const QString& sql, const std::function<void(TKestIBQuery&)>& set = {}) {
    // A change that threw never reached its Commit, so its transaction is still active here.
    // Switching it off rolls that work back before the next one starts.
    t_.setActive(false);
    t_.StartTransaction();
    q_.SQL().setText(sql);
    // Parameters are set after the text because a new text rebuilds them; values given earlier
    // would be lost.
    if (set) set(q_);
    q_.ExecSQL();
    t_.Commit();
  }
  // And for a read.
  void read(const QString& sql, const std::function<void(TKestIBQuery&)>& set = {}) {
    t_.setActive(false);
    t_.setActive(true);
    q_.Close();
    q_.SQL().setText(sql);
    if (set) set(q_);
    q_.Open();
  }

  // The order of these members matters: the transaction takes the address of the connection, and
  // the query points at both. Destruction runs in reverse, so the query goes first and the
  // connection last.
  TKestIBDatabase db_{"AIBZEL"};
  TKestIBTransaction t_{&db_};
  TKestIBQuery q_{"Qry_Produtos"};
};

// Adds a 21-character piece until the text has at least 122,880 characters: 5,852 pieces, 122,892
// characters. That is more than the 65,535 bytes one BLOB segment can hold, so a value cut at one
// segment would show.
QString bigObs() {
  QString text;
  while (text.size() < 120 * 1024) text += QStringLiteral("Observação comprida; ");
  return text;
}

TEST_F(QueryTest, EveryParameterTypeRoundTripsThroughATable) {
  const QString insert =
      "insert into produtos (codigo, referencia, pequeno, preco, custo, nome, cor, chegada, alterado, hora, ativo, obs)"
      " values (:xCodigo, :xReferencia, :xPequeno, :xPreco, :xCusto, :xNome, :xCor, :xChegada, :xAlterado, :xHora,"
      " :xAtivo, :xObs)";
  // Exactly fills varchar(30). The five letters and signs outside ASCII take one byte each in
  // Windows-1252, but in UTF-8 the same text needs 36 bytes, so a length check that counted UTF-8
  // bytes would refuse it.
  const QString name30 = QStringLiteral("Pneu Traseiro Ç/ Câmara Ñ º€!!");
  ASSERT_EQ(name30.size(), 30);
  change(insert, [&](TKestIBQuery& q) {
    // The values sit at the ends of their types' ranges where there is one, so a narrower
    // conversion on the way in or out would change them.
    q.ParamByName("xCodigo").setAsInteger(std::numeric_limits<int32_t>::min());
    q.ParamByName("xReferencia").setAsLargeInt(std::numeric_limits<int64_t>::max());
    q.ParamByName("xPequeno").setAsSmallInt(-32768);
    q.ParamByName("xPreco").setAsFloat(-1234.5678);
    q.ParamByName("xCusto").setAsCurrency(99.99);
    q.ParamByName("xNome").setAsString(name30);
    q.ParamByName("xCor").setAsString("AZ");
    q.ParamByName("xChegada").setAsDate(QDate(1889, 11, 15));
    q.ParamByName("xAlterado").setAsDateTime(QDateTime(QDate(2024, 3, 7), QTime(15, 30, 1, 250)));
    q.ParamByName("xHora").setAsTime(QTime(23, 59, 59));
    q.ParamByName("xAtivo").setAsBoolean(true);
    q.ParamByName("xObs").setAsMemo(bigObs());
  });
  // The text is the same as in the first insert, yet the first row's values must not carry over:
  // setText has to leave the parameters without values.
  change(insert, [&](TKestIBQuery& q) {
    q.ParamByName("xCodigo").setAsInteger(std::numeric_limits<int32_t>::max());
    q.ParamByName("xObs").setAsMemo("");  // every other parameter is never set: NULL
  });

  // The limit is bound as a 64-bit value against a 32-bit column. At 2147483647 it lets both rows
  // through, and the order puts the lowest code first.
  read("select * from produtos where codigo <= :xMax order by codigo",
       [](TKestIBQuery& q) { q.ParamByName("xMax").setAsLargeInt(std::numeric_limits<int32_t>::max()); });
  ASSERT_EQ(q_.RecordCount(), 2);
  EXPECT_FALSE(t_.Active());  // Open commits
  EXPECT_EQ(q_.FieldByName("CODIGO").AsInteger(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(q_.FieldByName("REFERENCIA").AsLargeInt(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(q_.FieldByName("PEQUENO").AsInteger(), -32768);
  EXPECT_DOUBLE_EQ(q_.FieldByName("PRECO").AsFloat(), -1234.5678);
  EXPECT_DOUBLE_EQ(q_.FieldByName("CUSTO").AsFloat(), 99.99);
  EXPECT_EQ(q_.FieldByName("NOME").AsString(), name30);
  // The column is char(3), which the database pads to "AZ" and a space; the field gives the text
  // without the padding.
  EXPECT_EQ(q_.FieldByName("COR").AsString(), "AZ");
  EXPECT_EQ(q_.FieldByName("CHEGADA").AsDate(), QDate(1889, 11, 15));
  EXPECT_EQ(q_.FieldByName("ALTERADO").AsDateTime(), QDateTime(QDate(2024, 3, 7), QTime(15, 30, 1, 250)));
  EXPECT_EQ(q_.FieldByName("HORA").AsTime(), QTime(23, 59, 59));
  // A Boolean parameter bound to a smallint column is stored as 1.
  EXPECT_EQ(q_.FieldByName("ATIVO").AsInteger(), 1);
  EXPECT_EQ(q_.FieldByName("OBS").AsString(), bigObs());

  q_.Next();
  EXPECT_EQ(q_.FieldByName("CODIGO").AsInteger(), std::numeric_limits<int32_t>::max());
  for (const char* name : {"REFERENCIA", "PEQUENO", "PRECO", "CUSTO", "NOME", "COR", "CHEGADA", "ALTERADO", "HORA",
                           "ATIVO"})
    EXPECT_TRUE(q_.FieldByName(name).IsNull()) << name;
  // An empty memo is stored as an empty BLOB and stays distinct from NULL, although both read as
  // an empty string.
  EXPECT_FALSE(q_.FieldByName("OBS").IsNull());
  EXPECT_EQ(q_.FieldByName("OBS").AsString(), "");
}

// The embedded engine runs in this process and writes a number it turns into text with printf:
// under a clerk's locale that was "118,9000000000000".
TEST_F(QueryTest, ANumberTheEngineTurnsIntoTextKeepsItsPointUnderEveryLocale) {
  change("insert into produtos (codigo, preco, custo) values (1, 118.9, 1.89)");
  for (const char* name : test::numberLocales()) {
    SCOPED_TRACE(name);
    const test::ProcessLocale locale(name);
    ASSERT_TRUE(locale.ok()) << name << " is not generated on this machine (build.sh generates it)";
    read("select cast(preco as varchar(30)) as preco, preco || '' as junto, cast(custo as varchar(30)) as custo,"
         " cast(cast(1.5e300 as double precision) as varchar(30)) as grande from produtos");
    EXPECT_EQ(q_.FieldByName("PRECO").AsString().toStdString(), "118.9000000000000");
    EXPECT_EQ(q_.FieldByName("JUNTO").AsString().toStdString(), "118.9000000000000");
    EXPECT_EQ(q_.FieldByName("CUSTO").AsString().toStdString(), "1.89");
    EXPECT_EQ(q_.FieldByName("GRANDE").AsString().toStdString(), "1.500000000000000e+300");
  }
}

TEST_F(QueryTest, RefusedTextWritesNothing) {
  try {
    change("insert into produtos (codigo, nome) values (:c, :n)", [](TKestIBQuery& q) {
      q.ParamByName("c").setAsInteger(1);
      // The emoji has no code in Windows-1252. The error leaves change before its Commit, and read
      // then drops the open transaction.
      q.ParamByName("n").setAsString(QStringLiteral("Capacete \U0001F3CD"));
    });
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("Windows-1252")) << e.message().toStdString();
  }
  read("select codigo from produtos");
  EXPECT_EQ(q_.RecordCount(), 0);
  EXPECT_EQ(q_.fieldCount(), 1);  // a result with no rows still has its fields
  EXPECT_TRUE(q_.Active());
}

TEST_F(QueryTest, TextLongerThanItsColumnIsRefusedWithItsOwnLength) {
  t_.setActive(true);
  q_.SQL().setText("insert into produtos (codigo, nome) values (1, :xNome)");
  // One statement text serves the whole loop, and long and short values alternate, so a length
  // remembered from an earlier run would show in the message. The last value fits exactly: 30
  // letters, though 60 bytes in UTF-8.
  for (int length : {31, 5, 35, 32, 30}) {
    SCOPED_TRACE(length);
    q_.ParamByName("xNome").setAsString(QString(length, u'Ç'));
    // Turns the outcome into a value: the error's message, or an empty string when the insert ran.
    const QString message = [&] {
      try {
        q_.ExecSQL();
      } catch (const Error& e) {
        return e.message();
      }
      return QString();
    }();
    if (length <= 30) {
      EXPECT_EQ(message, "");
      // An accepted insert used primary key 1. Rolling it back frees the key for the next length;
      // a refused one wrote nothing and needs no new transaction.
      t_.setActive(false);
      t_.setActive(true);
    } else {
      EXPECT_TRUE(message.contains(QStringLiteral("expected length 30, actual %1").arg(length))) << message.toStdString();
    }
  }
}

TEST_F(QueryTest, OpenCopyIsDetachedAndReadOnly) {
  for (int i = 1; i <= 3; ++i)
    change("insert into produtos (codigo, nome) values (:c, :n)", [&](TKestIBQuery& q) {
      q.ParamByName("c").setAsInteger(i);
      q.ParamByName("n").setAsString(QStringLiteral("Item %1").arg(i));
    });
  read("select codigo, nome from produtos order by codigo");
  // The rows were copied by Open, so counting, moving and reading go on without the connection.
  // Only closing the query empties it.
  db_.Close();
  EXPECT_EQ(q_.RecordCount(), 3);
  q_.Last();
  EXPECT_EQ(q_.FieldByName("NOME").AsString(), "Item 3");
  EXPECT_TRUE(q_.ReadOnly());
  EXPECT_THROW(q_.Edit(), Error);
  q_.Close();
  EXPECT_EQ(q_.RecordCount(), 0);
}

TEST_F(QueryTest, AFetchThatFailsHalfWayLeavesNoRowsAndNoFieldsForTheNextOpen) {
  for (int i = 1; i <= 5; ++i)
    change("insert into produtos (codigo) values (:c)", [&](TKestIBQuery& q) { q.ParamByName("c").setAsInteger(i); });
  try {
    // Code 1 gives 10 / -2 = -5 and code 2 gives 10 / -1 = -10, so two good rows come before the
    // division by zero. Neither may remain in the query.
    read("select 10 / (codigo - 3) as x from produtos order by codigo");  // fails at the third row
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("divide by zero")) << e.message().toStdString();
  }
  EXPECT_FALSE(q_.Active());
  EXPECT_EQ(q_.RecordCount(), 0);
  EXPECT_TRUE(t_.Active());  // nothing is rolled back by the query

  read("select codigo from produtos order by codigo");
  EXPECT_EQ(q_.RecordCount(), 5);
  EXPECT_EQ(q_.FieldByName("CODIGO").AsInteger(), 1);
  // The column of the failed select must not survive beside those of the new one.
  EXPECT_EQ(q_.FindField("X"), nullptr);
}

TEST_F(QueryTest, ExecSqlLeavesCommittingToTheCaller) {
  t_.setActive(false);
  t_.StartTransaction();
  q_.SQL().setText("insert into produtos (codigo) values (1)");
  q_.ExecSQL();
  EXPECT_TRUE(t_.Active());
  t_.setActive(false);  // rolled back
  read("select codigo from produtos");
  EXPECT_EQ(q_.RecordCount(), 0);

  // Open commits what ran before it in the same transaction.
  t_.StartTransaction();
  // StartTransaction could follow read directly because Open had already ended the transaction.
  q_.SQL().setText("insert into produtos (codigo) values (2)");
  q_.ExecSQL();
  q_.SQL().setText("select codigo from produtos");
  q_.Open();
  // This would roll back an open transaction. Row 2 survives because Open had committed it, while
  // row 1 above was lost.
  t_.setActive(false);
  read("select codigo from produtos");
  EXPECT_EQ(q_.RecordCount(), 1);
}

TEST_F(QueryTest, TextBlobsAreReadWhenNeededInTheQuerysTransactionWhichEndsWhenAllAreRead) {
  t_.setActive(false);
  t_.StartTransaction();
  for (int i = 1; i <= 4; ++i) {
    q_.SQL().setText("insert into produtos (codigo, obs) values (:c, :o)");
    q_.ParamByName("c").setAsInteger(i);
    if (i == 2)
      q_.ParamByName("o").Clear();
    else
      q_.ParamByName("o").setAsMemo(i == 3 ? bigObs() : QStringLiteral("obs %1").arg(i));
    q_.ExecSQL();
  }
  q_.SQL().setText("select codigo, obs from produtos order by codigo");
  q_.Open();
  EXPECT_FALSE(t_.Active());
  EXPECT_EQ(q_.unreadCount(), 3);

  // Counts through a query and transaction of its own, both gone on return, so it leaves the state
  // of q_ and t_ alone.
  const auto countOn = [](TKestIBDatabase& db, const char* sql) {
    TKestIBTransaction transaction(&db);
    TKestIBQuery count("Contagem");
    count.Database = &db;
    count.Transaction = &transaction;
    count.SQL().setText(sql);
    count.Open();
    return count.FieldByName("N").AsInteger();
  };
  // The inserts are committed: another connection sees them while the BLOBs wait.
  TKestIBDatabase other("Outro");
  other.setDatabaseName(db_.DatabaseName());
  other.Params() = db_.Params();
  EXPECT_EQ(countOn(other, "select count(*) as n from produtos"), 4);
  // The query's transaction stays open beside a new one on the same connection.
  const char* const transactions =
      "select count(*) as n from mon$transactions where mon$attachment_id = current_connection";
  // One is the counting query's own transaction, the other is the one kept for the unread BLOBs.
  EXPECT_EQ(countOn(db_, transactions), 2);

  // Reading record 4 fetches that text alone: the unread count goes from 3 to 2, with record 1 and
  // record 3 still waiting.
  q_.setRecNo(4);
  EXPECT_EQ(q_.FieldByName("OBS").AsString(), "obs 4");
  EXPECT_EQ(q_.unreadCount(), 2);
  q_.readAllDeferred();
  EXPECT_EQ(countOn(db_, transactions), 1);  // ended once every value was read

  // Closing the connection before the values are read leaves them readable.
  read("select codigo, obs from produtos order by codigo");
  db_.Close();
  q_.setRecNo(3);
  EXPECT_EQ(q_.FieldByName("OBS").AsString(), bigObs());
  q_.First();
  EXPECT_EQ(q_.FieldByName("OBS").AsString(), "obs 1");
  q_.Next();
  EXPECT_TRUE(q_.FieldByName("OBS").IsNull());
}

TEST_F(QueryTest, ParamByNameAndTheRebuildingOfParameters) {
  q_.SQL().setText("select * from produtos where codigo = :xCodigo and nome like :xNome");
  ASSERT_EQ(q_.Params().Count(), 2);
  // Names are matched without regard to case, and the result is the parameter itself, not a copy.
  EXPECT_EQ(&q_.ParamByName("XCODIGO"), &q_.Params()[0]);
  try {
    q_.ParamByName("xPreco");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Qry_Produtos: Parameter 'xPreco' not found");
  }

  q_.ParamByName("xCodigo").setAsInteger(7);
  QStringList same = q_.SQL().lines();
  q_.SQL().assign(same);
  EXPECT_EQ(q_.ParamByName("xCodigo").Value().toInt(), 7);  // same text: kept

  q_.SQL().Clear();
  EXPECT_EQ(q_.Params().Count(), 0);
  q_.SQL().assign(same);
  EXPECT_TRUE(q_.ParamByName("xCodigo").IsNull());  // cleared first: lost

  q_.ParamByName("xCodigo").setAsInteger(8);
  q_.SQL().Add("order by nome");
  EXPECT_TRUE(q_.ParamByName("xCodigo").IsNull());  // any change rebuilds
  // Text ends each line with a line break, the last one included.
  EXPECT_EQ(q_.SQL().Text(),
            "select * from produtos where codigo = :xCodigo and nome like :xNome\norder by nome\n");
}

TEST_F(QueryTest, FieldsDefinedBeforeOpenAreKeptAndFilledByName) {
  change("insert into produtos (codigo, nome, preco) values (5, 'Selim', 10)");
  // Once fields are defined, Open builds none for other columns: CODIGO is selected but has no
  // field. The columns come in another order than the fields, so matching has to go by name.
  Field& nome = q_.addField("NOME", FieldType::String, 30);
  nome.setDisplayLabel("Nome");
  q_.addField("PRECO", FieldType::Float);
  q_.addField("DOBRO", FieldType::Float, 0, FieldKind::Calculated);
  // DOBRO has no column in the result and is worked out from the record: 10 * 2 = 20.
  q_.setOnCalcFields([](DataSet& ds) {
    ds.FieldByName("DOBRO").setAsFloat(ds.FieldByName("PRECO").AsFloat() * 2);
  });
  // The second round shows that reopening keeps the definitions, the label included.
  for (int round = 0; round < 2; ++round) {
    read("select codigo, preco, nome from produtos");
    ASSERT_EQ(q_.fieldCount(), 3);
    EXPECT_EQ(q_.FieldByName("NOME").DisplayLabel(), "Nome");
    EXPECT_EQ(q_.FieldByName("NOME").AsString(), "Selim");
    EXPECT_EQ(q_.FieldByName("NOME").Origin(), "PRODUTOS.NOME");
    EXPECT_DOUBLE_EQ(q_.FieldByName("DOBRO").AsFloat(), 20.0);
    EXPECT_EQ(q_.FindField("CODIGO"), nullptr);
  }
  try {
    read("select codigo from produtos");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Qry_Produtos: Field 'NOME' not found");
  }
  try {
    // The alias gives a char column the name of the Float field, so the name is found and the type
    // is what fails.
    read("select codigo, nome, cor as preco from produtos");
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Qry_Produtos: Type mismatch for field 'PRECO', expecting: Float actual: String");
  }
}

TEST_F(QueryTest, QueryWithoutConnectionPiecesSaysWhatIsMissing) {
  TKestIBQuery lone("Qry_Geral");
  lone.SQL().setText("select 1 from rdb$database");
  try {
    lone.Open();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Qry_Geral: Database not assigned");
  }
  // With the connection in place the next missing piece is named, this time through ExecSQL.
  lone.Database = &db_;
  try {
    lone.ExecSQL();
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "Qry_Geral: Transaction not assigned");
  }
}

// A control character never reaches a stored text, whichever screen binds it; a text of several
// lines keeps its line breaks and tabs.
TEST_F(QueryTest, ABoundTextWithAControlCharacterIsRefusedBeforeTheStatementRuns) {
  const QString withNul = QStringLiteral("PNEU") + QChar(0) + QStringLiteral("ARO");
  for (const QString& refused : {withNul, QStringLiteral("A\x1b"), QStringLiteral("DEL\x7f")}) {
    try {
      change("insert into produtos (codigo, nome) values (1, :xNome)",
             [&](TKestIBQuery& q) { q.ParamByName("xNome").setAsString(refused); });
      // Unlike FAIL, this does not leave the test, so the remaining characters are still tried.
      ADD_FAILURE() << "stored " << refused.toStdString();
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith("O texto não pode conter")) << e.message().toStdString();
    }
  }
  read("select count(*) as n from produtos");
  EXPECT_EQ(q_.FieldByName("N").AsInteger(), 0);

  // Carriage return, line feed and tab are control characters too, but are accepted and come back
  // unchanged.
  const QString lines = QStringLiteral("linha 1\r\nlinha 2\tcoluna");
  change("insert into produtos (codigo, nome, obs) values (2, 'X', :xObs)",
         [&](TKestIBQuery& q) { q.ParamByName("xObs").setAsString(lines); });
  read("select obs from produtos where codigo = 2");
  EXPECT_EQ(q_.FieldByName("OBS").AsString(), lines);
}

}  // namespace
}  // namespace mercalis

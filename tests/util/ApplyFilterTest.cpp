/*
 * Runs ApplyFilter against a real embedded Firebird table while a timer plays the user in the
 * modal filter dialog. ApplyFilter blocks until the dialog closes, so the answer must be queued
 * before the call; the fixture's filter() does both and tells whether a dialog appeared. The tests
 * then compare the query's statement, its Tag (1 while a filter is in place, otherwise 0), the
 * saved statement and the rows returned. The database is shared by the suite, whereas the query
 * and the recorded message boxes are new for each test.
 */
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/firebird/FbApi.h"
#include "fixtures/QtPrinters.h"
#include "platform/dialogs/Dialogs.h"
#include "util/ApplyFilter.h"
#include "util/FilterSql.h"
#include "util/TFormFiltro.h"

using namespace mercalis;

namespace {

// What the user does in the filter dialog; an empty field means Esc.
struct UserChoice {
  QString field;
  // Its numeric value is also the position in the dialog's list, as answerFilterDialog counts key
  // presses by it.
  FilterComparison comparison = FilterComparison::Equal;
  QString first;
  QString second = {};  // only "ENTRE" uses it
};

// Types as a keyboard does; a letter beyond ASCII (Cyrillic, say) arrives as the key's text.
void typeText(QWidget* edit, const QString& text) {
  for (QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(edit, ch.toLatin1());
      continue;
    }
    // QTest's keyClick takes a plain char, which cannot carry such a letter, so the press and
    // release are built by hand with the letter as their text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
    QApplication::sendEvent(edit, &release);
  }
}

// Acts on the dialog when it opens: picks the field by typing its name, the comparison with the
// arrow keys, types the values, moving on with Enter, and clicks OK (or presses Esc).
void answerFilterDialog(const UserChoice& choice, bool* shown) {
  // A zero timer fires as soon as an event loop runs, which is the dialog's own if one opens. The
  // pointer must stay valid until then.
  QTimer::singleShot(0, [choice, shown] {
    auto* form = qobject_cast<TFormFiltro*>(QApplication::activeModalWidget());
    // Without a dialog nothing is typed and the flag stays false, which is how a test learns that
    // none was shown.
    if (!form) return;
    *shown = true;
    if (choice.field.isEmpty()) {
      QTest::keyClick(form->CCampos(), Qt::Key_Escape);
      return;
    }
    form->CCampos()->setFocus();
    QTest::keyClicks(form->CCampos(), choice.field);
    QTest::keyClick(form->CCampos(), Qt::Key_Return);
    // Home goes to the first entry, then a comparison whose value is 3 takes three Downs. This
    // holds only while the list and the enum keep the same order.
    QTest::keyClick(form->CCondicoes(), Qt::Key_Home);
    for (int i = 0; i < int(choice.comparison); ++i) QTest::keyClick(form->CCondicoes(), Qt::Key_Down);
    QTest::keyClick(form->CCondicoes(), Qt::Key_Return);
    typeText(form->EValor1(), choice.first);
    QTest::keyClick(form->EValor1(), Qt::Key_Return);
    // The second value is typed only when the chosen comparison makes its field visible.
    if (form->EValor2()->isVisible()) typeText(form->EValor2(), choice.second);
    QTest::mouseClick(form->BtOk(), Qt::LeftButton);
  });
}

class ApplyFilterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new QTemporaryDir();
    path = folder->path() + QStringLiteral("/filtro.fdb");
    auto attachment = fb::AttachmentHandle::create(path, QStringLiteral("SYSDBA"), QString());
    attachment->executeImmediate(QStringLiteral(
        "CREATE TABLE PRODUTOS (CODIGO INTEGER NOT NULL, NOME VARCHAR(30), DORVAL1 DOUBLE PRECISION, "
        "ULTIMA_CHEGADA DATE, OBS BLOB SUB_TYPE TEXT)"));
    // The rows are picked to tell the cases apart: two share 12.5, one name holds a quote, one
    // date is null, and 5000010 lies beyond the limit in kList, so it appears only under
    // statements without that limit.
    for (const char* row : {"10, 'AMORTECEDOR DIANT', 120.5, '2024-03-01', 'TROCAR EM PARES'",
                            "15, 'AMORTECEDOR TRAS', 12.5, '2024-02-10', NULL",
                            "20, 'PNEU ARO 26', 45, '2023-12-01', NULL",
                            "30, 'O''BRIEN CORRENTE', 12.5, NULL, NULL",
                            "5000010, 'AMORTECEDOR PROMO', 99, '2024-03-05', NULL"})
      attachment->executeImmediate(QStringLiteral("INSERT INTO PRODUTOS VALUES (%1)").arg(QLatin1String(row)));
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the folder and the database file in it.
    delete folder;
    folder = nullptr;
  }

  void SetUp() override {
    database.UseRegProps = false;
    database.setDatabaseName(path);
    database.Params() << QStringLiteral("user_name=SYSDBA");
    query.Database = &database;
    query.Transaction = &transaction;
    // This is a global that outlives each test; a statement left by an earlier one would spoil the
    // check that cancelling saves nothing.
    SavedFilterSql.clear();
  }

  // Tag is reset because a query still marked 1 would have its saved statement restored by the
  // next ApplyFilter, with no dialog.
  void openList(const QString& sql) {
    query.Close();
    query.SQL().setText(sql);
    query.Open();
    query.Tag = 0;
  }
  // The rows' codes, in the order the database returned them, sorted for comparison.
  std::vector<int> codes() {
    std::vector<int> result;
    for (query.First(); !query.Eof(); query.Next()) result.push_back(query.FieldByName(QStringLiteral("CODIGO")).AsInteger());
    // SQL promises no row order without ORDER BY, and most statements here have none.
    std::sort(result.begin(), result.end());
    return result;
  }
  // The timer holds a pointer to the local flag, so it must have fired before this returns. When
  // ApplyFilter opens no dialog, processEvents lets it fire harmlessly; otherwise it would write
  // to a dead variable or answer the next dialog.
  bool filter(const UserChoice& choice) {
    bool shown = false;
    answerFilterDialog(choice, &shown);
    ApplyFilter(query);
    QCoreApplication::processEvents();  // a timer not needed by a dialog still fires here
    return shown;
  }

  static inline QTemporaryDir* folder = nullptr;
  static inline QString path;
  // The declaration order counts: the transaction is given the database, and destruction runs
  // backwards, so the query goes first and the database last.
  TKestIBDatabase database{QStringLiteral("AIBZEL")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery query{QStringLiteral("Qry_Produtos")};
  std::vector<Dialogs::Request> boxes;
  // Records every request and answers at once, so no message box waits for a click. Declared after
  // boxes, it is removed before the vector it fills.
  ScopedResponder responder{[this](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  }};
};

const QString kList = QStringLiteral("SELECT * FROM PRODUTOS\nWHERE \n(CODIGO < 5000000)\n");
const std::vector<int> kAllNormal = {10, 15, 20, 30};

// One row of the table below: the starting statement, the user's answer, and the statement, rows
// and message box expected from them.
struct FilterCase {
  const char* what;
  QString sql;
  UserChoice choice;
  QString filteredSql;  // empty: the statement stays as it was
  std::vector<int> codes;
  QString box = {};  // the information box that says why the list stays unfiltered
};

const QString kUnfiltered = QStringLiteral("\nA lista continua sem filtro.");
const QString kNotANumber = QStringLiteral(
    " não é um número válido: escreva-o sem separador de milhares, com vírgula ou ponto antes dos decimais (1234,56).");

TEST_F(ApplyFilterTest, WritesTheConditionIntoTheStatementOrLeavesTheListUnfiltered) {
  // The typed text comes out in capitals: "amort" is searched as AMORT and "дет" is refused for
  // its "Д". In the date case 10/02/2024 is written '02/10/2024', 10 February: rows 10 (1 March)
  // and 15 (that very day) pass, 20 (December 2023) is too early and the null date of 30 never
  // compares as true.
  const std::vector<FilterCase> cases = {
      {"contains on a text field goes first after WHERE", kList,
       {"NOME", FilterComparison::Contains, "amort"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.NOME like '%AMORT%')  and  \n(CODIGO < 5000000)\n", {10, 15}},
      {"between on an integer field", kList, {"CODIGO", FilterComparison::Between, "10", "20"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.CODIGO between 10 and 20)  and  \n(CODIGO < 5000000)\n", {10, 15, 20}},
      {"an empty text value is rejected by the database", kList, {"NOME", FilterComparison::Equal, ""}, {}, kAllNormal},
      {"contains on an integer field drops the percent signs", kList, {"CODIGO", FilterComparison::Contains, "15"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.CODIGO like 15)  and  \n(CODIGO < 5000000)\n", {15}},
      {"a typed condition on an integer field never reaches the statement", kList,
       {"CODIGO", FilterComparison::Equal, "1 or 1=1"}, {}, kAllNormal,
       "'1 OR 1=1' não é um número inteiro válido." + kUnfiltered},
      {"nor does one on a float field", kList, {"DORVAL1", FilterComparison::Less, "1) or (1=1"}, {}, kAllNormal,
       "'1) OR (1=1'" + kNotANumber + kUnfiltered},
      {"a float with a thousands separator is refused, and said so", kList,
       {"DORVAL1", FilterComparison::Equal, "1.234,56"}, {}, kAllNormal, "'1.234,56'" + kNotANumber + kUnfiltered},
      {"a text that Windows-1252 cannot hold is refused, and said so", kList,
       {"NOME", FilterComparison::Contains, QStringLiteral("дет")}, {}, kAllNormal,
       QStringLiteral("O texto contém o caractere \"Д\", que o banco de dados não aceita (Windows-1252).") +
           kUnfiltered},
      {"a decimal comma is a decimal point", kList, {"DORVAL1", FilterComparison::Equal, "12,5"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.DORVAL1 = 12.5)  and  \n(CODIGO < 5000000)\n", {15, 30}},
      {"a quote in a text value is doubled", kList, {"NOME", FilterComparison::Equal, "o'brien corrente"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.NOME = 'O''BRIEN CORRENTE')  and  \n(CODIGO < 5000000)\n", {30}},
      {"not like on a text field", kList, {"NOME", FilterComparison::NotContains, "AMORT"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.NOME not like '%AMORT%')  and  \n(CODIGO < 5000000)\n", {20, 30}},
      {"dates are written month first", kList, {"ULTIMA_CHEGADA", FilterComparison::GreaterOrEqual, "10/02/2024"},
       "SELECT * FROM PRODUTOS\nWHERE (PRODUTOS.ULTIMA_CHEGADA >= '02/10/2024')  and  \n(CODIGO < 5000000)\n",
       {10, 15}},
      {"a statement without WHERE gets one before ORDER BY", "SELECT * FROM PRODUTOS\nORDER BY NOME\n",
       {"CODIGO", FilterComparison::Greater, "20"},
       "SELECT * FROM PRODUTOS WHERE  (PRODUTOS.CODIGO > 20) \nORDER BY NOME\n", {30, 5000010}},
      {"or at the end", "SELECT * FROM PRODUTOS\n", {"CODIGO", FilterComparison::LessOrEqual, "15"},
       "SELECT * FROM PRODUTOS\n WHERE  (PRODUTOS.CODIGO <= 15) \n", {10, 15}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.what);
    openList(c.sql);
    // All the cases run in one fixture object, so the boxes of the previous one must go first.
    boxes.clear();
    EXPECT_TRUE(filter(c.choice));
    if (c.box.isEmpty()) {
      // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
      // on an empty vector.
      EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
    } else {
      // An ASSERT, since the next lines read boxes[0].
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Information);
      EXPECT_EQ(boxes[0].text, c.box);
    }
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.SQL().Text(), c.filteredSql.isEmpty() ? c.sql : c.filteredSql);
    EXPECT_EQ(query.Tag, c.filteredSql.isEmpty() ? 0 : 1);
    // The original statement is saved even when the value is then refused; only cancelling leaves
    // it empty.
    EXPECT_EQ(SavedFilterSql, c.sql);
    // The rows show that the statement was really run again: "12,5" becomes 12.5 and finds 15 and
    // 30.
    EXPECT_EQ(codes(), c.codes);
  }
}

TEST_F(ApplyFilterTest, TheNextUseRestoresTheSavedStatementWithoutTheDialog) {
  openList(kList);
  ASSERT_TRUE(filter({"NOME", FilterComparison::Contains, "PNEU"}));
  ASSERT_EQ(query.Tag, 1);
  EXPECT_EQ(codes(), std::vector<int>{20});

  // The choice given here is never typed, as no dialog opens to take it.
  EXPECT_FALSE(filter({"NOME", FilterComparison::Contains, "X"})) << "no dialog";
  EXPECT_EQ(query.Tag, 0);
  EXPECT_EQ(query.SQL().Text(), kList);
  EXPECT_EQ(codes(), kAllNormal);

  // A statement changed by a new search since the filter: the saved one comes back all the same.
  ASSERT_TRUE(filter({"NOME", FilterComparison::Contains, "PNEU"}));
  // Done by hand and not through openList, which would reset Tag and so hide the filter from the
  // next call.
  query.Close();
  query.SQL().setText(QStringLiteral("SELECT * FROM PRODUTOS WHERE CODIGO = 30\n"));
  query.Open();
  EXPECT_FALSE(filter({}));
  EXPECT_EQ(query.SQL().Text(), kList);
  EXPECT_EQ(query.Tag, 0);
}

TEST_F(ApplyFilterTest, CancellingChangesNothing) {
  openList(kList);
  EXPECT_TRUE(filter({}));
  EXPECT_TRUE(query.Active());
  EXPECT_EQ(query.Tag, 0);
  EXPECT_EQ(query.SQL().Text(), kList);
  // SetUp emptied it, so ApplyFilter saves the statement only once the dialog is accepted.
  EXPECT_TRUE(SavedFilterSql.isEmpty());
  EXPECT_EQ(codes(), kAllNormal);
}

TEST_F(ApplyFilterTest, AnUnreadableDateGoesToTheCallerWithTheQueryClosed) {
  openList(kList);
  bool shown = false;
  // Called directly because the exception would leave filter() before it could return whether the
  // dialog was shown.
  answerFilterDialog({"ULTIMA_CHEGADA", FilterComparison::Equal, "31/02/2024"}, &shown);
  try {
    ApplyFilter(query);
    ADD_FAILURE() << "no conversion error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("'31/02/2024' não é uma data válida"));
  }
  EXPECT_TRUE(shown);
  // Unlike a refused number, which leaves the list open with a message box, a bad date leaves the
  // query closed and the error to the caller. The statement and Tag are still those of the
  // unfiltered list.
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(query.SQL().Text(), kList);
  EXPECT_EQ(query.Tag, 0);
}

}  // namespace

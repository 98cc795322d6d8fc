// "Montag." of the main screen opens the stock-exit screen on the branch the screen shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "screens/MainScreenSession.h"
#include "screens/exits/TFormSaida.h"

namespace mercalis::test {
namespace {

// Starts a main-screen session as VENDEDOR, clicks the button and inspects the modal screen from
// inside its own event loop. The product code and name are read from the main screen first, so
// that typing the code into the exits screen can be checked against the same product.
TEST(MontagemCommand, OpensTheExitsOfTheUserOnTheMainConnection) {
  TestDatabaseSet set({.demo = true, .products = 30});
  MainScreenSession session(set.branch(BranchId::Dorval), "VENDEDOR");
  ASSERT_NE(session.screen, nullptr);
  QToolButton* montagem = session.screen->btMontagem;
  EXPECT_TRUE(montagem->isEnabled()) << "no right guards it";
  const int code = session.codeAtCursor();
  const QString name = session.screen->Qry_Produtos.FieldByName("NOME").AsString();

  bool shown = false;
  // Queued before the click, because click() returns only when the modal screen closes; the zero
  // timer fires once that screen's event loop runs.
  QTimer::singleShot(0, [&] {
    auto* exits = qobject_cast<TFormSaida*>(QApplication::activeModalWidget());
    ASSERT_NE(exits, nullptr);
    shown = true;
    EXPECT_EQ(exits->windowTitle(), "Montagem");
    EXPECT_EQ(exits->Usuario, "VENDEDOR");
    EXPECT_EQ(exits->LLancado->text(), "Lançado: VENDEDOR");
    EXPECT_EQ(exits->LData->text(), "Data: " + QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(exits->Grade1->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(86, 125, 176));
    QTest::keyClicks(exits->ECodigo, QString::number(code));
    QTest::keyClick(exits->ECodigo, Qt::Key_Return);
    EXPECT_TRUE(exits->LNome2->text().startsWith(name)) << exits->LNome2->text().toStdString();
    // Ends the modal loop, so that click() returns. A failed ASSERT leaves only the lambda, which
    // is why shown is checked after it.
    exits->reject();
  });
  montagem->click();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(session.boxes.empty());
}

}  // namespace
}  // namespace mercalis::test

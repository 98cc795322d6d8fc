// The observations of the current product: the dialog, its two ways in (the menu entry and a
// click on an OBS cell) and the update of the family in the connected database.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "plugin/Branch.h"
#include "screens/MainScreenSession.h"
#include "screens/OwnDemoSet.h"
#include "screens/main/ObservationsSql.h"

namespace mercalis::test {
namespace {

// Reads results from two sides: stored() asks the database itself, fontColourOfCurrentRow() asks
// the grid, so a test can tell a real write from a change that is only on the screen.
class Observations : public OwnDemoSet {
 protected:
  // Types into the memo of the observations dialog, then ends it with the given key or button.
  static std::function<void(QDialog&)> typeAnd(const QString& text, const char* button) {
    // The lambda runs later, inside the dialog's own event loop when typeAnd has long returned, so
    // it captures by value. `button` stays a bare pointer and must point to text that lives that
    // long, such as a literal.
    return [text, button](QDialog& dialog) {
      auto* memo = dialog.findChild<QPlainTextEdit*>("MObs");
      // Selecting everything first makes the typed text replace the present observation instead of
      // joining it.
      memo->selectAll();
      QTest::keyClicks(memo, text);
      // "Esc" is the one value that stands for a key. Anything else must be the object name of a
      // push button in the dialog, since the result of findChild is used at once.
      if (QString(button) == "Esc")
        QTest::keyClick(memo, Qt::Key_Escape);
      else
        dialog.findChild<QPushButton*>(button)->click();
    };
  }
  void openFromMenu() { screen().AlterarObservaes1->trigger(); }
  // Gives one entry for each row of the family, in code order, so a list of four equal texts means
  // that the product and its three copies all hold it.
  QStringList stored(BranchId branch, int reference) {
    QStringList values;
    for (const QVariantList& row : set_->queryRows(
             set_->branch(branch),
             QStringLiteral("select obs from produtos where codigo_referencia = %1 order by codigo").arg(reference)))
      values << row.first().toString();
    return values;
  }
  QColor fontColourOfCurrentRow() {
    DataGrid* grid = screen().Grade;
    // RecNo counts from 1 and model rows from 0, so record 1 is row 0.
    const QModelIndex cell = grid->model()->index(screen().Qry_Produtos.RecNo() - 1, grid->findColumn("NOME"));
    return grid->cellParams(cell, grid->font(), false).fontColor;
  }
};

// The filter is on the reference and not on the code, which is what carries one edit to the copies
// as well. The text is compared exactly, blanks included.
TEST(ObservationsSql, IsTheFamilyUpdateWithBoundParameters) {
  EXPECT_EQ(observationsUpdateSql(), "update produtos set obs =:xobs where codigo_referencia = :xcodigo_referencia");
}

TEST_F(Observations, TheDialogShowsTheProductsObservations) {
  // Triggering a disabled action does nothing, so without this check a disabled entry would only
  // show up later as a dialog that never opened.
  ASSERT_TRUE(screen().AlterarObservaes1->isEnabled());
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  const QString current = screen().Qry_Produtos.FieldByName("OBS").AsString();
  EXPECT_TRUE(withDialog([&] { openFromMenu(); }, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "FormObs");
    EXPECT_EQ(dialog.windowTitle(), "Observações");
    EXPECT_EQ(dialog.size(), QSize(482, 271));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    auto* memo = dialog.findChild<QPlainTextEdit*>("MObs");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->toPlainText(), current);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog.findChild<QPushButton*>("BtOk")->text(), "&OK");
    EXPECT_EQ(dialog.findChild<QPushButton*>("BtCancelar")->text(), "&Cacnelar");
    // Ends the modal loop; until then the call that opened the dialog does not return.
    dialog.reject();
  }));
}

TEST_F(Observations, CancelAndEscWriteNothing) {
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  const QStringList before = stored(BranchId::Dorval, 50001);
  const QString shown = screen().Qry_Produtos.FieldByName("OBS").AsString();
  // Both ways out are tried on the same product and compared with the same starting values, so a
  // write by the first would also fail the second.
  for (const char* end : {"BtCancelar", "Esc"}) {
    EXPECT_TRUE(withDialog([&] { openFromMenu(); }, typeAnd("nao gravar isto", end))) << end;
    EXPECT_EQ(stored(BranchId::Dorval, 50001), before) << end;
    EXPECT_EQ(screen().Qry_Produtos.FieldByName("OBS").AsString(), shown) << end;
    // The dialog must be gone before the next pass, because withDialog takes whatever modal widget
    // is active.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << end;
  }
  EXPECT_TRUE(session_->boxes.empty());
}

TEST_F(Observations, OkWritesTheFamilyInTheSelectedBranchOnlyAndTheRowTurnsMaroon) {
  QTest::keyClick(screen().CCDS, Qt::Key_Down);  // LUMARES
  ASSERT_EQ(screen().AIBZEL.DatabaseName(), set_->branch(BranchId::Lumares));
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  screen().Grade->setFocus();
  const QStringList dorval = stored(BranchId::Dorval, 50001);
  EXPECT_TRUE(withDialog([&] { openFromMenu(); }, typeAnd("  abc  ", "BtOk")));
  EXPECT_EQ(stored(BranchId::Lumares, 50001), QStringList(4, "  abc  ")) << "the product and its three copies";
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("OBS").AsString(), "  abc  ");
  EXPECT_NE(fontColourOfCurrentRow(), QColor(128, 0, 0)) << "three characters once trimmed";

  EXPECT_TRUE(withDialog([&] { openFromMenu(); }, typeAnd(QStringLiteral("observacao longa"), "BtOk")));
  EXPECT_EQ(stored(BranchId::Lumares, 50001), QStringList(4, QStringLiteral("observacao longa")));
  EXPECT_EQ(fontColourOfCurrentRow(), QColor(128, 0, 0));
  EXPECT_EQ(stored(BranchId::Dorval, 50001), dorval);
  EXPECT_EQ(stored(BranchId::Funta, 50001), dorval);
  EXPECT_TRUE(session_->boxes.empty());
  // Both saves stay as the product's history, closed, at LUMARES.
  const auto records = set_->queryRows(set_->support(),
                                       "select l.loja, l.estado, p.situacao, p.valores from pendencias_filiais p join "
                                       "pendencias_filiais_lojas l on l.operacao_id = p.operacao_id where p.operacao = "
                                       "'ALTERACAO_LOJA' order by p.momento");
  ASSERT_EQ(records.size(), 2);
  for (const QVariantList& r : records) {
    EXPECT_EQ(r[0].toString().trimmed(), "LUMARES");
    EXPECT_EQ(r[1].toString().trimmed(), "GRAVADO");
    EXPECT_EQ(r[2].toString().trimmed(), "FECHADA");
  }
  EXPECT_TRUE(records[1][3].toString().contains("\"antigo\":\"  abc  \"")) << records[1][3].toString().toStdString();
  EXPECT_TRUE(records[1][3].toString().contains("\"novo\":\"observacao longa\"")) << records[1][3].toString().toStdString();
}

TEST_F(Observations, AClickOnAnObsCellOpensTheDialog) {
  DataGrid* grid = screen().Grade;
  // Model row 1 is the second record, so the click has to move the cursor as well as open the
  // dialog.
  const QRect obsCell = grid->visualRect(grid->model()->index(1, grid->findColumn("OBS")));
  const int code = screen().Qry_Produtos.FieldByName("CODIGO").AsInteger();
  bool opened = withDialog([&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, obsCell.center()); },
                           typeAnd("pelo clique", "BtOk"));
  EXPECT_TRUE(opened);
  EXPECT_NE(session_->codeAtCursor(), code) << "the click chose the second row";
  // Read after the click, when the cursor is on the clicked row; read earlier it would name the
  // family of the row left behind.
  const int reference = screen().Qry_Produtos.FieldByName("CODIGO_REFERENCIA").AsInteger();
  EXPECT_TRUE(stored(BranchId::Dorval, reference).contains("pelo clique"));

  const QRect nomeCell = grid->visualRect(grid->model()->index(0, grid->findColumn("NOME")));
  // No dialog is expected from a NOME cell. The answer rejects one all the same, so that a wrong
  // opening fails the test instead of blocking it.
  EXPECT_FALSE(withDialog([&] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, nomeCell.center()); },
                          [](QDialog& dialog) { dialog.reject(); }));
}

TEST_F(Observations, AFailedUpdateIsShownAndTheRowStays) {
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  const QStringList before = stored(BranchId::Dorval, 50001);
  const QString shown = screen().Qry_Produtos.FieldByName("OBS").AsString();
  EXPECT_TRUE(withDialog([&] { openFromMenu(); }, [](QDialog& dialog) {
    // Cyrillic letters make the update fail. The error box has to quote the text, while the stored
    // rows and the row on the screen keep their earlier values.
    dialog.findChild<QPlainTextEdit*>("MObs")->setPlainText(QString::fromUtf8("Жук"));
    dialog.findChild<QPushButton*>("BtOk")->click();
  }));
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes.front().kind, Dialogs::Kind::Error);
  EXPECT_TRUE(session_->boxes.front().text.contains(QString::fromUtf8("Ж")));
  EXPECT_EQ(stored(BranchId::Dorval, 50001), before);
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("OBS").AsString(), shown);
}

// The observations hold several lines: line breaks and tabs are kept, a pasted NUL or other
// control character is refused before anything is written.
TEST_F(Observations, LinesAndTabsAreKeptAndAControlCharacterIsRefused) {
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  struct Case {
    QString text;
    bool stored;
  };
  const Case cases[] = {
      {QStringLiteral("linha 1\nlinha 2\tcoluna"), true},
      {QStringLiteral("antes") + QChar(0) + QStringLiteral("depois"), false},
      {QStringLiteral("sino\x07"), false},
  };
  for (const Case& c : cases) {
    // Boxes pile up over the session, so they are emptied for each case; otherwise the count of
    // one below would include earlier messages.
    session_->boxes.clear();
    // Taken anew in each pass because the first case does write: the two refused texts must leave
    // "linha 1\nlinha 2\tcoluna" in place, not the demo set's observation.
    const QStringList before = stored(BranchId::Dorval, 50001);
    EXPECT_TRUE(withDialog([&] { openFromMenu(); }, [&](QDialog& dialog) {
      dialog.findChild<QPlainTextEdit*>("MObs")->setPlainText(c.text);
      dialog.findChild<QPushButton*>("BtOk")->click();
    }));
    if (c.stored) {
      EXPECT_TRUE(session_->boxes.empty());
      EXPECT_EQ(stored(BranchId::Dorval, 50001), QStringList(4, c.text));
    } else {
      ASSERT_EQ(session_->boxes.size(), 1u);
      EXPECT_TRUE(session_->boxes.front().text.startsWith(QString::fromUtf8("O texto não pode conter")))
          << session_->boxes.front().text.toStdString();
      EXPECT_EQ(stored(BranchId::Dorval, 50001), before);
    }
  }
}

}  // namespace
}  // namespace mercalis::test

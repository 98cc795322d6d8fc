/*
 * Drives the modal column chooser over a grid of three products and checks what it leaves behind:
 * columns hidden or shown, and a "0" or "1" for each field in the settings. The chooser blocks its
 * caller, so each test queues a zero-delay timer first; its callback runs inside the dialog's own
 * event loop, sends keys or clicks, and closes the form with Esc. Settings go to a temporary
 * folder, which must be set up before anything is read or written.
 */
#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/grid/DataGrid.h"
#include "platform/grid/GridTestData.h"
#include "util/GridColumnChooser.h"
#include "util/TFormCampos.h"

using namespace mercalis;

namespace {

class ColumnChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These redirections affect only QSettings objects created afterwards, so they come before the
    // grid and the chooser are used. Both formats are covered, which keeps the tests off the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    ASSERT_TRUE(settingsDir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());

    ds = test::productTable(test::threeProducts());
    // The names of the screen and the grid become part of the settings key read in recorded(); the
    // panel's name in between does not.
    screen.setObjectName(QStringLiteral("FormPrincipal"));
    auto* panel = new QWidget(&screen);  // the grid sits in a panel of the screen
    panel->setObjectName(QStringLiteral("AdvPanel2"));
    new QVBoxLayout(&screen);
    screen.layout()->addWidget(panel);
    new QVBoxLayout(panel);
    grid = new DataGrid(panel);
    grid->setObjectName(QStringLiteral("Grade"));
    panel->layout()->addWidget(grid);
    grid->setColumns({GridColumn(QStringLiteral("CODIGO"), QStringLiteral("Código")),
                      GridColumn(QStringLiteral("NOME"), QStringLiteral("Nome")),
                      GridColumn(QStringLiteral("PRECO"), QStringLiteral("A Vista"))});
    grid->setDataSet(ds.get());
    screen.show();
  }
  // Detaches the dataset while both it and the grid still exist.
  void TearDown() override { grid->setDataSet(nullptr); }

  // Opens the chooser; while it is open, reads its lines and ticks or unticks the line at
  // `line` with the space bar, then closes it with Esc.
  QStringList chooseToggling(int line, bool useFieldNames, bool* hiddenWhileOpen = nullptr) {
    QStringList lines;
    // Queued before the chooser opens, because ChooseGridColumns returns only once the form is
    // closed. Capturing locals by reference works for the same reason: this function is still
    // waiting when the callback runs.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormCampos*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->objectName(), QStringLiteral("FormCampos"));
      EXPECT_EQ(form->windowTitle(), QStringLiteral("Campos"));
      auto* list = form->findChild<QListWidget*>(QStringLiteral("CCampos"));
      ASSERT_NE(list, nullptr);
      for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "[x]" : "[ ]");
      list->setFocus();
      list->setCurrentRow(line);
      QTest::keyClick(list, Qt::Key_Space);
      // Lines follow the visible order, so the line number is a visual position and has to be
      // mapped to a column index. Read before Esc, it shows that the change takes effect while the
      // form is still open.
      if (hiddenWhileOpen) *hiddenWhileOpen = grid->isColumnHidden(grid->columnAtPosition(line));
      QTest::keyClick(list, Qt::Key_Escape);
    });
    ChooseGridColumns(*grid, useFieldNames);
    return lines;
  }
  // Builds a new QSettings for each read, with the same organisation and application names under
  // which the record is expected. An absent key gives an invalid QVariant, whose string is empty
  // and so matches neither "0" nor "1".
  QVariant recorded(const QString& field) const {
    QSettings settings(QStringLiteral("ZEL"), QStringLiteral("Config"));
    return settings.value(QStringLiteral("Grids/ShowGridColumns.FormPrincipal.Grade/") + field);
  }

  QTemporaryDir settingsDir;
  std::unique_ptr<DataSet> ds;
  QWidget screen;
  DataGrid* grid = nullptr;
};

TEST_F(ColumnChooserTest, UntickingHidesTheColumnAndRecordsZeroTickingRecordsOne) {
  bool hidden = false;
  EXPECT_EQ(chooseToggling(1, false, &hidden), QStringList({"Código[x]", "Nome[x]", "A Vista[x]"}));
  EXPECT_TRUE(hidden) << "hidden at once";
  EXPECT_TRUE(grid->isColumnHidden(1));
  EXPECT_EQ(recorded("NOME").toString(), QStringLiteral("0"));
  // Columns that were not touched are recorded too, as "1".
  EXPECT_EQ(recorded("CODIGO").toString(), QStringLiteral("1"));
  EXPECT_EQ(recorded("PRECO").toString(), QStringLiteral("1"));

  // The second opening starts from the hidden state left by the first, so the same key press now
  // ticks the line. The captions change to field names, while the record stays keyed by field name
  // in both modes.
  EXPECT_EQ(chooseToggling(1, true), QStringList({"CODIGO[x]", "NOME[ ]", "PRECO[x]"}));
  EXPECT_FALSE(grid->isColumnHidden(1));
  EXPECT_EQ(recorded("NOME").toString(), QStringLiteral("1"));
}

TEST_F(ColumnChooserTest, ListsTheColumnsInTheOrderTheUserSees) {
  grid->horizontalHeader()->moveSection(2, 0);  // "A Vista" dragged to the front
  EXPECT_EQ(chooseToggling(0, false), QStringList({"A Vista[x]", "Código[x]", "Nome[x]"}));
  EXPECT_TRUE(grid->isColumnHidden(2));
  EXPECT_EQ(recorded("PRECO").toString(), QStringLiteral("0"));
}

TEST_F(ColumnChooserTest, WorksFromTheKeyboardAndByAClickOnACaption) {
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TFormCampos*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    QListWidget* list = form->CCampos();
    EXPECT_EQ(list->currentRow(), 0) << "the current line is the first";
    EXPECT_TRUE(list->item(0)->isSelected()) << "and drawn as current";
    EXPECT_EQ(form->focusWidget(), list) << "keys go to the list";
    QTest::keyClick(list, Qt::Key_Space);  // unticks "Código"
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    // A click on "A Vista"'s caption unticks it; one on "Nome"'s box unticks it once.
    const QRect vista = list->visualItemRect(list->item(2));
    // Ten pixels from the right edge is well clear of the check box, so this tests the caption
    // alone.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(vista.right() - 10, vista.center().y()));
    const QRect nome = list->visualItemRect(list->item(1));
    // Ten pixels from the left hits the box, which the list toggles by itself; a second toggle for
    // the same click would leave the line ticked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(nome.left() + 10, nome.center().y()));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    // The click made "Nome" the current line, so Space acts on it.
    QTest::keyClick(list, Qt::Key_Space);  // and Space ticks "Nome" again
    QTest::keyClick(list, Qt::Key_Escape);
  });
  ChooseGridColumns(*grid, false);
  EXPECT_TRUE(grid->isColumnHidden(0));
  EXPECT_FALSE(grid->isColumnHidden(1));
  EXPECT_TRUE(grid->isColumnHidden(2));
  EXPECT_EQ(recorded("NOME").toString(), QStringLiteral("1"));
  EXPECT_EQ(recorded("PRECO").toString(), QStringLiteral("0"));
}

TEST_F(ColumnChooserTest, TheRecordIsNamedAfterTheOwningScreenAndTheGrid) {
  EXPECT_EQ(OwnerFormName(*grid), QStringLiteral("FormPrincipal"));
  EXPECT_EQ(ShowGridColumnsGroup(*grid), QStringLiteral("Grids/ShowGridColumns.FormPrincipal.Grade"));
}

}  // namespace

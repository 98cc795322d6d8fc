/*
 * Drives the filter form as a user would, with keys and mouse, and checks its captions, focus
 * order and results. The form is shown and exposed before each test, because focus and visibility
 * mean nothing on a window that is not on screen. Choosing ENTRE switches the layout from one
 * value to two, and choosing another condition switches it back.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "util/TFormFiltro.h"

using namespace mercalis;

namespace {

class FormFiltroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.CCampos()->addItems({QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    // The Enter chain tested below starts from this box.
    form.CCampos()->setFocus();
  }
  // Finds a control by object name and type; gives null if no child matches both.
  template <typename W>
  W* control(const char* name) {
    return form.findChild<W*>(QLatin1String(name));
  }
  TFormFiltro form;
};

TEST_F(FormFiltroTest, HasTheControlsOfTheFilter) {
  EXPECT_EQ(form.objectName(), QStringLiteral("FormFiltro"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Filtro"));
  QStringList conditions;
  for (int i = 0; i < form.CCondicoes()->count(); ++i) conditions << form.CCondicoes()->itemText(i);
  EXPECT_EQ(conditions, QStringList({"EXATAMENTE IGUAL", "CONTENHA", "DIFERENTE", "MENOR", "MAIOR", "MENOR OU IGUAL",
                                     "MAIOR OU IGUAL", "ENTRE"}));
  EXPECT_EQ(form.CCondicoes()->currentIndex(), 0);
  for (const char* name : {"CCampos", "CCondicoes", "LValor1", "EValor1", "LValor2", "EValor2", "BtOk", "BtCancelar"})
    EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  EXPECT_EQ(control<QPushButton>("BtOk")->text(), QStringLiteral("&OK"));
  EXPECT_EQ(control<QPushButton>("BtCancelar")->text(), QStringLiteral("&Cancelar"));
  EXPECT_TRUE(control<QLabel>("LValor1")->font().bold());
  EXPECT_EQ(control<QLabel>("LValor1")->text(), QStringLiteral("Valor"));
  // The full width for a single value; with two values the same edit shrinks to 163.
  EXPECT_EQ(control<QLineEdit>("EValor1")->width(), 330);
  EXPECT_FALSE(control<QLineEdit>("EValor2")->isVisible());
  EXPECT_FALSE(control<QLabel>("LValor2")->isVisible());
}

// Follows Enter through the whole chain: field, condition, first value, second value, OK button.
// Each step starts where the previous one left the focus.
TEST_F(FormFiltroTest, EnterMovesOnAndBetweenShowsTheSecondValue) {
  QTest::keyClick(form.CCampos(), Qt::Key_Return);
  EXPECT_TRUE(form.CCondicoes()->hasFocus());
  // The combo box searches by the letters typed in quick succession. "E" alone also fits
  // EXATAMENTE IGUAL, so the following letters are what select ENTRE.
  QTest::keyClicks(form.CCondicoes(), QStringLiteral("ENTRE"));
  EXPECT_EQ(form.CCondicoes()->currentText(), QStringLiteral("ENTRE"));
  EXPECT_EQ(form.LValor1()->text(), QStringLiteral("Valor 1"));
  EXPECT_EQ(form.EValor1()->width(), 163);
  EXPECT_TRUE(form.EValor2()->isVisible());
  EXPECT_TRUE(form.LValor2()->isVisible());
  EXPECT_EQ(form.LValor2()->text(), QStringLiteral("Valor 2"));

  QTest::keyClick(form.CCondicoes(), Qt::Key_Return);
  EXPECT_TRUE(form.EValor1()->hasFocus());
  QTest::keyClicks(form.EValor1(), QStringLiteral("amort"));
  EXPECT_EQ(form.EValor1()->text(), QStringLiteral("AMORT")) << "typing turns into capitals";
  QTest::keyClick(form.EValor1(), Qt::Key_Return);
  EXPECT_TRUE(form.EValor2()->hasFocus());
  // Key_Enter is the keypad key, Key_Return the main one used above; both have to move the focus.
  QTest::keyClick(form.EValor2(), Qt::Key_Enter);
  EXPECT_TRUE(form.BtOk()->hasFocus());
  EXPECT_TRUE(form.isVisible()) << "Enter was swallowed, not taken as OK";

  // Home goes to index 0 and three steps down reach index 3, MENOR, which takes one value. The
  // layout must then return to the wide single edit.
  QTest::keyClick(form.CCondicoes(), Qt::Key_Home);
  for (int i = 0; i < 3; ++i) QTest::keyClick(form.CCondicoes(), Qt::Key_Down);
  EXPECT_EQ(form.CCondicoes()->currentText(), QStringLiteral("MENOR"));
  EXPECT_EQ(form.EValor1()->width(), 330);
  EXPECT_FALSE(form.EValor2()->isVisible());
}

TEST_F(FormFiltroTest, EscCancelsOkAccepts) {
  QTest::keyClick(form.EValor1(), Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // Rejected is 0, which is also a dialog's result before it is closed, so the hidden window is
  // the real proof that Esc worked.
  EXPECT_FALSE(form.isVisible());
  // Shown again so that the OK button can take a click.
  form.show();
  QTest::mouseClick(form.BtOk(), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace

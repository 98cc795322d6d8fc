/*
 * Gives a radio button a text too long for one line and checks its size hints, then clicks on its
 * last line to see that the whole wrapped text takes the mouse.
 */
#include <QButtonGroup>
#include <QTest>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "platform/widgets/WrappingRadioButton.h"

using namespace mercalis;

namespace {

TEST(WrappingRadioButton, WrapsItsTextKeepsItWholeAndIsChosenByAClickOnIt) {
  const QString text = QString::fromUtf8(
      "4 - Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que "
      "tratam o Decreto-Lei nº 288/67, e as Leis nºs 8.248/91, 8.387/91, 10.176/01 e 11.484/07;");
  QWidget window;
  QButtonGroup group;
  auto* first = new QRadioButton(QStringLiteral("0 - Nacional"), &window);
  auto* item = new WrappingRadioButton(text, &window);
  group.addButton(first);
  group.addButton(item);
  // Starting with the other button chosen lets the click prove two things: the item becomes
  // checked and the group unchecks this one.
  first->setChecked(true);
  EXPECT_EQ(item->text(), text);
  EXPECT_LE(item->sizeHint().width(), WrappingRadioButton::kPreferredWidth);
  EXPECT_GT(item->heightForWidth(300), item->heightForWidth(WrappingRadioButton::kPreferredWidth)) << "narrower is taller";
  EXPECT_GT(item->heightForWidth(WrappingRadioButton::kPreferredWidth), item->fontMetrics().height()) << "more than one line";

  // The window has no layout, so the item gets its place by hand, with the height it asks for at
  // that width so that no line is cut off.
  item->setGeometry(0, 40, WrappingRadioButton::kPreferredWidth, item->heightForWidth(WrappingRadioButton::kPreferredWidth));
  window.resize(600, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(item->width() / 2, item->height() - 3));  // on the last line
  EXPECT_TRUE(item->isChecked());
  EXPECT_FALSE(first->isChecked());
}

}  // namespace

/*
 * Fills a combo box and a list widget from a dataset's fields and checks that an entry's index
 * leads back to the very field object it stands for.
 */
#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "platform/grid/GridTestData.h"
#include "util/FieldList.h"

using namespace mercalis;

TEST(FillFieldList, ListsTheFieldsInOrderByLabelOrNameEachCarryingItsField) {
  auto ds = test::productTable(test::threeProducts());  // labels "Código", "Nome"; PRECO has none
  QComboBox combo;
  // A leftover entry, which filling has to remove.
  combo.addItem(QStringLiteral("OLD"));
  FillFieldList(*ds, combo, false);
  QStringList labels;
  for (int i = 0; i < combo.count(); ++i) labels << combo.itemText(i);
  EXPECT_EQ(labels, QStringList({"Código", "Nome", "PRECO"}));
  EXPECT_EQ(FieldOfEntry(*ds, combo, 1), &ds->FieldByName(QStringLiteral("NOME")));
  // Index 3 is one past the end: no field, no exception.
  EXPECT_EQ(FieldOfEntry(*ds, combo, 3), nullptr);

  QListWidget list;
  FillFieldList(*ds, list, true);
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("CODIGO"));
  EXPECT_EQ(FieldOfEntry(*ds, list, 2), &ds->FieldByName(QStringLiteral("PRECO")));
  // -1 is what Qt gives for no current row.
  EXPECT_EQ(FieldOfEntry(*ds, list, -1), nullptr);
}

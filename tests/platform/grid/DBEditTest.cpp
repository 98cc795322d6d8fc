/*
 * Puts three DBEdit boxes on one DataSet and checks that they show the current record through the
 * field's display format. They must follow cursor moves, a posted edit and the closing of the
 * dataset with no call from outside. A box whose field the dataset lacks stays empty.
 */
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/grid/GridTestData.h"
#include "platform/widgets/DBEdit.h"

using namespace mercalis;

TEST(DBEdit, ShowsTheFieldOfTheCurrentRecordAndFollowsIt) {
  auto ds = test::productTable(test::threeProducts());
  DBEdit name, price, missing;
  name.setDataField(QStringLiteral("NOME"));
  name.setDataSet(ds.get());
  price.setDataField(QStringLiteral("PRECO"));
  price.setDataSet(ds.get());
  missing.setDataField(QStringLiteral("OBS"));
  missing.setDataSet(ds.get());

  EXPECT_TRUE(name.isReadOnly());
  EXPECT_EQ(name.text(), QStringLiteral("PNEU"));
  ds->setRecNo(2);
  EXPECT_EQ(name.text(), QStringLiteral("AMORTECEDOR"));
  EXPECT_EQ(price.text(), QStringLiteral("1.999,90"));
  EXPECT_EQ(missing.text(), QString());

  ds->setReadOnly(false);
  ds->Edit();
  ds->FieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("AMORTECEDOR DIANT."));
  ds->Post();
  EXPECT_EQ(name.text(), QStringLiteral("AMORTECEDOR DIANT."));

  ds->Close();
  EXPECT_EQ(name.text(), QString());
  // The boxes hold a plain pointer to a dataset that ds owns, so they are detached before it goes.
  name.setDataSet(nullptr);
  price.setDataSet(nullptr);
  missing.setDataSet(nullptr);
}

// The web-server search statement: the typed text is a literal, never SQL of its own.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "screens/main/ProductListSql.h"

namespace mercalis {
namespace {

TEST(ProductListSql, TheWebSearchQuotesTheTypedText) {
  const QString head = "Select " + productColumns() + "\nFrom Produtos Where \n";
  EXPECT_EQ(webSearchSql("NOME", "AMORT"), head + "NOME Like 'AMORT%' Order by NOME");
  EXPECT_EQ(webSearchSql("NOME", "D'AVILA' or 1=1 --"), head + "NOME Like 'D''AVILA'' or 1=1 --%' Order by NOME");
  EXPECT_EQ(productColumns().split(", ").size(), 67);
}

TEST(ProductListSql, TheFamilyStockTakesTheReferenceAsAParameter) {
  EXPECT_EQ(stockTotalSql(),
            "Select Sum(Estoque_Atual) as Estoque From Produtos Where Codigo_Referencia = :xCodigo_Referencia");
}

}  // namespace
}  // namespace mercalis

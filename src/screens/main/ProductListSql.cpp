/*
 * Builds the SELECT statements of the product list and the sum of a family's stock. The list and
 * the web search share the same beginning, with the same columns, and differ in the condition put
 * after "Where". For the list, the ticked boxes become two groups of alternatives, price type and
 * family, and a product must meet both.
 */
#include "screens/main/ProductListSql.h"

#include <QStringList>

#include "data/SqlParams.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis {

QString productColumns() {
  static const QString columns = QStringLiteral(
      "Codigo, Codigo_Referencia, Fabricante, Nome, Tipo, Cor, Classe, Comissao, Ultima_Chegada, "
      "Qtdade_Chegada, Estoque_Anterior, Estoque_Atual, Estoque_Minimo, Estoque_Maximo, Cat, Custo_Filial, "
      "Preco_Fabrica, Custo_Entrada, Custo_Saida, Dorval1, Dorval2, Dorval3, Dorval4, Valor_Balcao, Peso, "
      "Embalagem, Filo, Quant1, Quant2, Quant3, Quant4, Alterado_Por, CFOP_DENTRO_UF, CFOP_FORA_UF, "
      "ICMS_DUF_CNPJ, ICMS_DUF_CPF, ICMS_FUF_CNPJ, ICMS_FUF_CPF, CST_PIS, PIS, CST_COFINS, Cofins, CST_ICMS, "
      "NCM, CEST, Origem_Produto, CST_IPI, IPI, ICMS_ST, Galpao1, Galpao2, Galpao3, Rua1, Rua2, Rua3, "
      "Coluna1, Coluna2, Coluna3, Local1, Local2, Local3, UnidadePeso, Localizacao, Unidade, EAN, Novidades, "
      "obs");
  return columns;
}

QString familyCondition(const FamilyChoice& choice) {
  QStringList parts;
  // One box stands for two stored values, B and K. The alternatives are joined without outer
  // brackets, so the caller has to add them before combining the result with anything else.
  if (choice.bike) parts << QStringLiteral("(produtos.filo = 'B') or (produtos.filo = 'K')");
  if (choice.moto) parts << QStringLiteral("(produtos.filo = 'M')");
  if (choice.outros) parts << QStringLiteral("(produtos.filo = 'O')");
  return parts.join(QStringLiteral(" or "));
}

QString priceTypeCondition(const PriceTypeChoice& choice) {
  QStringList parts;
  if (choice.normal) parts << rangeCondition(0);
  // Box i stands for range 5 + i: the first, 50.000, asks for range 5 and the last, 90.000, for
  // range 9. Range 0 is the normal products.
  for (int i = 0; i < 5; ++i)
    if (choice.ranges[i]) parts << rangeCondition(5 + i);
  return parts.join(QStringLiteral(" or "));
}

namespace {

// "Where " keeps its blank: the filter command puts its condition right after it.
QString selectFromProdutosWhere() {
  return QStringLiteral("Select ") + productColumns() + QStringLiteral("\nFrom Produtos Where \n");
}

}  // namespace

QString productListSql(const PriceTypeChoice& priceType, const FamilyChoice& family) {
  // The brackets around each group are needed because "and" binds tighter than "or": without them,
  // a second ticked box would escape the other group's condition.
  return selectFromProdutosWhere() + QStringLiteral("(") + priceTypeCondition(priceType) +
         QStringLiteral(") and (") + familyCondition(family) + QStringLiteral(")");
}

QString webSearchSql(const QString& fieldName, const QString& text) {
  // Only the text is quoted; fieldName enters the statement as it stands and must be a column
  // name. The text "ABC" becomes Like 'ABC%', and an empty text becomes '%', which matches every
  // row whose field is not null.
  return selectFromProdutosWhere() + fieldName + QStringLiteral(" Like ") +
         QuotedSqlString(text + QLatin1Char('%')) + QStringLiteral(" Order by ") + fieldName;
}

QString stockTotalSql() {
  // A sum without grouping gives one row even when no product has the reference; Estoque is then
  // null, not 0.
  return QStringLiteral(
      "Select Sum(Estoque_Atual) as Estoque From Produtos Where Codigo_Referencia = :xCodigo_Referencia");
}

}  // namespace mercalis

#include "screens/registration/NewProductSql.h"

#include "screens/registration/InsertSql.h"

namespace mercalis {

QStringList newProductColumns() {
  static const QStringList columns = {
      "Codigo",        "Nome",          "Fabricante",     "Classe",         "Tipo",         "Cor",
      "Unidade",       "Filo",          "Embalagem",      "Peso",           "Despesa",      "Estoque_Minimo",
      "Estoque_Maximo", "CFOP_Dentro_UF", "CFOP_Fora_UF",  "ICMS_DUF_CNPJ",  "ICMS_FUF_CNPJ", "ICMS_DUF_CPF",
      "ICMS_FUF_CPF",  "CST_PIS",       "CST_Cofins",     "CST_IPI",        "CST_ICMS",     "PIS",
      "Cofins",        "IPI",           "ICMS_ST",        "NCM",            "Origem_Produto", "Codigo_Referencia",
      "Estoque_Atual", "E_Neutro",      "Dorval1",        "Dorval2",        "Dorval3",      "Dorval4",
      "CD",            "Cest"};
  return columns;
}

QString newProductInsertSql() { return insertSql(QStringLiteral("produtos"), newProductColumns()); }

QStringList newProductCostRecordColumns() {
  static const QStringList columns = {
      "Loja",        "Codigo",      "Data",         "Dt_Entrada",    "Nota_Fiscal", "IPI",
      "Financeiro",  "Frete",       "ICM_Entrada",  "Valor_Fabrica", "Cat_Calculo", "Cat",
      "ICM_Saida",   "Custo_Entrada", "Despesa",    "Custo_Saida",   "Lucro",       "Vlr_AVista",
      "Vlr_30dd",    "Vlr_3060dd",  "Vlr_306090dd", "Vlr_Filial",    "Lancado",     "Pedido",
      "Vlr_Frete",   "Vlr_IPI",     "Vlr_Financeiro", "Vlr_ICME",    "PIS",         "Cofins",
      "Frete2",      "Substituicao"};
  return columns;
}

QString newProductCostRecordSql() { return insertSql(QStringLiteral("calculo"), newProductCostRecordColumns()); }

QString newProductCommissionSql() {
  return QStringLiteral("Update Produtos Set Comissao = :xComissao Where Codigo = :xCodigo");
}

QString productByCodeSql() { return QStringLiteral("Select * From Produtos Where Codigo = :xCodigo"); }

QString productFamilySql() {
  return QStringLiteral("Select * From Produtos Where Codigo_Referencia = :xCodigo Order by codigo");
}

}  // namespace mercalis

/*
 * Supplies the texts for inserting a new product, setting its commission and reading products
 * back. The column list is the common base: the insert derives its columns and parameters from it,
 * and the same names are used for binding.
 */
#include "screens/registration/NewProductSql.h"

#include "util/InsertSql.h"

namespace mercalis {

QStringList newProductColumns() {
  // Each name doubles as a parameter name, so renaming one here means renaming it where the values
  // are bound.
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

bool newProductBranchColumn(const QString& column) {
  static const QStringList columns = {"Estoque_Atual", "E_Neutro", "Dorval1", "Dorval2", "Dorval3", "Dorval4"};
  // Ignoring case lets a column match however its name is spelled in SQL.
  return columns.contains(column, Qt::CaseInsensitive);
}

QString newProductInsertSql() { return insertSql(QStringLiteral("produtos"), newProductColumns()); }

QString newProductCommissionSql() {
  // Comissao is not among the inserted columns, so a new row gets its commission only through this
  // later update.
  return QStringLiteral("Update Produtos Set Comissao = :xComissao Where Codigo = :xCodigo");
}

QString productByCodeSql() { return QStringLiteral("Select * From Produtos Where Codigo = :xCodigo"); }

QString productFamilySql() {
  // The parameter is a reference code here, unlike in productByCodeSql, although both are called
  // xCodigo.
  return QStringLiteral("Select * From Produtos Where Codigo_Referencia = :xCodigo Order by codigo");
}

}  // namespace mercalis

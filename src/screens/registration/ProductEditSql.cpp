#include "screens/registration/ProductEditSql.h"

namespace mercalis {

QString productReloadSql(int64_t code) {
  return QStringLiteral(" select *  From Produtos      Where Codigo = ") + QString::number(code);
}

QString warehouseListSql(int warehouse) {
  // The number becomes part of the column name, which a bound parameter could not supply: 2 reads
  // Galpao2. The alias gives the result one field name for every warehouse.
  return QStringLiteral("Select Distinct(Galpao%1) as Galpao From Produtos").arg(warehouse);
}

QString registrationUpdateSql() {
  return QStringLiteral(
      "Update Produtos Set Nome = :xNome, Tipo = :xTipo, Cor = :xCor, Classe = :xClasse, Filo = :xFilo, "
      "Fabricante = :xFabricante, Unidade = :xUnidade, Codigo_Referencia = :xCodRef, Alterado_Por = :xAlterado, "
      "EAN = :xEAN Where Codigo_Referencia = :xCodigo");
}

QString priceFamilySql() {
  return QStringLiteral("Select Codigo, Nome, Classe, Fabricante, Comissao From Produtos Where Codigo_referencia = :xCodigo");
}

QString counterPriceUpdateSql() {
  return QStringLiteral("Update Produtos Set Valor_Balcao = :xValor_Balcao Where Codigo = :xCodigo");
}

QString stockUpdateSql() {
  return QStringLiteral(
      "Update Produtos Set Estoque_Minimo = :xMinimo, Estoque_Maximo = :xMaximo Where Codigo = :xCodigo");
}

QString taxUpdateSql() {
  return QStringLiteral(
      "Update Produtos Set CFOP_Dentro_UF = :CFOP_Dentro_Uf, CFOP_Fora_UF = :CFOP_Fora_Uf, Cst_Pis = :Cst_Pis, "
      "Pis = :Pis, Cofins = :Cofins, Cst_Cofins = :Cst_Cofins, Cst_IPI = :Cst_IPI, IPI = :IPI, "
      "Icms_Duf_Cnpj = :Icms_Duf_Cnpj, Icms_Duf_Cpf = :Icms_Duf_Cpf, Icms_Fuf_Cnpj = :Icms_Fuf_Cnpj, "
      "Icms_Fuf_Cpf = :ICMS_Fuf_Cpf, Cst_Icms = :Cst_Icms, Icms_St = :Icms_St, NCM = :NCM, CEST = :Cest, "
      "Origem_Produto = :Origem_Produto Where Codigo_Referencia = :xCodigo");
}

QString tierPricesSql() {
  return QStringLiteral(
      "Select Quant1, Quant2, Quant3, Quant4, Dorval1, Dorval2, Dorval3, Dorval4 From Produtos "
      "Where Codigo = :xCodigo");
}

QString promotionListUpdateSql(bool withListName) {
  return QStringLiteral(
             "Update Tabela Set Quant1 = :xQuant1, Quant2 = :xQuant2, Quant3 = :xQuant3, Quant4 = :xQuant4, "
             "Valor1 = :xValor1, Valor2 = :xValor2, Valor3 = :xValor3, Valor4 = :xValor4") +
         (withListName ? QStringLiteral(", Promocao = :xPromocao") : QString()) +
         QStringLiteral(" Where (Codigo = :xCodigo) and (Loja = :xLoja)");
}

// The first digit followed by four zeros: 3012345 gives "30000".
QString fixedListNameOf(int64_t code) { return QString::number(code).left(1) + QStringLiteral("0000"); }

QString storageReferenceSql() {
  // Leads from any code of a family to its reference, the value that storageUpdateSql expects as
  // xCodigo.
  return QStringLiteral("Select Codigo_Referencia From Produtos    Where Codigo = :xCodigo");
}

QString storageUpdateSql() {
  // Sets all three storage places at once, so a place that did not change must be bound with its
  // present values.
  return QStringLiteral(
      "Update Produtos Set Embalagem = :xEmbalagem, Peso = :xPeso, UnidadePeso = :xUnidadePeso, "
      "Galpao1 = :xGalpao1, Galpao2 = :xGalpao2, Galpao3 = :xGalpao3, Rua1 = :xRua1, Rua2 = :xRua2, "
      "Rua3 = :xRua3, Coluna1 = :xColuna1, Coluna2 = :xColuna2, Coluna3 = :xColuna3, Local1 = :xLocal1, "
      "Local2 = :xLocal2, Local3 = :xLocal3 Where Codigo_Referencia = :xCodigo");
}

}  // namespace mercalis

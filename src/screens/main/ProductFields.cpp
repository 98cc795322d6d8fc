/*
 * Holds one table describing the product fields and applies it to datasets. The main screen
 * defines its product dataset from it at start, and the grid takes default column titles from the
 * same table. After a filter has reloaded the list, the screen applies the labels and formats
 * again without redefining the fields. A change to an entry therefore reaches the dataset, the
 * grid titles and the field names offered in the filter.
 */
#include "screens/main/ProductFields.h"

namespace mercalis {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference, or pointers to its entries, as fieldOf in the grid columns does.
const std::vector<ProductField>& productFields() {
  using T = FieldType;
  // money groups thousands and cents does not: 1234.5 reads as 1,234.50 with the first and 1234.50
  // with the second, before any regional separators.
  const QString money = QStringLiteral("#,##0.00");
  const QString cents = QStringLiteral("0.00");
  // Each entry follows the member order of ProductField: name, type, size, label, display format,
  // edit mask, kind. An entry that leaves out the kind is a Data field; Preco_Site alone names
  // another. Size is 0 for everything but text, and {} means no format or mask. The "00000" of
  // CODIGO_REFERENCIA pads with zeros, so 123 shows as 00123. The order of the entries is the
  // order in which the dataset gets its fields.
  static const std::vector<ProductField> fields = {
      {"CODIGO", T::Integer, 0, QStringLiteral("Código"), {}, {}},
      {"CODIGO_REFERENCIA", T::Integer, 0, QStringLiteral("Referência"), "00000", {}},
      {"NOME", T::String, 30, "Nome", {}, {}},
      {"TIPO", T::String, 30, "Tipo", {}, {}},
      {"COR", T::String, 3, "Cor", {}, {}},
      {"CLASSE", T::String, 40, "Classe", {}, {}},
      {"DORVAL1", T::Float, 0, "A Vista", money, {}},
      {"DORVAL2", T::Float, 0, "30 Dias", money, {}},
      {"DORVAL3", T::Float, 0, "30 - 60 Dias", money, {}},
      {"DORVAL4", T::Float, 0, "30 - 60 - 90 Dias", money, {}},
      {"Preco_Site", T::Float, 0, "Preco_Site", money, {}, FieldKind::Calculated},
      {"COMISSAO", T::Float, 0, QStringLiteral("Comissão"), cents, {}},
      {"VALOR_BALCAO", T::Float, 0, QStringLiteral("Balcão"), money, {}},
      {"ESTOQUE_ANTERIOR", T::Integer, 0, "Est. Anterior", {}, {}},
      {"ESTOQUE_ATUAL", T::Integer, 0, "Estoque Atual", {}, {}},
      {"ESTOQUE_MINIMO", T::Integer, 0, QStringLiteral("Est. Mínimo"), {}, {}},
      {"ESTOQUE_MAXIMO", T::Integer, 0, QStringLiteral("Est. Máximo"), {}, {}},
      {"CAT", T::Integer, 0, "CAT", {}, {}},
      {"ULTIMA_CHEGADA", T::Date, 0, QStringLiteral("Últ. Chegada"), {}, "99/99/9999"},
      {"QTDADE_CHEGADA", T::Integer, 0, "Qde. Chegada", {}, {}},
      {"PESO", T::Float, 0, "Peso", "0.000", {}},
      {"EMBALAGEM", T::Integer, 0, "Embalagem", {}, {}},
      {"IPI", T::Float, 0, "IPI", {}, {}},
      {"FILO", T::String, 1, "Filo", {}, {}},
      {"QUANT1", T::Integer, 0, "Quant 1", {}, {}},
      {"QUANT2", T::Integer, 0, "Quant 2", {}, {}},
      {"QUANT3", T::Integer, 0, "Quant 3", {}, {}},
      {"QUANT4", T::Integer, 0, "Quant 4", {}, {}},
      {"ALTERADO_POR", T::String, 50, "ALTERADO_POR", {}, {}},
      {"PRECO_FABRICA", T::Float, 0, "PRECO_FABRICA", cents, {}},
      {"CUSTO_FILIAL", T::Float, 0, "Custo", cents, {}},
      {"CUSTO_SAIDA", T::Float, 0, QStringLiteral("Custo Saída"), cents, {}},
      {"CUSTO_ENTRADA", T::Float, 0, "Custo Entrada", cents, {}},
      {"CFOP_DENTRO_UF", T::Integer, 0, "CFOP_DENTRO_UF", {}, {}},
      {"CFOP_FORA_UF", T::Integer, 0, "CFOP_FORA_UF", {}, {}},
      {"ICMS_DUF_CNPJ", T::Float, 0, "ICMS_DUF_CNPJ", {}, {}},
      {"ICMS_DUF_CPF", T::Float, 0, "ICMS_DUF_CPF", {}, {}},
      {"ICMS_FUF_CNPJ", T::Float, 0, "ICMS_FUF_CNPJ", {}, {}},
      {"ICMS_FUF_CPF", T::Float, 0, "ICMS_FUF_CPF", {}, {}},
      {"CST_PIS", T::String, 2, "CST_PIS", {}, {}},
      {"PIS", T::Float, 0, "PIS", {}, {}},
      {"CST_COFINS", T::String, 2, "CST_COFINS", {}, {}},
      {"COFINS", T::Float, 0, "COFINS", {}, {}},
      {"CST_ICMS", T::String, 2, "CST_ICMS", {}, {}},
      {"NCM", T::String, 8, "NCM", {}, {}},
      {"CEST", T::String, 7, "CEST", {}, {}},
      {"ORIGEM_PRODUTO", T::Integer, 0, "ORIGEM_PRODUTO", {}, {}},
      {"CST_IPI", T::String, 2, "CST_IPI", {}, {}},
      {"ICMS_ST", T::Float, 0, "ICMS_ST", {}, {}},
      {"FABRICANTE", T::String, 30, "FABRICANTE", {}, {}},
      {"GALPAO1", T::String, 15, "GALPAO1", {}, {}},
      {"GALPAO2", T::String, 15, "GALPAO2", {}, {}},
      {"GALPAO3", T::String, 15, "GALPAO3", {}, {}},
      {"RUA1", T::String, 1, "RUA1", {}, {}},
      {"RUA2", T::String, 1, "RUA2", {}, {}},
      {"RUA3", T::String, 1, "RUA3", {}, {}},
      {"COLUNA1", T::Integer, 0, "COLUNA1", {}, {}},
      {"COLUNA2", T::Integer, 0, "COLUNA2", {}, {}},
      {"COLUNA3", T::Integer, 0, "COLUNA3", {}, {}},
      {"LOCAL1", T::Integer, 0, "LOCAL1", {}, {}},
      {"LOCAL2", T::Integer, 0, "LOCAL2", {}, {}},
      {"LOCAL3", T::Integer, 0, "LOCAL3", {}, {}},
      {"UNIDADEPESO", T::String, 2, "UNIDADEPESO", {}, {}},
      {"LOCALIZACAO", T::String, 30, "LOCALIZACAO", {}, {}},
      {"UNIDADE", T::String, 2, "UNIDADE", {}, {}},
      {"EAN", T::String, 13, "EAN", {}, {}},
      {"NOVIDADES", T::Integer, 0, "NOVIDADES", {}, {}},
      {"OBS", T::Memo, 0, "OBS", {}, {}},
  };
  return fields;
}

void defineProductFields(DataSet& dataSet) {
  // Removes what an earlier definition left, so that a second call does not add the same names
  // twice.
  dataSet.clearFields();
  // The kind must go along: it is what marks Preco_Site as calculated, and so not a value expected
  // from the database.
  for (const ProductField& f : productFields()) dataSet.addField(f.name, f.type, f.size, f.kind);
  // Runs after the loop because it looks the fields up by name in the dataset and would find none
  // before they are added.
  applyProductFieldLabels(dataSet);
}

void applyProductFieldLabels(DataSet& dataSet) {
  for (const ProductField& f : productFields()) {
    // A result may bring only part of the product fields; entries without a field in the dataset
    // are passed over, and fields unknown to the table keep what they have.
    if (Field* field = dataSet.FindField(f.name)) {
      // All three are set even when the table holds an empty text, so a format or mask set earlier
      // on the field is replaced as well.
      field->setDisplayLabel(f.label);
      field->setDisplayFormat(f.displayFormat);
      field->setEditMask(f.editMask);
    }
  }
}

}  // namespace mercalis

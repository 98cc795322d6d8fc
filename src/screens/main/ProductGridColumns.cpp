/*
 * Defines the main grid's starting columns and finds a readable title for a product field. Both
 * draw on the product field table: a column without a title of its own takes the field's label.
 * The title lookup tries the names written here first, then the grid's titles, then the plain
 * label, and the first match wins. The main screen hands that lookup to the filter dialog.
 */
#include "screens/main/ProductGridColumns.h"

#include "screens/main/ProductFields.h"

namespace mercalis {
namespace {

// Compares names exactly, case included. The pointer leads into the static field table, so it
// stays valid after the call; null means no such field.
const ProductField* fieldOf(const QString& fieldName) {
  for (const ProductField& f : productFields())
    if (f.name == fieldName) return &f;
  return nullptr;
}

}  // namespace

std::vector<GridColumn> productGridColumns() {
  struct Declared {
    const char* field;
    QString title;  // empty: the field's label
  };
  // The order counts: quickEditPosition refers to these columns by index from 0, so NOME is 2 and
  // NOVIDADES is 48. Inserting or moving an entry means changing the numbers there too.
  const Declared declared[] = {
      {"OBS", {}},
      {"CODIGO", {}},
      {"NOME", {}},
      {"TIPO", {}},
      {"COR", {}},
      {"FABRICANTE", "Fabricante"},
      {"CLASSE", {}},
      {"DORVAL1", {}},
      {"DORVAL2", {}},
      {"DORVAL3", {}},
      {"DORVAL4", {}},
      {"UNIDADE", "Un."},
      {"ESTOQUE_ANTERIOR", {}},
      {"COMISSAO", {}},
      {"ESTOQUE_ATUAL", {}},
      {"ESTOQUE_MINIMO", {}},
      {"ESTOQUE_MAXIMO", {}},
      {"CAT", {}},
      {"ULTIMA_CHEGADA", {}},
      {"QTDADE_CHEGADA", {}},
      {"PESO", {}},
      {"EMBALAGEM", {}},
      {"FILO", {}},
      {"PRECO_FABRICA", QStringLiteral("Preço de Fábrica")},
      {"CUSTO_FILIAL", {}},
      {"CUSTO_SAIDA", {}},
      {"CUSTO_ENTRADA", {}},
      {"CODIGO_REFERENCIA", {}},
      {"ALTERADO_POR", "Alterado Por..."},
      {"QUANT1", {}},
      {"QUANT2", {}},
      {"QUANT3", {}},
      {"QUANT4", {}},
      {"CST_ICMS", "CST ICMS"},
      {"CFOP_DENTRO_UF", "CFOP dentro do estado"},
      {"CFOP_FORA_UF", "CFOP fora do estado"},
      {"CST_PIS", "CST PIS"},
      {"CST_COFINS", "CST Cofins"},
      {"ICMS_DUF_CPF", "ICMS dentro do estado para CPF"},
      {"ICMS_DUF_CNPJ", "ICMS dentro do estado para CNPJ"},
      {"ICMS_FUF_CPF", "ICMS fora do estado para CPF"},
      {"ICMS_FUF_CNPJ", "ICMS fora do estado para CNPJ"},
      {"CST_IPI", "CST IPI"},
      {"IPI", {}},
      {"ICMS_ST", QStringLiteral("Substituição Tributária")},
      {"NCM", {}},
      {"CEST", {}},
      {"ORIGEM_PRODUTO", "Origem do Produto"},
      {"NOVIDADES", "Tab. Novidade"},
  };
  std::vector<GridColumn> columns;
  for (const Declared& d : declared) {
    const QString name = QLatin1String(d.field);
    const ProductField* field = fieldOf(name);
    // The screen's own title wins: FABRICANTE shows "Fabricante" although its label is in
    // capitals, while DORVAL1 has none and takes "A Vista". A name missing from the field table
    // would keep an empty title.
    columns.emplace_back(name, d.title.isEmpty() && field ? field->label : d.title);
  }
  // Relies on OBS being the first entry above; another column put in front would get this narrow
  // width.
  columns.front().width = 20;  // OBS: only a mark; the others fit what they hold
  return columns;
}

QString productFieldTitle(const QString& fieldName) {
  // The fields the grid does not show, and OBS, whose title there is only a mark.
  static const std::pair<const char*, QString> written[] = {
      {"OBS", QStringLiteral("Observações")},   {"Preco_Site", QStringLiteral("Vlr. Site")},
      {"VALOR_BALCAO", QStringLiteral("Valor do Balcão")},
      {"GALPAO1", QStringLiteral("Galpão 1")},  {"GALPAO2", QStringLiteral("Galpão 2")},
      {"GALPAO3", QStringLiteral("Galpão 3")},  {"RUA1", QStringLiteral("Rua 1")},
      {"RUA2", QStringLiteral("Rua 2")},        {"RUA3", QStringLiteral("Rua 3")},
      {"COLUNA1", QStringLiteral("Coluna 1")},  {"COLUNA2", QStringLiteral("Coluna 2")},
      {"COLUNA3", QStringLiteral("Coluna 3")},  {"LOCAL1", QStringLiteral("Seção 1")},
      {"LOCAL2", QStringLiteral("Seção 2")},    {"LOCAL3", QStringLiteral("Seção 3")},
      {"UNIDADEPESO", QStringLiteral("Unidade do Peso")}, {"LOCALIZACAO", QStringLiteral("Localização")},
      {"EAN", QStringLiteral("Código de Barras (EAN)")},
  };
  // Comes before the grid's titles so that OBS gives "Observações" and not its column title "OBS".
  // Case is ignored, so "ean" finds EAN.
  for (const auto& [name, title] : written)
    if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return title;
  // Built once and kept, so these are the titles at start, whatever is later done to the columns
  // of the grid itself.
  static const std::vector<GridColumn> columns = productGridColumns();
  for (const GridColumn& column : columns)
    if (column.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return column.title;
  // PIS and COFINS get this far: they are product fields with neither a written name above nor a
  // grid column.
  if (const ProductField* field = fieldOf(fieldName)) return field->label;
  return {};
}

}  // namespace mercalis

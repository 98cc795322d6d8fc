#include "screens/main/ProductGridColumns.h"

#include "screens/main/ProductFields.h"

namespace mercalis {
namespace {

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
    columns.emplace_back(name, d.title.isEmpty() && field ? field->label : d.title);
  }
  columns.front().width = 20;  // OBS: only a mark; the others fit what they hold
  return columns;
}

}  // namespace mercalis

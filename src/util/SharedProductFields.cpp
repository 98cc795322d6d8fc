#include "util/SharedProductFields.h"

namespace mercalis {

const std::vector<SharedProductField>& sharedProductFields() {
  static const std::vector<SharedProductField> fields = {
      {"NOME", "Nome"},       {"TIPO", "Tipo"},         {"COR", "Cor"},
      {"CLASSE", "Classe"},   {"FILO", "Filo"},         {"FABRICANTE", "Fabricante"},
      {"UNIDADE", "Unidade"}, {"EAN", "EAN"},           {"NCM", "NCM"},
      {"CEST", "CEST"},       {"EMBALAGEM", "Embalagem"}, {"CODIGO_REFERENCIA", "Código de Referência"},
  };
  return fields;
}

}  // namespace mercalis

#pragma once
// The descriptive fields of PRODUTOS that a product family shares across the branch databases:
// what the quick edit and the editor's registration save write everywhere, what "Comparar
// Filiais" compares and "Divergências entre Filiais" looks for, and what the branch databases'
// trigger logs (schema/branch-history-trigger.sql lists the same columns).
#include <vector>

namespace mercalis {

struct SharedProductField {
  const char* name;   // PRODUTOS column
  const char* label;  // as the clerk reads it
};

const std::vector<SharedProductField>& sharedProductFields();

}  // namespace mercalis

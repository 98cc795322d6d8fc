#pragma once
// Ordering and matching of Windows-1252 text straight on its bytes, so that sorting and
// searching hundreds of thousands of rows need no QString per row.
#include <cstdint>
#include <string_view>

namespace mercalis::textorder {

// Letters first without case or accents ("ação" sorts with "ACAO", before "ACUCAR"), then the
// bytes themselves, so texts that look alike still keep one fixed order.
int compare(std::string_view a, std::string_view b);

// The weights of eight letters from `from` on, packed big-endian: when the keys of two texts
// differ (and those of all letters before agree), compare() agrees with them.
uint64_t prefixKey(std::string_view text, size_t from = 0);

bool startsWith(std::string_view text, std::string_view prefix, bool caseInsensitive);
bool equals(std::string_view a, std::string_view b, bool caseInsensitive);

}  // namespace mercalis::textorder

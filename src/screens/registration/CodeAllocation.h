#pragma once
// The proposal of a new product's six codes: the searched ordinary sub-range, the range each
// found value counts for, and the six tallies kept over the seven databases.
#include <QString>
#include <array>
#include <cstdint>

namespace mercalis {

struct CodeSubRange {
  int32_t from;
  int32_t to;
};

// By the first character of eCodigo's text: "3" 3,000,000-3,999,999, "4" 4,000,000-4,999,999,
// anything else (an empty text too) 1,000,000-2,999,999.
CodeSubRange ordinarySubRange(const QString& codigoText);

// The code field a code belongs to: 0 eCodigo (1,000,000-4,999,999), 1 to 5 e50 to e90;
// -1 for a code of no field.
int codeFieldOf(int64_t code);

// eCodigo, e50, e60, e70, e80, e90.
using CodeTallies = std::array<int32_t, 6>;

// Counts one value read from a database for the tally of the range it lies in: the first
// database sets the tally, every later one raises it only. A value of no range is skipped.
void countAllocatedCode(CodeTallies& tallies, int64_t value, bool firstDatabase);

// The one statement run in every database (parameters xCodigo1, xCodigo2).
QString codeAllocationSql();

}  // namespace mercalis

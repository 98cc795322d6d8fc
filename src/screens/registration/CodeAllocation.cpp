/*
 * Proposes codes from the highest ones in use: the statement returns one more than the maximum of
 * each range, and each value read is then sorted into its field by size and merged into the
 * tallies, database by database.
 */
#include "screens/registration/CodeAllocation.h"

namespace mercalis {

CodeSubRange ordinarySubRange(const QString& codigoText) {
  if (codigoText.startsWith(QLatin1Char('3'))) return {3000000, 3999999};
  if (codigoText.startsWith(QLatin1Char('4'))) return {4000000, 4999999};
  return {1000000, 2999999};
}

int codeFieldOf(int64_t code) {
  if (code >= 1000000 && code <= 4999999) return 0;
  // The millions digit gives the index: 5,000,000 / 1,000,000 - 4 = 1, and 9,999,999 gives 5.
  if (code >= 5000000 && code <= 9999999) return int(code / 1000000) - 4;
  return -1;
}

void countAllocatedCode(CodeTallies& tallies, int64_t value, bool firstDatabase) {
  const int field = codeFieldOf(value);
  if (field < 0) return;
  int32_t& tally = tallies[size_t(field)];
  // The plain assignment for the first database discards whatever the tally held before, even a
  // higher number.
  if (firstDatabase || value > tally) tally = int32_t(value);
}

QString codeAllocationSql() {
  // The rows carry no range label and union merges equal ones, so a value can't be placed by its
  // position.
  return QStringLiteral(
      "select Max(codigo+1) as Codigo from produtos where codigo between :xCodigo1 and :xCodigo2 union "
      "select Max(codigo+1) as Codigo from produtos where codigo between 5000000   and 5999999   union "
      "select Max(codigo+1) as Codigo from produtos where codigo between 6000000   and 6999999   union "
      "select Max(codigo+1) as Codigo from produtos where codigo between 7000000   and 7999999   union "
      "select Max(codigo+1) as Codigo from produtos where codigo between 8000000   and 8999999   union "
      "select Max(codigo+1) as Codigo from produtos where codigo between 9000000   and 9999999");
}

}  // namespace mercalis

/*
 * Remembers written statements as a set of branch, code and statement, and answers from it whether
 * a branch holds the whole product, a part or nothing. A save calls begin first, asks isWritten
 * before a statement and calls markWritten after it; clear ends the sequence.
 */
#include "screens/registration/NewProductSaveProgress.h"

namespace mercalis {
namespace {

int writtenIn(const std::set<std::tuple<int, int64_t, int>>& written, BranchId branch) {
  int count = 0;
  // Counts by branch alone; the codes need no check because begin empties the set when they
  // change.
  for (const auto& entry : written) count += std::get<0>(entry) == int(branch) ? 1 : 0;
  return count;
}

}  // namespace

void NewProductSaveProgress::begin(const Codes& codes) {
  if (codes != codes_) written_.clear();
  codes_ = codes;
}

void NewProductSaveProgress::clear() {
  written_.clear();
  // Zeroed codes make the next begin with real codes start afresh.
  codes_ = {};
}

bool NewProductSaveProgress::isWritten(BranchId branch, int64_t code, NewProductStatement statement) const {
  return written_.count({int(branch), code, int(statement)}) > 0;
}

void NewProductSaveProgress::markWritten(BranchId branch, int64_t code, NewProductStatement statement) {
  // Marking the same statement twice keeps one entry, so the counts below stay right.
  written_.insert({int(branch), code, int(statement)});
}

bool NewProductSaveProgress::holdsProduct(BranchId branch) const {
  // Six codes with three statements make 18 entries, provided the codes differ from each other.
  return writtenIn(written_, branch) == int(codes_.size()) * kNewProductStatements;
}

bool NewProductSaveProgress::holdsPart(BranchId branch) const {
  const int count = writtenIn(written_, branch);
  // From 1 to 17 entries; 0 and 18 are both excluded, so no branch is listed twice in the message.
  return count > 0 && count < int(codes_.size()) * kNewProductStatements;
}

QString NewProductSaveProgress::writtenSoFarText() const {
  QStringList whole, part;
  for (BranchId branch : operationOrder(BranchOperation::NewProductInsertion)) {
    if (holdsProduct(branch)) whole << branchOf(branch).Name;
    if (holdsPart(branch)) part << branchOf(branch).Name;
  }
  QString text;
  if (whole.isEmpty() && part.isEmpty()) return QStringLiteral("Nenhuma loja recebeu o produto.");
  if (!whole.isEmpty()) text = QStringLiteral("Produto já gravado nas lojas: ") + whole.join(QStringLiteral(", ")) + '.';
  if (!part.isEmpty()) {
    if (!text.isEmpty()) text += QLatin1Char('\r');
    text += QStringLiteral("Gravado em parte na loja: ") + part.join(QStringLiteral(", ")) + '.';
  }
  // Reached only when some branch holds something, so the advice to continue always follows a
  // list.
  return text + QStringLiteral("\rGrave novamente para continuar nas lojas que faltam.");
}

}  // namespace mercalis

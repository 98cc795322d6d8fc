#pragma once
// What a new product's save has written so far, so that saving the same codes again after a
// failure goes on where it stopped instead of meeting the rows it already wrote (CODIGO is the
// key of PRODUTOS, and CALCULO would take a second cost row).
#include <QStringList>
#include <array>
#include <cstdint>
#include <set>
#include <tuple>

#include "plugin/Branch.h"

namespace mercalis {

// The three statements that a save runs per code, each committed on its own.
enum class NewProductStatement { Product, CostRecord, Commission };
constexpr int kNewProductStatements = 3;

class NewProductSaveProgress {
 public:
  using Codes = std::array<int64_t, 6>;

  // Starts a save of these codes: the record of an earlier save stays when it was of the same
  // codes, and is dropped otherwise.
  void begin(const Codes& codes);
  // The save went through: nothing remains to be continued.
  void clear();

  bool isWritten(BranchId branch, int64_t code, NewProductStatement statement) const;
  void markWritten(BranchId branch, int64_t code, NewProductStatement statement);
  // Every statement of every code is written in that database.
  bool holdsProduct(BranchId branch) const;
  bool holdsPart(BranchId branch) const;  // some, not all

  // The databases that already hold the product (whole, then in part), for the failure message.
  QString writtenSoFarText() const;

 private:
  Codes codes_{};
  std::set<std::tuple<int, int64_t, int>> written_;
};

}  // namespace mercalis

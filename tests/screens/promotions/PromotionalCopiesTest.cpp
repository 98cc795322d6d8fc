// The rules of the promotional copies: missing ranges, the free-code search, the copy's CD.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixtures/QtPrinters.h"
#include "screens/promotions/PromotionalCopies.h"
#include "util/CostRecord.h"

namespace mercalis {
namespace {

// An ordinary code such as 1234 counts for no range, and 5000000 already covers range 5. 4999999
// and 10000000 lie just outside the ranges on either side, so all five are still reported.
TEST(PromotionalCopies, RangesWithoutCopy) {
  EXPECT_EQ(rangesWithoutCopy({1234, 5000000, 7123456}), (std::vector<int>{6, 8, 9}));
  EXPECT_EQ(rangesWithoutCopy({1234, 5000001, 6000001, 7000001, 8000001, 9999999}), std::vector<int>{});
  EXPECT_EQ(rangesWithoutCopy({4999999, 10000000}), (std::vector<int>{5, 6, 7, 8, 9}));
}

// A head office and the branches as sets of codes; the lookups record what was asked.
struct Codes {
  // Ordered sets, because the head-office lookup walks upward from a starting code and must return
  // its codes in ascending order.
  std::set<int> headOffice, branches;
  std::vector<int> searchStarts;
  // The returned lookups keep a pointer to this object, so it must outlive the search that uses
  // them.
  FreeCodeLookups lookups() {
    return {[this](int from, int to) {
              searchStarts.push_back(from);
              std::vector<int> codes;
              // Both ends count: a code equal to the upper bound is returned too.
              for (auto it = headOffice.lower_bound(from); it != headOffice.end() && *it <= to; ++it)
                codes.push_back(*it);
              return codes;
            },
            [this](int code) { return branches.count(code) > 0; }};
  }
};

// Includes both ends, so 5000000 to 5000009 gives ten codes and 5000010 is the first one after
// them.
std::set<int> run(int from, int to) {
  std::set<int> codes;
  for (int code = from; code <= to; ++code) codes.insert(code);
  return codes;
}

TEST(PromotionalCopies, FreeCodeSearch) {
  struct Case {
    const char* what;
    int faixa;
    std::set<int> headOffice, branches;
    std::optional<int> expected;
    std::vector<int> searchStarts;
  };
  // The first pass stops at the gap, 5000010, which a branch holds. The second starts at 5000011,
  // meets 5000020 as the first head-office code and gives 5000021, not the free codes below
  // 5000020.
  std::set<int> withGap = run(5000000, 5000009);
  withGap.insert(5000020);
  const Case cases[] = {
      {"a run from the first code", 5, run(5000000, 5000009), {}, 5000010, {5000000}},
      {"a branch holds the candidate: restart above it", 5, withGap, {5000010}, 5000021, {5000000, 5000011}},
      {"free codes below the first head-office code are passed over", 5, run(5000005, 5000007), {}, 5000008,
       {5000000}},
      {"an empty range gives its first code", 6, {}, {}, 6000000, {6000000}},
      {"an empty range whose first code a branch holds", 6, {}, {6000000, 6000001}, 6000002,
       {6000000, 6000001, 6000002}},
      {"the run reaches the range's last code", 9, {9999999}, {}, std::nullopt, {9000000}},
      {"a branch holds the range's last code", 8, {}, run(8000000, 8999999), std::nullopt, {}},
  };
  for (const Case& c : cases) {
    // A new object for each case, so the recorded starts of one search don't run into the next.
    Codes codes{c.headOffice, c.branches, {}};
    EXPECT_EQ(findFreeCode(c.faixa, codes.lookups()), c.expected) << c.what;
    // A case with no listed starts skips this check. With the whole of range 8 taken by a branch
    // and none of it by the head office, the starts would be too many to list.
    if (!c.searchStarts.empty()) {
      EXPECT_EQ(codes.searchStarts, c.searchStarts) << c.what;
    }
  }
}

// For the head office the code decides the CD, while the branches tried here give their own name
// for a code that yields COMERCIAL in Dorval.
TEST(PromotionalCopies, CopyCdAndStatements) {
  EXPECT_EQ(copyCd(BranchId::Dorval, 3500000), "COMERCIAL");
  EXPECT_EQ(copyCd(BranchId::Dorval, 4500000), "IMPORTADORA");
  EXPECT_EQ(copyCd(BranchId::Dorval, 1500000), "DORVAL");
  EXPECT_EQ(copyCd(BranchId::Quiramca, 3500000), QString::fromUtf8("QUIRAMÇA"));
  EXPECT_EQ(copyCd(BranchId::OrbelhaNova, 3500000), "ORBELHAN");
  // The copy reads the reference row of its own database; a retry adds nothing where it is.
  EXPECT_TRUE(copyFromReferenceSql(false).startsWith("Insert into Produtos (Codigo, Nome, Fabricante,"));
  EXPECT_TRUE(copyFromReferenceSql(false).endsWith("from Produtos r where r.Codigo = :xReferencia"));
  EXPECT_TRUE(copyFromReferenceSql(true).endsWith("and not exists (select 1 from Produtos c where c.Codigo = :Codigo)"));
  EXPECT_TRUE(copyFromReferenceSql(false).contains("cast(round(coalesce(r.Despesa, 0), 0) as integer)"));
  // Counts the statement's named parameters by their colons, so a parameter added or dropped has
  // to change this number.
  EXPECT_EQ(costRecordInsertSql().count(':'), 32);
  // The product prices are renamed to Valor1 to Valor4, the names the list table uses for them.
  EXPECT_EQ(familySql(1234), "Select Codigo, Dorval1 as Valor1, Dorval2 as Valor2, Dorval3 as Valor3, Dorval4 as "
                             "Valor4, Quant1, Quant2, Quant3, Quant4 From Produtos Where Codigo_Referencia = 1234 "
                             "Order by Codigo");
}

}  // namespace
}  // namespace mercalis

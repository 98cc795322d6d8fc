// The plain rules of product registration.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "screens/registration/CodeAllocation.h"
#include "screens/registration/NewProductEntry.h"
#include "screens/registration/ProductCommission.h"
#include "screens/registration/TaxSets.h"

namespace mercalis {
namespace {

// Checks the registration rules as direct function calls, with neither a database nor a screen.
// Most rules are written as tables of inputs and expected results walked by one loop, so a further
// case is a further row. The tally checks are the exception: they pass one array through a series
// of calls, and each expectation builds on the calls before it.
TEST(CodeAllocationRules, SubRangeByTheFirstCharacterOfTheOrdinaryCode) {
  struct Case { const char* text; int from, to; };
  // Only the first character counts: "41" gives the range of 4 and "3999999" the same as "3".
  // Other texts, including an empty one and "5", fall back to 1000000 to 2999999.
  const Case cases[] = {{"3", 3000000, 3999999}, {"41", 4000000, 4999999}, {"0", 1000000, 2999999},
                        {"1", 1000000, 2999999}, {"2", 1000000, 2999999}, {"", 1000000, 2999999},
                        {"3999999", 3000000, 3999999}, {"5", 1000000, 2999999}};
  for (const Case& c : cases) {
    const CodeSubRange range = ordinarySubRange(QString::fromLatin1(c.text));
    EXPECT_EQ(range.from, c.from) << c.text;
    EXPECT_EQ(range.to, c.to) << c.text;
  }
}

TEST(CodeAllocationRules, AValueCountsForTheRangeItLiesIn) {
  struct Case { int64_t code; int field; };
  // Field 0 covers four millions, 1000000 to 4999999; from there each million has its own field,
  // so 7999999 gives 3. Below 1000000 and from 10000000 on the result is -1, no field.
  const Case cases[] = {{0, -1},       {999999, -1},  {1000000, 0},  {3000000, 0}, {4999999, 0},
                        {5000000, 1},  {5999999, 1},  {6000000, 2},  {7999999, 3}, {8000000, 4},
                        {9999999, 5},  {10000000, -1}, {-5, -1}};
  for (const Case& c : cases) EXPECT_EQ(codeFieldOf(c.code), c.field) << c.code;

  // Starts at zero, so a range that no value reaches still compares equal to 0 below.
  CodeTallies tallies{};
  // The head office sets every tally it answers for; the successor of a range's last code
  // (6,000,000 after 5,999,999) competes in the next range; 10,000,000 is ignored.
  for (int64_t value : {int64_t(1000010), int64_t(6000000), int64_t(0), int64_t(10000000)})
    countAllocatedCode(tallies, value, true);
  EXPECT_EQ(tallies, (CodeTallies{1000010, 0, 6000000, 0, 0, 0}));
  // With false a value counts only if it is higher: 1000009 leaves 1000010 alone, 1000020 replaces
  // it, and 9000005 replaces the 0 of the last field.
  for (int64_t value : {int64_t(1000009), int64_t(1000020), int64_t(6000004), int64_t(9000005)})
    countAllocatedCode(tallies, value, false);
  EXPECT_EQ(tallies, (CodeTallies{1000020, 0, 6000004, 0, 0, 9000005})) << "later databases only raise";
  // With true the value is put in even when it is lower: 1000001 replaces 1000020.
  countAllocatedCode(tallies, 1000001, true);
  EXPECT_EQ(tallies[0], 1000001) << "the first database puts its value in";
}

TEST(NewProductEntryRules, EveryFailedTestInOneMessage) {
  // The codes stand in range order, so index 3 is the range 7 code and index 5 the range 9 code.
  // This entry passes, so an error in a case below comes from that case's change alone.
  NewProductEntry valid{{1000001, 5000001, 6000001, 7000001, 8000001, 9000001}, "CORRENTE", "428H", "VOLSPAR",
                        "PC", "M", "5,00", "87141000"};
  EXPECT_TRUE(newProductErrors(valid).isEmpty());

  struct Case {
    const char* what;
    std::function<void(NewProductEntry&)> change;
    QStringList errors;
  };
  // Expected errors are listed in the order they are reported, which the comparison of the lists
  // also checks.
  const Case cases[] = {
      {"empty name and type", [](NewProductEntry& e) { e.nome.clear(); e.tipo.clear(); },
       {"Nome do produto inválido", "Tipo do produto inválido"}},
      {"range 7 still 0", [](NewProductEntry& e) { e.codes[3] = 0; }, {"Código inválido..."}},
      {"ordinary code below 1,000,000 and e90 out of range, reported once",
       [](NewProductEntry& e) { e.codes[0] = 999999; e.codes[5] = 8000001; }, {"Código inválido..."}},
      {"NCM of 7 characters", [](NewProductEntry& e) { e.ncmText = "1234567"; }, {"NCM Inválido..."}},
      {"everything empty",
       [](NewProductEntry& e) { e = NewProductEntry{}; },
       {"Código inválido...", "Nome do produto inválido", "Tipo do produto inválido", "Fabricante inválido",
        "Unidade não reconhecida", "Filo não cadastrado", "Comissão não cadastrada", "NCM Inválido..."}},
      {"a blank is no empty text", [](NewProductEntry& e) { e.nome = " "; }, {}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that changes do not add up.
    NewProductEntry entry = valid;
    c.change(entry);
    EXPECT_EQ(newProductErrors(entry), c.errors) << c.what;
  }
  // Each error ends with \r, the last one too.
  EXPECT_EQ(newProductErrorsMessage({"Nome do produto inválido", "Tipo do produto inválido"}),
            "ERROS: \rNome do produto inválido\rTipo do produto inválido\r");
}

TEST(NewProductRules, CommissionAndDistributionCentreCode) {
  // The manufacturer matches in lower case and with blanks around it.
  EXPECT_DOUBLE_EQ(productCommission(1000001, "CORRENTE", "MOTO", " volspar "), 6);
  EXPECT_DOUBLE_EQ(productCommission(5000001, "PNEU 90/90", "MOTO", "VOLSPAR"), 1.5);
  EXPECT_DOUBLE_EQ(productCommission(6000001, "CORRENTE", "MOTO", "VOLSPAR LTDA"), 3);

  struct Case { BranchId branch; int64_t code; const char* cd; };
  // In Dorval the code decides: 3100000 gives COMERCIAL, 4123456 IMPORTADORA and 2000001 DORVAL.
  // The other branches listed give their own name even for codes in those ranges, as 3100000 does
  // in Quiramca.
  const Case cases[] = {{BranchId::Dorval, 3100000, "COMERCIAL"},   {BranchId::Dorval, 4123456, "IMPORTADORA"},
                        {BranchId::Dorval, 2000001, "DORVAL"},      {BranchId::Dorval, 3999999, "COMERCIAL"},
                        {BranchId::Quiramca, 3100000, "QUIRAMÇA"}, {BranchId::OrbelhaNova, 4123456, "ORBELHAN"},
                        {BranchId::Lumares, 1000001, "LUMARES"},   {BranchId::VeloPonto, 3100000, "VELOPONTO"}};
  for (const Case& c : cases) EXPECT_EQ(newProductCd(c.branch, c.code), QString::fromUtf8(c.cd)) << c.code;

  EXPECT_EQ(taxSetOf(BranchId::VeloPonto).prefix, "VP_");
  EXPECT_EQ(taxSetOf(BranchId::Termiola).label, "Termiolana");
  EXPECT_EQ(cstPisCofinsLabel(taxSetOf(BranchId::VeloPonto)), "VeloPonto");
  // Looks each tax set up by its key and expects the same branch back, so a set added to the list
  // is covered without a new row.
  for (const TaxSetBranch& set : taxSetBranches()) EXPECT_EQ(newProductBranch(set.key), set.branch) << set.key.toStdString();
}

}  // namespace
}  // namespace mercalis

/*
 * Pins the branch catalogue and the rules that read it, mostly through tables of inputs and
 * expected results. The catalogue rows come first, because the paths, screen lists, name lookups
 * and operation orders in the later tests all refer to the same branch ids. No test shares state
 * with another. The expected texts are literal, so a change to an order or a spelling shows up
 * here.
 */
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

using namespace mercalis;

TEST(Branch, CatalogueRows) {
  // Name, code and folder may all differ: ORBELHA NOVA has the code ORBELHAN, and the folder of
  // LUMARES is ventosai.
  struct Row { BranchId id; const char* name; const char* code; const char* path; };
  const Row rows[] = {
      {BranchId::Dorval, "DORVAL", "DORVAL", "d:\\zel\\dados\\zel.fdb"},
      {BranchId::Lumares, "LUMARES", "LUMARES", "d:\\zel\\lojas\\ventosai\\dados\\zel.fdb"},
      {BranchId::Quiramca, "QUIRAMÇA", "QUIRAMÇA", "d:\\zel\\lojas\\quiramca\\dados\\zel.fdb"},
      {BranchId::Termiola, "TERMIOLA", "TERMIOLA", "d:\\zel\\lojas\\termiola\\dados\\zel.fdb"},
      {BranchId::OrbelhaNova, "ORBELHA NOVA", "ORBELHAN", "d:\\zel\\lojas\\orbelhan\\dados\\zel.fdb"},
      {BranchId::Funta, "FUNTÁ", "FUNTA", "d:\\zel\\lojas\\funta\\dados\\zel.fdb"},
      {BranchId::VeloPonto, "VELO PONTO", "VELOPONTO", "d:\\zel\\lojas\\veloponto\\dados\\zel.fdb"},
  };
  for (const Row& row : rows) {
    const Branch& b = branchOf(row.id);
    EXPECT_EQ(b.Name, QString::fromUtf8(row.name));
    EXPECT_EQ(b.Code, QString::fromUtf8(row.code));
    EXPECT_EQ(b.Path, QString::fromUtf8(row.path));
  }
}

TEST(Branch, PathsAndConnectionStrings) {
  // With a root, the leading d:\zel is replaced by it and the backslashes become slashes; without
  // one the catalogue path stays as it is. A server, if set, goes in front with a colon. A
  // trailing slash on the root must not be doubled.
  struct Case { const char* server; const char* root; BranchId id; const char* expected; };
  const Case cases[] = {
      {"dbserver", "", BranchId::Dorval, "dbserver:d:\\zel\\dados\\zel.fdb"},
      {"dbserver", "", BranchId::OrbelhaNova, "dbserver:d:\\zel\\lojas\\orbelhan\\dados\\zel.fdb"},
      {"", "", BranchId::Funta, "d:\\zel\\lojas\\funta\\dados\\zel.fdb"},  // embedded: the path alone
      {"", "/srv/zel", BranchId::Lumares, "/srv/zel/lojas/ventosai/dados/zel.fdb"},
      {"", "/srv/zel/", BranchId::Dorval, "/srv/zel/dados/zel.fdb"},
      {"127.0.0.1", "/srv/zel", BranchId::VeloPonto, "127.0.0.1:/srv/zel/lojas/veloponto/dados/zel.fdb"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, so nothing carries over from the one before.
    ZelSettings s;
    s.databaseServer = c.server;
    s.databaseRoot = c.root;
    EXPECT_EQ(BranchPath(c.id, s), QString::fromUtf8(c.expected)) << c.server << " " << c.root;
  }
  ZelSettings s;
  s.databaseRoot = "/srv/zel";
  EXPECT_EQ(supportConnectionString(s), "/srv/zel/dados/zelsuporte.fdb");
  // The prefix matches in any case and the rest of the path comes out in lower case, as a
  // case-sensitive file system needs.
  EXPECT_EQ(mapCataloguePath("D:\\ZEL\\Dados\\ZELSUPORTE.FDB", "/srv/zel"), "/srv/zel/dados/zelsuporte.fdb");
  EXPECT_EQ(mapCataloguePath("/elsewhere/x.fdb", "/srv/zel"), "/elsewhere/x.fdb");
  // The prefix must end at a folder boundary: zelbackup begins with zel but lies outside the
  // mapped folder, so the path stays untouched.
  EXPECT_EQ(mapCataloguePath("d:\\zelbackup\\zel.fdb", "/srv/zel"), "d:\\zelbackup\\zel.fdb");
  // Written with forward slashes, as Firebird also takes them, or both kinds mixed.
  EXPECT_EQ(mapCataloguePath("d:/zel/dados/zel.fdb", "/srv/zel"), "/srv/zel/dados/zel.fdb");
  EXPECT_EQ(mapCataloguePath("D:/ZEL/Lojas/Funta/Dados/ZEL.FDB", "/srv/zel"), "/srv/zel/lojas/funta/dados/zel.fdb");
  EXPECT_EQ(mapCataloguePath("d:\\zel/lojas\\termiola/dados\\zel.fdb", "/srv/zel"),
            "/srv/zel/lojas/termiola/dados/zel.fdb");
  EXPECT_EQ(mapCataloguePath("d:/zelbackup/zel.fdb", "/srv/zel"), "d:/zelbackup/zel.fdb");
  EXPECT_EQ(mapCataloguePath("d:/zel/dados/zel.fdb", ""), "d:/zel/dados/zel.fdb") << "no root: as written";
}

TEST(Branch, RecognitionFromDatabaseName) {
  // The position is an index into the main screen's list, for example 4 for ORBELHA NOVA. A name
  // with no known folder gives 0, the same as DORVAL, so 0 does not prove that the head office was
  // recognised.
  struct Case { const char* name; int position; };
  const Case cases[] = {
      {"SERVER:D:\\ZEL\\LOJAS\\ORBELHAN\\DADOS\\ZEL.FDB", 4},
      {"server:d:\\zel\\lojas\\OrBeLhAn\\dados\\zel.fdb", 4},
      {"server:d:\\zel\\dados\\zel.fdb", 0},
      {"server:d:\\zel\\lojas\\VENTOSAI\\dados\\zel.fdb", 1},
      {"x:/lojas/quiramca/zel.fdb", 2},
      {"x:/lojas/termiola/zel.fdb", 3},
      {"x:/lojas/funtalia2/zel.fdb", 5},          // part of a longer folder
      {"x:/lojas/veloponto/zel.fdb", 6},
      {"x:/funta/veloponto/zel.fdb", 5},          // two names: the earlier test wins
      {"x:/ventosai/orbelhan/zel.fdb", 1},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(mainScreenPositionFromDatabaseName(c.name), c.position) << c.name;
}

TEST(Branch, ScreenListsAndRules) {
  EXPECT_EQ(mainScreenBranchNames(), QStringList({"DORVAL", "LUMARES", "QUIRAMÇA", "TERMIOLA", "ORBELHA NOVA",
                                                  "FUNTÁ", "VELO PONTO"}));
  // The copy screen has its own order and writes VELOPONTO without the space, so positions and
  // texts cannot be exchanged between the screens.
  EXPECT_EQ(copyScreenBranchNames(), QStringList({"DORVAL", "QUIRAMÇA", "TERMIOLA", "ORBELHA NOVA", "FUNTÁ",
                                                  "LUMARES", "VELOPONTO"}));
  // LUMARES and VELO PONTO are absent from this list.
  EXPECT_EQ(privilegeEditorBranchNames(), QStringList({"DORVAL", "QUIRAMÇA", "TERMIOLA", "ORBELHA NOVA", "FUNTÁ"}));
  // Position 5 is LUMARES on the copy screen and FUNTÁ on the main screen.
  EXPECT_EQ(copyScreenBranches()[5], BranchId::Lumares);
  EXPECT_EQ(mainScreenBranches()[5], BranchId::Funta);

  // This lookup ignores case and takes the spelling without the cedilla; a branch outside the
  // promotional copy gives nullopt.
  EXPECT_EQ(promotionalCopyBranch("QuIrAmCa"), BranchId::Quiramca);
  EXPECT_EQ(promotionalCopyBranch("Orbelha"), BranchId::OrbelhaNova);
  EXPECT_EQ(promotionalCopyBranch("lumares"), std::nullopt);
  EXPECT_EQ(newProductBranch("VeloPonto"), BranchId::VeloPonto);
  EXPECT_EQ(newProductBranch("veloponto"), std::nullopt);  // case counts here
  EXPECT_EQ(newProductBranch("Orbelha"), BranchId::OrbelhaNova);
  // Turns the displayed name into the stored code; case is ignored even for the accented letter in
  // quiramça.
  EXPECT_EQ(privilegeEditorCode("ORBELHA NOVA"), "ORBELHAN");
  EXPECT_EQ(privilegeEditorCode("FUNTÁ"), "FUNTA");
  EXPECT_EQ(privilegeEditorCode("quiramça"), "QUIRAMÇA");
  // Accepts alternative names as well: Ribalta stands for LUMARES and FUNTÁLIA for FUNTÁ.
  EXPECT_EQ(branchFromAnyName("Ribalta"), BranchId::Lumares);
  EXPECT_EQ(branchFromAnyName("FUNTÁLIA"), BranchId::Funta);
  EXPECT_EQ(branchFromAnyName("VeloPonto"), BranchId::VeloPonto);

  // Both edges of each block are tested: 3000000 to 3999999 is COMERCIAL, 4000000 to 4999999 is
  // IMPORTADORA, and the codes just outside fall back to DORVAL.
  EXPECT_EQ(headOfficeProductCd(2999999), "DORVAL");
  EXPECT_EQ(headOfficeProductCd(3000000), "COMERCIAL");
  EXPECT_EQ(headOfficeProductCd(3999999), "COMERCIAL");
  EXPECT_EQ(headOfficeProductCd(4000000), "IMPORTADORA");
  EXPECT_EQ(headOfficeProductCd(4999999), "IMPORTADORA");
  EXPECT_EQ(headOfficeProductCd(5000000), "DORVAL");
}

TEST(Branch, OperationOrdersAndProgressTexts) {
  using O = BranchOperation;
  // Joins the codes into one text, so a single comparison checks both which branches take part and
  // in what order.
  auto names = [](O op) {
    QStringList out;
    for (BranchId id : operationOrder(op)) out << branchOf(id).Code;
    return out.join(',');
  };
  EXPECT_EQ(names(O::CodeAllocation), "DORVAL,VELOPONTO,LUMARES,QUIRAMÇA,TERMIOLA,ORBELHAN,FUNTA");
  EXPECT_EQ(names(O::NewProductInsertion), "DORVAL,QUIRAMÇA,TERMIOLA,ORBELHAN,FUNTA,LUMARES,VELOPONTO");
  // Same order as the insertion, but VELOPONTO takes no part.
  EXPECT_EQ(names(O::RegistrationEdit), "DORVAL,QUIRAMÇA,TERMIOLA,ORBELHAN,FUNTA,LUMARES");
  // The head office is left out here, and FUNTA comes before ORBELHAN, unlike in the insertion
  // below.
  EXPECT_EQ(names(O::PromotionalFreeCodeTest), "QUIRAMÇA,TERMIOLA,FUNTA,ORBELHAN");
  EXPECT_EQ(names(O::PromotionalInsertion), "DORVAL,QUIRAMÇA,TERMIOLA,ORBELHAN,FUNTA");
  EXPECT_EQ(names(O::StockListPrinting), "DORVAL,QUIRAMÇA,ORBELHAN,TERMIOLA,FUNTA,LUMARES,VELOPONTO");

  // The texts are built in operation order. They use names of their own, such as RIBALTA and
  // FUNTÁLIA, which differ from the catalogue names.
  QStringList allocation;
  for (BranchId id : operationOrder(O::CodeAllocation)) allocation << codeAllocationProgressText(id);
  EXPECT_EQ(allocation, QStringList({"Localizando dados na loja DORVAL", "Localizando dados na loja VELOPONTO",
                                     "Localizando dados na loja RIBALTA", "Localizando dados na loja QUIRAMÇA",
                                     "Localizando dados na loja TERMIOLA", "Localizando dados na loja ORBELHA NOVA",
                                     "Localizando dados na loja FUNTÁLIA"}));
  // These texts use mixed case and say Funtá where the allocation texts say FUNTÁLIA, so the two
  // sets cannot share one name table.
  QStringList stock;
  for (BranchId id : operationOrder(O::StockListPrinting)) stock << stockListProgressText(id);
  EXPECT_EQ(stock, QStringList({"Gerando dados da loja Dorval", "Gerando dados da loja Quiramça",
                                "Gerando dados da loja Orbelha Nova", "Gerando dados da loja Termiola",
                                "Gerando dados da loja Funtá", "Gerando dados da loja Ribalta",
                                "Gerando dados da loja VeloPonto"}));
}

#pragma once
// The chain's databases: the head office DORVAL and six branches, their names, codes,
// folders and catalogue paths, the screens' branch lists and the order of each operation.
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace mercalis {

struct ZelSettings;

enum class BranchId { Dorval, Lumares, Quiramca, Termiola, OrbelhaNova, Funta, VeloPonto };

struct Branch {
  BranchId id;
  QString Name;    // display name: "ORBELHA NOVA"
  QString Code;    // table code: "ORBELHAN"
  QString Folder;  // database folder below d:\zel\lojas; empty for the head office
  QString Path;    // catalogue path: d:\zel\lojas\orbelhan\dados\zel.fdb
};

const std::array<Branch, 7>& allBranches();  // in BranchId order
const Branch& branchOf(BranchId id);

// Catalogue paths of the support database.
QString supportDatabaseCataloguePath();  // d:\zel\dados\zelsuporte.fdb (main screen)
QString supportDatabaseDefaultPath();    // D:\ZEL\Dados\ZELSUPORTE.FDB (DBSuporte default)

// A catalogue path as this machine sees it: with DatabaseRoot set, the d:\zel root is that
// folder and the rest is lower-cased and written with '/'; otherwise the path as written.
QString mapCataloguePath(const QString& cataloguePath, const QString& databaseRoot);
// DatabaseServer + ":" + path; the path alone when the server is empty (embedded engine).
QString connectionString(const QString& databaseServer, const QString& path);
// A complete connection string as the tables hold it ("server:d:\zel\...", or the path alone):
// its path mapped through DatabaseRoot, its server kept.
QString mapConnectionString(const QString& connection, const QString& databaseRoot);
// The head office as the host names it, for this machine: mapped as above, and given the settings'
// DatabaseServer when it names none, so a server's database is never opened as a local file (nor
// sent to the web server as a path that its embedded engine would open without a password).
QString mapHostDatabaseName(const QString& hostName, const ZelSettings& settings);
QString BranchPath(BranchId id, const ZelSettings& settings);
QString BranchPath(BranchId id);  // with the settings read now
QString supportConnectionString(const ZelSettings& settings);  // the main screen's support db

// The screens' lists, position by position.
const std::vector<BranchId>& mainScreenBranches();      // CCDS
QStringList mainScreenBranchNames();                    // "DORVAL" ... "VELO PONTO"
const std::vector<BranchId>& copyScreenBranches();      // eOrigem / eDestino
QStringList copyScreenBranchNames();                    // ... "LUMARES", "VELOPONTO"
const std::vector<BranchId>& privilegeEditorBranches(); // eLoja
QStringList privilegeEditorBranchNames();

// Recognition rules.
int mainScreenPositionFromDatabaseName(const QString& databaseName);  // lower-cased contains
std::optional<BranchId> promotionalCopyBranch(const QString& name);  // "quiramca", "orbelha"...
std::optional<BranchId> newProductBranch(const QString& name);       // "Dorval", "VeloPonto"...
QString privilegeEditorCode(const QString& listText);                 // "FUNTÁ" -> "FUNTA"
// Every further name form of a branch ("Ribalta" for LUMARES, "FUNTÁLIA" for FUNTÁ...).
std::optional<BranchId> branchFromAnyName(const QString& name);

// The head office's code in PRODUTOS.CD for a product code: COMERCIAL, IMPORTADORA or DORVAL.
QString headOfficeProductCd(int productCode);

// Databases of the operations that work on several of them, in order.
enum class BranchOperation {
  CodeAllocation,
  NewProductInsertion,
  RegistrationEdit,
  PromotionalFreeCodeTest,  // candidates tested after DORVAL
  PromotionalInsertion,
  StockListPrinting,
};
const std::vector<BranchId>& operationOrder(BranchOperation operation);

// Progress texts.
QString codeAllocationProgressText(BranchId id);  // "Localizando dados na loja RIBALTA"
QString stockListProgressText(BranchId id);       // "Gerando dados da loja Ribalta"

}  // namespace mercalis

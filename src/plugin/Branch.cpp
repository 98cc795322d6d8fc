/*
 * Holds the fixed table of branches, and beside it the screens' lists, the name lookups and the
 * branch order of each operation. A catalogue path goes from the table through mapCataloguePath(),
 * which puts the machine's folder in place of d:\zel, and then through connectionString(), which
 * sets the server in front. A BranchId also serves as an index into the table and into the
 * progress names, so these must keep the order of the enum.
 */
#include "plugin/Branch.h"

#include <QStringList>
#include <functional>

#include "platform/settings/ZelSettings.h"

namespace mercalis {
namespace {

using B = BranchId;

QString lojaPath(const char* folder) {
  return QStringLiteral("d:\\zel\\lojas\\%1\\dados\\zel.fdb").arg(QLatin1String(folder));
}

// The names keep the order of the list, so a position in a screen's names is the same position in
// its branches.
QStringList namesOf(const std::vector<BranchId>& list, const std::function<QString(BranchId)>& name) {
  QStringList names;
  for (BranchId id : list) names << name(id);
  return names;
}

}  // namespace

// The folder cannot be worked out from the name: LUMARES lies in ventosai. Name and code are also
// separate texts, as in "VELO PONTO" and "VELOPONTO".
const std::array<Branch, 7>& allBranches() {
  static const std::array<Branch, 7> branches = {{
      {B::Dorval, "DORVAL", "DORVAL", "", "d:\\zel\\dados\\zel.fdb"},
      {B::Lumares, "LUMARES", "LUMARES", "ventosai", lojaPath("ventosai")},
      {B::Quiramca, QStringLiteral("QUIRAMÇA"), QStringLiteral("QUIRAMÇA"), "quiramca", lojaPath("quiramca")},
      {B::Termiola, "TERMIOLA", "TERMIOLA", "termiola", lojaPath("termiola")},
      {B::OrbelhaNova, "ORBELHA NOVA", "ORBELHAN", "orbelhan", lojaPath("orbelhan")},
      {B::Funta, QStringLiteral("FUNTÁ"), "FUNTA", "funta", lojaPath("funta")},
      {B::VeloPonto, "VELO PONTO", "VELOPONTO", "veloponto", lojaPath("veloponto")},
  }};
  return branches;
}

const Branch& branchOf(BranchId id) { return allBranches()[size_t(id)]; }

QString supportDatabaseCataloguePath() { return QStringLiteral("d:\\zel\\dados\\zelsuporte.fdb"); }
QString supportDatabaseDefaultPath() { return QStringLiteral("D:\\ZEL\\Dados\\ZELSUPORTE.FDB"); }

QString mapCataloguePath(const QString& cataloguePath, const QString& databaseRoot) {
  static const QString root = QStringLiteral("d:\\zel");
  // Firebird takes d:/zel/... as well as d:\zel\...: both are below the root.
  QString path = cataloguePath;
  path.replace(QLatin1Char('/'), QLatin1Char('\\'));
  // The root is a whole folder: d:\zelbackup is no path below it.
  const bool belowRoot = path.startsWith(root, Qt::CaseInsensitive) &&
                         (path.size() == root.size() || path[root.size()] == QLatin1Char('\\'));
  // The path goes back exactly as it was given, not as the copy whose slashes were changed for the
  // test.
  if (databaseRoot.isEmpty() || !belowRoot) return cataloguePath;
  // The rest begins with the separator after the root, which is why the base loses its trailing
  // slashes. With the base /srv/zel/, D:\ZEL\Lojas\funta gives /srv/zel/lojas/funta: only the rest
  // is lower-cased, the base keeps its case.
  QString rest = path.mid(root.size()).toLower();
  rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString base = databaseRoot;
  while (base.size() > 1 && base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + rest;
}

QString connectionString(const QString& databaseServer, const QString& path) {
  return databaseServer.isEmpty() ? path : databaseServer + QLatin1Char(':') + path;
}

QString mapConnectionString(const QString& connection, const QString& databaseRoot) {
  const qsizetype colon = connection.indexOf(QLatin1Char(':'));
  // In "srv:d:\zel\dados\zel.fdb" the first colon is at 3, so "srv" is the server; in
  // "d:\zel\dados\zel.fdb" it is at 1 and the whole text is the path. A server name therefore
  // needs at least two characters. Without a colon the index is -1, which also means no server.
  const bool hasServer = colon > 1;  // a colon at 1 is a drive letter's
  const QString server = hasServer ? connection.left(colon) : QString();
  const QString path = hasServer ? connection.mid(colon + 1) : connection;
  return connectionString(server, mapCataloguePath(path, databaseRoot));
}

QString mapHostDatabaseName(const QString& hostName, const ZelSettings& settings) {
  const QString mapped = mapConnectionString(hostName, settings.databaseRoot);
  const bool hasServer = hostName.indexOf(QLatin1Char(':')) > 1;
  // An empty name stays empty; joined to the server it would become a bare "srv:" and no longer
  // look empty to a caller that tests for it.
  return hasServer || hostName.isEmpty() ? mapped : connectionString(settings.databaseServer, mapped);
}

QString BranchPath(BranchId id, const ZelSettings& settings) {
  return connectionString(settings.databaseServer, mapCataloguePath(branchOf(id).Path, settings.databaseRoot));
}

QString BranchPath(BranchId id) { return BranchPath(id, ZelSettings::read()); }

QString supportConnectionString(const ZelSettings& settings) {
  return connectionString(settings.databaseServer,
                          mapCataloguePath(supportDatabaseCataloguePath(), settings.databaseRoot));
}

// mainScreenPositionFromDatabaseName() returns positions in this list as plain numbers, so a
// change of order here must be made there too.
const std::vector<BranchId>& mainScreenBranches() {
  static const std::vector<BranchId> list = {B::Dorval, B::Lumares, B::Quiramca, B::Termiola,
                                             B::OrbelhaNova, B::Funta, B::VeloPonto};
  return list;
}

QStringList mainScreenBranchNames() {
  return namesOf(mainScreenBranches(), [](BranchId id) { return branchOf(id).Name; });
}

// The order is not that of the enum: position 1 is Quiramca, while the id with the value 1 is
// Lumares. A position must be looked up in this list, not cast to a BranchId.
const std::vector<BranchId>& copyScreenBranches() {
  static const std::vector<BranchId> list = {B::Dorval, B::Quiramca, B::Termiola, B::OrbelhaNova,
                                             B::Funta, B::Lumares, B::VeloPonto};
  return list;
}

QStringList copyScreenBranchNames() {
  // The copy screen writes VELOPONTO without the blank.
  return namesOf(copyScreenBranches(),
                 [](BranchId id) { return id == B::VeloPonto ? QStringLiteral("VELOPONTO") : branchOf(id).Name; });
}

const std::vector<BranchId>& privilegeEditorBranches() {
  static const std::vector<BranchId> list = {B::Dorval, B::Quiramca, B::Termiola, B::OrbelhaNova, B::Funta};
  return list;
}

QStringList privilegeEditorBranchNames() {
  return namesOf(privilegeEditorBranches(), [](BranchId id) { return branchOf(id).Name; });
}

// The folder is sought anywhere in the name, so server, drive and kind of slash do not matter:
// "srv:d:\zel\lojas\funta\dados\zel.fdb" gives 5. The head office's catalogue path holds none of
// these folders and falls through to 0, as does an empty or unknown name.
int mainScreenPositionFromDatabaseName(const QString& databaseName) {
  static const std::pair<const char*, int> tests[] = {
      {"ventosai", 1}, {"quiramca", 2}, {"termiola", 3}, {"orbelhan", 4}, {"funta", 5}, {"veloponto", 6}};
  const QString name = databaseName.toLower();
  for (const auto& [folder, position] : tests)
    if (name.contains(QLatin1String(folder))) return position;
  return 0;
}

// Case is ignored, but the whole name must match: "Orbelha" is found, "orbelha nova" is not.
std::optional<BranchId> promotionalCopyBranch(const QString& name) {
  const QString lower = name.toLower();
  if (lower == "quiramca") return B::Quiramca;
  if (lower == "termiola") return B::Termiola;
  if (lower == "funta") return B::Funta;
  if (lower == "orbelha") return B::OrbelhaNova;
  return std::nullopt;
}

// Case counts here: "VeloPonto" is found, "VELOPONTO" is not.
std::optional<BranchId> newProductBranch(const QString& name) {
  static const std::pair<const char*, BranchId> names[] = {
      {"Dorval", B::Dorval},   {"Quiramca", B::Quiramca}, {"Termiola", B::Termiola}, {"Orbelha", B::OrbelhaNova},
      {"Funta", B::Funta},     {"Lumares", B::Lumares},   {"VeloPonto", B::VeloPonto}};
  for (const auto& [text, id] : names)
    if (name == QLatin1String(text)) return id;
  return std::nullopt;
}

// Of the five names in the privilege editor's list, these two differ from their table codes; the
// other three already equal theirs, so upper-casing is enough.
QString privilegeEditorCode(const QString& listText) {
  if (listText == QLatin1String("ORBELHA NOVA")) return QStringLiteral("ORBELHAN");
  if (listText == QStringLiteral("FUNTÁ")) return QStringLiteral("FUNTA");
  return listText.toUpper();
}

// The comparison is exact, so each spelling needs its own entry: "Ribalta" gives Lumares,
// "ribalta" gives nothing.
std::optional<BranchId> branchFromAnyName(const QString& name) {
  static const std::pair<QString, BranchId> forms[] = {
      {"DORVAL", B::Dorval},        {"Dorval", B::Dorval},
      {"LUMARES", B::Lumares},      {"RIBALTA", B::Lumares},         {"Ribalta", B::Lumares},
      {QStringLiteral("QUIRAMÇA"), B::Quiramca}, {"Quiramca", B::Quiramca}, {QStringLiteral("Quiramça"), B::Quiramca},
      {"TERMIOLA", B::Termiola},    {"Termiola", B::Termiola},
      {"ORBELHA NOVA", B::OrbelhaNova}, {"Orbelha", B::OrbelhaNova}, {"Orbelha Nova", B::OrbelhaNova},
      {QStringLiteral("FUNTÁ"), B::Funta}, {QStringLiteral("FUNTÁLIA"), B::Funta}, {"Funta", B::Funta},
      {QStringLiteral("Funtá"), B::Funta},
      {"VELO PONTO", B::VeloPonto}, {"VELOPONTO", B::VeloPonto},     {"VeloPonto", B::VeloPonto}};
  for (const auto& [form, id] : forms)
    if (name == form) return id;
  return std::nullopt;
}

// Both ends of each range belong to it: 3999999 is COMERCIAL and 4000000 IMPORTADORA, while
// 2999999 and 5000000 fall to DORVAL.
QString headOfficeProductCd(int productCode) {
  if (productCode >= 3000000 && productCode <= 3999999) return QStringLiteral("COMERCIAL");
  if (productCode >= 4000000 && productCode <= 4999999) return QStringLiteral("IMPORTADORA");
  return QStringLiteral("DORVAL");
}

// The lists differ in members as well as in order: registration leaves out VeloPonto, and the free
// code test leaves out Dorval and takes Funta before OrbelhaNova. They are static, so the returned
// reference stays valid after the call.
const std::vector<BranchId>& operationOrder(BranchOperation operation) {
  static const std::vector<BranchId> allocation = {B::Dorval, B::VeloPonto, B::Lumares, B::Quiramca,
                                                   B::Termiola, B::OrbelhaNova, B::Funta};
  static const std::vector<BranchId> insertion = {B::Dorval, B::Quiramca, B::Termiola, B::OrbelhaNova,
                                                  B::Funta, B::Lumares, B::VeloPonto};
  static const std::vector<BranchId> registration = {B::Dorval, B::Quiramca, B::Termiola,
                                                     B::OrbelhaNova, B::Funta, B::Lumares};
  static const std::vector<BranchId> freeCodeTest = {B::Quiramca, B::Termiola, B::Funta, B::OrbelhaNova};
  static const std::vector<BranchId> promotional = {B::Dorval, B::Quiramca, B::Termiola, B::OrbelhaNova,
                                                    B::Funta};
  static const std::vector<BranchId> stockList = {B::Dorval, B::Quiramca, B::OrbelhaNova, B::Termiola,
                                                  B::Funta, B::Lumares, B::VeloPonto};
  // Without a default label the compiler can warn when a new operation has no case; a value
  // outside the enum gets the insertion order.
  switch (operation) {
    case BranchOperation::CodeAllocation: return allocation;
    case BranchOperation::NewProductInsertion: return insertion;
    case BranchOperation::RegistrationEdit: return registration;
    case BranchOperation::PromotionalFreeCodeTest: return freeCodeTest;
    case BranchOperation::PromotionalInsertion: return promotional;
    case BranchOperation::StockListPrinting: return stockList;
  }
  return insertion;
}

QString codeAllocationProgressText(BranchId id) {
  // These names are not those of the table: Lumares is shown as RIBALTA and Funta as FUNTÁLIA. The
  // accented literals are read as UTF-8; taken as Latin-1, each accented letter would turn into
  // two characters.
  static const char* const names[] = {"DORVAL", "RIBALTA", "QUIRAMÇA", "TERMIOLA", "ORBELHA NOVA",
                                      "FUNTÁLIA", "VELOPONTO"};
  return QStringLiteral("Localizando dados na loja ") + QString::fromUtf8(names[size_t(id)]);
}

QString stockListProgressText(BranchId id) {
  // Kept apart from the allocation names because the two differ in more than case: Funta is
  // "Funtá" here and "FUNTÁLIA" there.
  static const char* const names[] = {"Dorval", "Ribalta", "Quiramça", "Termiola", "Orbelha Nova", "Funtá",
                                      "VeloPonto"};
  return QStringLiteral("Gerando dados da loja ") + QString::fromUtf8(names[size_t(id)]);
}

}  // namespace mercalis

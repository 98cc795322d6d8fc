// Criar: the missing promotional copies of the family, in every database that receives them,
// each database whole in one transaction; Criar again finishes copies that did not reach all.
#include <QDate>

#include "data/EngineReasons.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BusyCursor.h"
#include "plugin/Branch.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/promotions/PromotionalCopies.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmTabelas.h"
#include "util/BranchChange.h"
#include "util/IntentValues.h"

namespace mercalis {
namespace {

// A lookup of free codes in one branch: Criar has written nothing yet when it fails there.
template <typename Read>
decltype(auto) lookUpIn(BranchId branch, Read&& read) {
  try {
    return read();
  } catch (const std::exception& e) {
    throw stoppedBeforeWriting(branchOf(branch).Name, QStringLiteral("procurar os códigos livres"), e);
  }
}

}  // namespace

// Reads the codes from the grid's rows, including those Criar has appended, and not from a
// database.
std::vector<int> TFrmTabelas::familyCodes() const {
  std::vector<int> codes;
  const Field& codigo = cs_Tabelas.FieldByName(QStringLiteral("Codigo"));
  for (int record = 0; record < cs_Tabelas.RecordCount(); ++record)
    codes.push_back(int(codigo.integerAt(cs_Tabelas.rowAt(record))));
  return codes;
}

// The lowest code in the family counts as the reference product: rows 7012, 340 and 9050 give 340.
// An empty family gives 0.
int TFrmTabelas::referenceCode() const {
  const std::vector<int> codes = familyCodes();
  return codes.empty() ? 0 : *std::min_element(codes.begin(), codes.end());
}

void TFrmTabelas::btCriarClick() {
  if (cs_Tabelas.IsEmpty()) return;  // no family shown
  if (!creations_)
    creations_ = std::make_unique<BranchChange>(*this, IBDados.Params(), [this](const QString& target) {
      setStatus(target.isEmpty() ? QString() : QStringLiteral("Cadastrando as cópias ") + target);
    });
  // Copies that did not reach every database are finished under the same codes.
  if (creations_->unfinished()) {
    creations_->run(promotionalCopyPlan(lastCreation_, catalogueConnection), {});
    return;
  }
  const std::vector<int> missing = rangesWithoutCopy(familyCodes());
  if (missing.empty()) {
    Dialogs::information(QStringLiteral("Não há promoção a ser cadastrada"));
    return;
  }
  const QString mainDatabase = IBDados.DatabaseName();
  const int reference = referenceCode();
  QString nome, classe;
  std::vector<int> codes;
  try {
    BusyCursor busy;
    // The commission rule reads the reference product's name and class as this database holds them.
    openQuery(Qry_Dados, referenceProductSql(reference));
    if (Qry_Dados.IsEmpty()) throw Error(QStringLiteral("Produto %1 não encontrado.").arg(reference));
    nome = Qry_Dados.FieldByName(QStringLiteral("Nome")).AsString();
    classe = Qry_Dados.FieldByName(QStringLiteral("Classe")).AsString();
    for (int faixa : missing) {
      const std::optional<int> code = freeCode(faixa);
      if (!code) {
        Dialogs::information("Não há código livre na faixa " + rangeLabel(faixa));
        continue;
      }
      codes.push_back(*code);
    }
    // Only once every range has its code: a lookup that fails leaves the family as it was, or
    // the next Criar would take a range for done.
    for (int code : codes) appendFamilyRow(code);
  } catch (...) {
    try {
      returnToMainDatabase(mainDatabase);
    } catch (const std::exception&) {
      // The failure that stopped Criar is the one to report.
    }
    throw;
  }
  returnToMainDatabase(mainDatabase);
  if (codes.empty()) return;
  lastCreation_ = promotionalCopyIntent({reference, codes, nome, classe, QDate::currentDate()});
  creations_->run(promotionalCopyPlan(lastCreation_, catalogueConnection), {});
}

// Reconnects only if the connection is on another database or was lost, so a call while it is
// still in place costs nothing but clearing the status.
void TFrmTabelas::returnToMainDatabase(const QString& databaseName) {
  setStatus({});
  if (IBDados.DatabaseName() != databaseName || !IBDados.Connected()) pointConnectionAt(IBDados, databaseName);
}

std::optional<int> TFrmTabelas::freeCode(int faixa) {
  setStatus("Localizando códigos " + rangeLabel(faixa));
  FreeCodeLookups lookups;
  lookups.headOfficeCodes = [this](int from, int to) {
    lookUpIn(BranchId::Dorval, [&] {
      pointAt(BranchId::Dorval);
      openQuery(Qry_Dados, headOfficeRangeSql(), [&](TKestIBQuery& q) {
        q.ParamByName(QStringLiteral("xCodigo1")).setAsInteger(from);
        q.ParamByName(QStringLiteral("xCodigo2")).setAsInteger(to);
      });
    });
    std::vector<int> codes;
    codes.reserve(size_t(Qry_Dados.RecordCount()));
    const Field& codigo = Qry_Dados.FieldByName(QStringLiteral("codigo"));
    for (int record = 0; record < Qry_Dados.RecordCount(); ++record)
      codes.push_back(int(codigo.integerAt(Qry_Dados.rowAt(record))));
    return codes;
  };
  lookups.takenInBranches = [this](int code) {
    for (BranchId branch : operationOrder(BranchOperation::PromotionalFreeCodeTest)) {
      const bool taken = lookUpIn(branch, [&] {
        pointAt(branch);
        return databaseHolds(codeLookupSql(code));
      });
      if (taken) return true;
    }
    return false;
  };
  return findFreeCode(faixa, lookups);
}

bool TFrmTabelas::databaseHolds(const QString& sql) {
  openQuery(Qry_Dados, sql);
  return !Qry_Dados.IsEmpty();
}

// Adds a copy to the grid only; the databases get it from the plan. Prices and quantities start at
// 0 rather than null.
void TFrmTabelas::appendFamilyRow(int code) {
  cs_Tabelas.Append();
  cs_Tabelas.FieldByName(QStringLiteral("Codigo")).setAsInteger(code);
  for (int i = 1; i <= 4; ++i) {
    cs_Tabelas.FieldByName(QStringLiteral("Valor%1").arg(i)).setAsFloat(0);
    cs_Tabelas.FieldByName(QStringLiteral("Quant%1").arg(i)).setAsInteger(0);
  }
  // Posting ends the insert, and the index on Codigo puts the row in its place.
  cs_Tabelas.Post();
}

}  // namespace mercalis

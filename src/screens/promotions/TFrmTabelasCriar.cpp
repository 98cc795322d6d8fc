// Criar: the missing promotional copies of the family, in every database that receives them.
#include <QCoreApplication>

#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BusyCursor.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/promotions/PromotionalCopies.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmTabelas.h"

namespace mercalis {

std::vector<int> TFrmTabelas::familyCodes() const {
  std::vector<int> codes;
  const Field& codigo = cs_Tabelas.FieldByName(QStringLiteral("Codigo"));
  for (int record = 0; record < cs_Tabelas.RecordCount(); ++record)
    codes.push_back(int(codigo.integerAt(cs_Tabelas.rowAt(record))));
  return codes;
}

int TFrmTabelas::referenceCode() const {
  const std::vector<int> codes = familyCodes();
  return codes.empty() ? 0 : *std::min_element(codes.begin(), codes.end());
}

void TFrmTabelas::btCriarClick() {
  if (cs_Tabelas.IsEmpty()) return;  // no family shown
  BusyCursor busy;
  const QString mainDatabase = IBDados.DatabaseName();
  try {
    std::vector<int> copies;
    for (int code : familyCodes())
      if (FaixaPromocional(code) != 0) copies.push_back(code);
    const bool completed = completeCopies(copies);
    const std::vector<int> missing = rangesWithoutCopy(familyCodes());
    if (missing.empty() && !completed) {
      returnToMainDatabase(mainDatabase);
      Dialogs::information(QStringLiteral("Não há promoção a ser cadastrada"));
      return;
    }
    for (int faixa : missing) {
      const std::optional<int> code = freeCode(faixa);
      if (!code) {
        Dialogs::information("Não há código livre na faixa " + rangeLabel(faixa));
        continue;
      }
      appendFamilyRow(*code);
      for (BranchId database : operationOrder(BranchOperation::PromotionalInsertion)) {
        pointAt(database);
        createCopy(database, *code);
      }
    }
  } catch (...) {
    try {
      returnToMainDatabase(mainDatabase);
    } catch (const std::exception&) {
      // The failure that stopped Criar is the one to report.
    }
    throw;
  }
  returnToMainDatabase(mainDatabase);
}

void TFrmTabelas::returnToMainDatabase(const QString& databaseName) {
  setStatus({});
  if (IBDados.DatabaseName() != databaseName || !IBDados.Connected()) pointConnectionAt(IBDados, databaseName);
}

// A copy may stand in the first databases only (a failure half-way): each database that lacks
// one of the family's copies, or its cost row, gets it under the same code.
bool TFrmTabelas::completeCopies(const std::vector<int>& copies) {
  if (copies.empty()) return false;
  bool completed = false;
  for (BranchId database : operationOrder(BranchOperation::PromotionalInsertion)) {
    setStatus("Verificando as promoções na loja " + branchOf(database).Name);
    pointAt(database);
    for (int code : copies) {
      if (!databaseHolds(codeLookupSql(code))) {
        createCopy(database, code);
        completed = true;
      } else if (!databaseHolds(costRowLookupSql(code))) {
        openQuery(Qry_Dados, referenceProductSql(referenceCode()));
        createCostRowAndCommission(code, Qry_Dados.FieldByName(QStringLiteral("Nome")).AsString(),
                                   Qry_Dados.FieldByName(QStringLiteral("Classe")).AsString());
        completed = true;
      }
    }
  }
  return completed;
}

std::optional<int> TFrmTabelas::freeCode(int faixa) {
  setStatus("Localizando códigos " + rangeLabel(faixa));
  FreeCodeLookups lookups;
  lookups.headOfficeCodes = [this](int from, int to) {
    pointAt(BranchId::Dorval);
    openQuery(Qry_Dados, headOfficeRangeSql(), [&](TKestIBQuery& q) {
      q.ParamByName(QStringLiteral("xCodigo1")).setAsInteger(from);
      q.ParamByName(QStringLiteral("xCodigo2")).setAsInteger(to);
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
      pointAt(branch);
      if (databaseHolds(codeLookupSql(code))) return true;
    }
    return false;
  };
  return findFreeCode(faixa, lookups);
}

bool TFrmTabelas::databaseHolds(const QString& sql) {
  openQuery(Qry_Dados, sql);
  return !Qry_Dados.IsEmpty();
}

void TFrmTabelas::appendFamilyRow(int code) {
  cs_Tabelas.Append();
  cs_Tabelas.FieldByName(QStringLiteral("Codigo")).setAsInteger(code);
  for (int i = 1; i <= 4; ++i) {
    cs_Tabelas.FieldByName(QStringLiteral("Valor%1").arg(i)).setAsFloat(0);
    cs_Tabelas.FieldByName(QStringLiteral("Quant%1").arg(i)).setAsInteger(0);
  }
  cs_Tabelas.Post();
}

void TFrmTabelas::createCopy(BranchId database, int code) {
  const Branch& branch = branchOf(database);
  setStatus(QStringLiteral("Cadastrando o código %1 na loja %2").arg(code).arg(branch.Name));
  const int reference = referenceCode();
  openQuery(Qry_Dados, referenceProductSql(reference));
  if (Qry_Dados.IsEmpty())  // a copy of nothing would be a row of empty texts and zeros
    throw Error(QStringLiteral("Produto %1 não encontrado na loja %2. Processo interrompido.")
                    .arg(reference)
                    .arg(branch.Name));
  runStatement(Qry_Grava, copyInsertSql(), [&](TKestIBQuery& insert) {
    bindCopy(insert, Qry_Dados, code, reference, copyCd(database, reference));
  });
  createCostRowAndCommission(code, Qry_Dados.FieldByName(QStringLiteral("Nome")).AsString(),
                             Qry_Dados.FieldByName(QStringLiteral("Classe")).AsString());
}

void TFrmTabelas::createCostRowAndCommission(int code, const QString& nome, const QString& classe) {
  runStatement(Qry_Grava, costRowInsertSql(), [&](TKestIBQuery& insert) { bindCostRow(insert, code); });
  runStatement(Qry_Grava, commissionUpdateSql(), [&](TKestIBQuery& update) {
    update.ParamByName(QStringLiteral("xComissao")).setAsFloat(CalculaComissao(code, nome, classe));
    update.ParamByName(QStringLiteral("xCodigo")).setAsInteger(code);
  });
}

}  // namespace mercalis

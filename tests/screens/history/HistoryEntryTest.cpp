// How the histories read: the rows of the logs and of the rights history as entries, and the
// module's record merged with the branches' logs.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "screens/history/HistoryEntry.h"
#include "screens/history/HistorySql.h"
#include "screens/privileges/PrivilegeEditorRules.h"

namespace mercalis::test {
namespace {

QDateTime at(int minute) { return QDateTime(QDate(2026, 3, 2), QTime(10, minute)); }

HistoryEntry entry(int minute, const QString& branch, const QString& operation, bool outside = false) {
  HistoryEntry e;
  e.at = at(minute);
  e.branch = branch;
  e.operationId = operation;
  e.outside = outside;
  return e;
}

QStringList lines(const std::vector<HistoryEntry>& entries) {
  QStringList out;
  for (const HistoryEntry& e : entries)
    out << QStringLiteral("%1 %2 %3%4").arg(e.at.time().minute()).arg(e.branch, e.operationId, e.outside ? " fora" : "");
  return out;
}

TEST(HistoryEntries, TheModulesRecordTakesItsOwnLoggedChangesAndTheOutsideOnesStay) {
  const std::vector<HistoryEntry> recorded = {entry(5, "TODAS", "op-1"), entry(20, "TODAS", "op-2")};
  const std::vector<HistoryEntry> logged = {entry(5, "FUNTÁ", "op-1"), entry(6, "DORVAL", "op-1"),
                                            entry(12, "FUNTÁ", "", true), entry(30, "TERMIOLA", "op-9")};
  EXPECT_EQ(lines(mergeHistory(recorded, logged)), QStringList({"30 TERMIOLA op-9", "20 TODAS op-2", "12 FUNTÁ  fora", "5 TODAS op-1"}))
      << "newest first; an operation the record does not hold stays, as logged";
  EXPECT_EQ(lines(mergeHistory({}, logged)).size(), 4) << "until the module's record is a source, the logs alone";
}

TEST(HistoryEntries, LoggedRowsReadAsTheClerkKnowsThem) {
  struct Case {
    QVariantList row;  // MOMENTO, USUARIO, CAMPO, ANTES, DEPOIS, OPERACAO_ID
    QString field, outcome;
    bool outside;
  };
  const Case cases[] = {
      {{at(1), "CAIXA  ", "NOME", "A", "B", QVariant()}, "Nome", QStringLiteral("feita fora do módulo"), true},
      {{at(1), "GERENTE", "CODIGO_REFERENCIA", "100", "200", "op-1"}, QStringLiteral("Código de Referência"), "gravado", false},
      {{at(1), "GERENTE", "EMBALAGEM", "1", "6", ""}, "Embalagem", QStringLiteral("feita fora do módulo"), true},
  };
  for (const Case& c : cases) {
    const HistoryEntry e = productChangeEntry(QStringLiteral("FUNTÁ"), c.row);
    EXPECT_EQ(e.field, c.field);
    EXPECT_EQ(e.outcome, c.outcome);
    EXPECT_EQ(e.outside, c.outside);
    EXPECT_EQ(e.user, c.row[1].toString().trimmed());
    EXPECT_EQ(e.branch, QStringLiteral("FUNTÁ"));
  }
  const HistoryEntry right =
      rightsHistoryEntry({at(2), "GERENTE", "FUNTA", "ALTERA_CADASTRO", "NÃO", "SIM", QStringLiteral("Cópia de VENDEDOR")});
  EXPECT_EQ(right.field, "Dados Cadastrais") << "the right by its caption in the editor";
  EXPECT_EQ(right.outcome, QStringLiteral("Cópia de VENDEDOR"));
  EXPECT_FALSE(right.outside);
}

TEST(PrivilegeEditorCopy, OffersEveryOtherUserAndCallsTheProcedureOnce) {
  EXPECT_EQ(copySources({"CADASTRO", "GERENTE", "VENDEDOR"}, "GERENTE"), QStringList({"CADASTRO", "VENDEDOR"}));
  EXPECT_EQ(rightsCopySql(), "execute procedure ZEL_COPIA_PRIVILEGIOS (:Origem, :Destino)");
}

}  // namespace
}  // namespace mercalis::test

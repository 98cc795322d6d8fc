// How the histories read: the rows of the logs and of the rights history as entries, and the
// module's record merged with the branches' logs.
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "screens/history/HistoryEntry.h"
#include "screens/history/HistorySql.h"
#include "screens/history/RecordedHistory.h"
#include "screens/main/QuickEdit.h"
#include "screens/registration/RegistrationEditPlan.h"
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
  EXPECT_EQ(lines(mergeHistory(recorded, logged)),
            QStringList({"30 TERMIOLA op-9 fora", "20 TODAS op-2", "12 FUNTÁ  fora", "5 TODAS op-1"}))
      << "newest first; an operation the record does not hold is no change of the module's";
  EXPECT_EQ(lines(mergeHistory({}, logged)).size(), 4);
}

TEST(HistoryEntries, TheModulesRecordReadsAsEachFieldInEachBranchWithItsOutcome) {
  PendingOperation quick;
  quick.intent = quickEditIntent({"NOME", 50001, QStringLiteral("FREIO"), "FREIO A DISCO"}, {"DORVAL", "TERMIOLA"});
  quick.intent.id = "op-1";
  quick.intent.user = "GERENTE";
  quick.intent.at = at(5);
  quick.situation = "SUPERADA";
  quick.outcomes = {{"DORVAL", WriteState::Written, {}}, {"TERMIOLA", WriteState::InUse, {}}};
  RegistrationEdit edit;
  edit.codigo = edit.referencia = 50001;
  edit.nome = "FREIO A DISCO";
  edit.tipo = "CG 125";
  edit.old = {{"NOME", QStringLiteral("FREIO A DISCO")}, {"TIPO", std::nullopt}};
  PendingOperation registration;
  registration.intent = registrationEditIntent(edit);
  registration.intent.at = at(9);
  registration.situation = "FECHADA";
  registration.outcomes = {{"DORVAL", WriteState::Written, {}}};
  PendingOperation unreadable;
  unreadable.unreadable = "O registro está ilegível.";
  unreadable.intent.at = at(1);
  unreadable.outcomes = {{"FUNTÁ", WriteState::Pending, {}}};
  QStringList read;
  for (const HistoryEntry& e : recordedHistory({quick, registration, unreadable}))
    read << QStringLiteral("%1 %2 %3 %4→%5 %6").arg(e.at.time().minute()).arg(e.branch, e.field, e.oldValue, e.newValue, e.outcome);
  EXPECT_EQ(read, QStringList({QString::fromUtf8("9 DORVAL TIPO →CG 125 gravado"),
                               QString::fromUtf8("5 DORVAL NOME FREIO→FREIO A DISCO gravado"),
                               QString::fromUtf8("5 TERMIOLA NOME FREIO→FREIO A DISCO não gravado (produto em uso na loja) "
                                                 "(superada por uma alteração mais nova)"),
                               QString::fromUtf8("1 FUNTÁ Registro ilegível →O registro está ilegível. a gravar")}))
      << "only the fields that changed; a branch left by a newer change says so";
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

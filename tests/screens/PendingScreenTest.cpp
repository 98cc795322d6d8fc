// "Pendências entre Filiais": a change one branch did not take is listed after the screen that
// made it is gone, anyone may look, a holder of its right completes it, and the main screen
// counts what is pending.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/branchwrite/PendingRecord.h"
#include "platform/grid/DataGrid.h"
#include "plugin/SessionRights.h"
#include "screens/OnModal.h"
#include "screens/OwnDemoSet.h"
#include "screens/pending/PendingRules.h"
#include "screens/pending/TFrmPendencias.h"

namespace mercalis::test {
namespace {

TEST(PendingRules, WhoMayCompleteAndWhatIsLeft) {
  PendingOperation o;
  o.intent.kind = ChangeKind::NewProduct;
  o.intent.codes = "3100000, 5000001";
  o.intent.user = "CADASTRO";
  o.outcomes = {{"DORVAL", WriteState::Written, {}},
                {"TERMIOLA", WriteState::Rejected, "violation\nline two"},
                {"LUMARES", WriteState::NoProduct, {}},
                {"FUNTÁ", WriteState::Unconfirmed, {}}};
  EXPECT_EQ(pendingTargetsText(o), QString::fromUtf8("TERMIOLA: não gravado (recusado) - violation; FUNTÁ: não confirmado"));
  EXPECT_EQ(pendingProductCode(o), 3100000);
  EXPECT_EQ(pendingOperationText(o), "Cadastro de produto");
  o.intent.at = QDateTime(QDate(2026, 12, 25), QTime(9, 30));
  EXPECT_EQ(pendingDetailsText(o), QString::fromUtf8("Cadastro de produto por CADASTRO em 25/12/2026 09:30, códigos 3100000, 5000001.\n"
                                                     "DORVAL: gravado\n"
                                                     "TERMIOLA: não gravado (recusado) - violation line two\n"
                                                     "LUMARES: não tem o produto\n"
                                                     "FUNTÁ: não confirmado"))
      << "the whole message of every branch";
  SessionRightsRecord rights;
  EXPECT_TRUE(mayComplete(o, "cadastro", rights)) << "his own change";
  EXPECT_FALSE(mayComplete(o, "VENDEDOR", rights));
  rights.Altera_Cadastro = true;
  EXPECT_FALSE(mayComplete(o, "VENDEDOR", rights)) << "a new product takes Cadastra_Novo";
  rights.Cadastra_Novo = true;
  EXPECT_TRUE(mayComplete(o, "VENDEDOR", rights));
  o.unreadable = "O registro está ilegível.";
  EXPECT_FALSE(mayComplete(o, "CADASTRO", rights));
  EXPECT_EQ(pendingOperationText(o), QString::fromUtf8("Registro ilegível"));
}

// Both tests start from the same half-done edit: the other branches have the new name, and
// TERMIOLA has yet to take it.
class PendingScreen : public OwnDemoSet {
 protected:
  // A quick edit of NOME that TERMIOLA, its file away, does not take.
  void leaveAPendingChange() {
    const QString termiola = set_->branch(BranchId::Termiola);
    // With its file renamed the branch cannot be reached during the edit. The name is put back at
    // the end of the method, so that a later completion finds the database again.
    ASSERT_TRUE(QFile::rename(termiola, termiola + ".away"));
    ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
    DataGrid* grid = screen().Grade;
    // F2 edits the current cell, so the grid needs both the NOME cell as its current index and the
    // focus before the key is sent.
    grid->setCurrentIndex(grid->model()->index(screen().Qry_Produtos.RecNo() - 1, grid->findColumn("NOME")));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    screen().Edit2->selectAll();
    QTest::keyClicks(screen().Edit2, "pendente");
    QTest::keyClick(screen().Edit2, Qt::Key_Return);
    QTest::keyClick(screen().Edit2, Qt::Key_Escape);
    QFile::rename(termiola + ".away", termiola);
    // Drops the messages of the edit itself, so that the tests count only the boxes that come from
    // completing.
    session_->boxes.clear();
  }
  // The name is typed as "pendente" and looked up as 'PENDENTE', the form in which it is stored.
  // The result is 0 before completion and 4 after it, one for each row of the family.
  int termiolaHolds() {
    return set_->queryValue(set_->branch(BranchId::Termiola),
                            "select count(*) from produtos where codigo_referencia = 50001 and nome = 'PENDENTE'")
        .toInt();
  }
};

TEST_F(PendingScreen, AChangeLeftHalfWayOutlivesTheScreenAndCompletarFinishesIt) {
  leaveAPendingChange();
  EXPECT_TRUE(screen().lPendencias->isVisible());
  EXPECT_EQ(screen().lPendencias->text(), QString::fromUtf8("1 pendência"));
  openScreen("SYSDBA");  // the module closed and opened again
  EXPECT_EQ(screen().lPendencias->text(), QString::fromUtf8("1 pendência"));
  openScreen("VENDEDOR");  // and by another user
  EXPECT_EQ(screen().lPendencias->text(), QString::fromUtf8("1 pendência"));
  openScreen("GERENTE");  // who holds the right to complete someone else's change

  auto* command = session_->control<QAction>("PendenciasFiliais1");
  ASSERT_NE(command, nullptr);
  bool looked = onModal<TFrmPendencias>([&] { command->trigger(); }, [&](TFrmPendencias& dialog) {
    ASSERT_EQ(dialog.operations().size(), 1u);
    EXPECT_EQ(dialog.cs_Pendencias.FieldByName("CODIGOS").AsString(), "50001");
    EXPECT_TRUE(dialog.cs_Pendencias.FieldByName("LOJAS").AsString().startsWith(QString::fromUtf8("TERMIOLA: não gravado (sem conexão)")));
    QTest::mouseClick(dialog.btCompletar, Qt::LeftButton);
    EXPECT_TRUE(dialog.operations().empty());
    dialog.accept();
  });
  EXPECT_TRUE(looked);
  // It shows what it will write, and asks, before it writes.
  ASSERT_EQ(session_->boxes.size(), 2u);
  const QString asked = session_->boxes.front().text;
  for (const char* part : {"NOME do produto 50001", "\"PENDENTE\"", "Lojas que faltam: TERMIOLA.", "Feita por SYSDBA em "})
    EXPECT_TRUE(asked.contains(QString::fromUtf8(part))) << part << "\n" << asked.toStdString();
  EXPECT_EQ(session_->boxes.back().text, QString::fromUtf8("Pendência completada: gravado em todas as lojas."));
  EXPECT_EQ(termiolaHolds(), 4);
  EXPECT_FALSE(screen().lPendencias->isVisible());
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 0);
}

TEST_F(PendingScreen, CompletarAskedAndRefusedWritesNothing) {
  leaveAPendingChange();
  session_->answerYes = false;
  TFrmPendencias dialog(screen().AIBZEL.Params());
  dialog.Carregar();
  QTest::mouseClick(dialog.btCompletar, Qt::LeftButton);
  EXPECT_EQ(termiolaHolds(), 0);
  EXPECT_EQ(dialog.operations().size(), 1u);
  session_->answerYes = true;
}

TEST_F(PendingScreen, CompletingTakesTheRightTheChangeNames) {
  leaveAPendingChange();
  SessionRights.clear();
  TFrmPendencias dialog({QStringLiteral("user_name=VENDEDOR"), QStringLiteral("password=x")});
  dialog.Carregar();
  QTest::mouseClick(dialog.btCompletar, Qt::LeftButton);
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes.front().text,
            QString::fromUtf8("Sem permissão para completar esta pendência (requer o privilégio Altera_Cadastro)."));
  EXPECT_EQ(termiolaHolds(), 0);
  EXPECT_EQ(dialog.operations().size(), 1u);
  SessionRights.grantAll();
}

}  // namespace
}  // namespace mercalis::test

// The demo's flow on the embedded engine: the manager grants a demo user a right at a branch,
// and that user holds it at his next login.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "plugin/SessionRights.h"
#include "screens/MainScreenSession.h"
#include "screens/privileges/TFrmPrivilegios.h"

namespace mercalis::test {
namespace {

// Runs three logins in turn on one database set: the seller without the right, the manager who
// grants it through the editor, and the seller again. The rights are read from the global
// SessionRights, which describes the latest login, so each earlier session is closed by its block
// before the next begins. The grant therefore has to travel through the database to reach the last
// check.
TEST(DemoPrivileges, TheManagerGrantsAndTheUserHoldsTheRightAtHisNextLogin) {
  TestDatabaseSet set({.demo = true, .products = 30});
  {
    MainScreenSession seller(set.branch(BranchId::Termiola), "VENDEDOR");
    EXPECT_FALSE(SessionRights.Visualiza_EstoqueCds);
  }
  {
    MainScreenSession manager(set.branch(BranchId::Dorval), "GERENTE");
    ASSERT_TRUE(manager.screen->btPrivilegios->isEnabled());
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* editor = qobject_cast<TFrmPrivilegios*>(QApplication::activeModalWidget());
      ASSERT_NE(editor, nullptr);
      shown = true;
      QStringList users;
      for (int i = 0; i < editor->eUsuarios->count(); ++i) users << editor->eUsuarios->itemText(i);
      EXPECT_EQ(users, QStringList({"CADASTRO", "ESTAGIARIO", "ESTOQUISTA", "GERENTE", "VENDEDOR"}));
      editor->eUsuarios->setFocus();
      QTest::keyClick(editor->eUsuarios, Qt::Key_End);  // VENDEDOR
      editor->eLoja->setFocus();
      QTest::keyClick(editor->eLoja, Qt::Key_Down);
      // The list starts at DORVAL, so two steps pass QUIRAMÇA and stop at TERMIOLA, the branch the
      // seller logs in to.
      QTest::keyClick(editor->eLoja, Qt::Key_Down);  // TERMIOLA
      QCheckBox* box = editor->eOpcao[6];            // "Estoque por CDs"
      // Aims at the tick mark near the left edge, since a click without a position goes to the
      // middle of the widget.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
      QTest::mouseClick(editor->AdvGlowButton1, Qt::LeftButton);
      editor->reject();
    });
    manager.screen->btPrivilegios->click();
    EXPECT_TRUE(shown);
    ASSERT_EQ(manager.boxes.size(), 1u);
    EXPECT_EQ(manager.boxes[0].text, "Dados Gravado");
  }
  MainScreenSession seller(set.branch(BranchId::Termiola), "VENDEDOR");
  EXPECT_TRUE(SessionRights.Visualiza_EstoqueCds);
  // Shows that the save granted the one ticked right and not the whole row.
  EXPECT_FALSE(SessionRights.Tela_Privilegios);
}

}  // namespace
}  // namespace mercalis::test

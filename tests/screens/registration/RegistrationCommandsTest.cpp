// The main screen's registration commands: which are enabled, what each screen gets, and the
// list after the editor closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/MainScreenSession.h"
#include "screens/registration/TFrmCadastroAvulso.h"
#include "screens/registration/TFrmEditar.h"
#include "screens/registration/TFrmNovo.h"

namespace mercalis::test {
namespace {

// Drives the main screen's registration actions through real dialogs, against one demo set of 120
// products shared through a static pointer. Each test opens its own session on a branch, so screen
// state starts fresh, while data written to the set's databases stays for later tests. An action
// that opens a modal dialog does not return until the dialog closes, so the checks inside it are
// queued on a timer before the action is triggered. The same pattern of timer first, then trigger,
// is repeated by hand where a key or mouse event opens the editor.
class RegistrationCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { set_ = new TestDatabaseSet({.demo = true, .products = 120}); }
  static void TearDownTestSuite() { delete set_; }

  // Runs `look` on the modal screen of class T that `trigger` opens, then closes it.
  template <typename T>
  void withScreen(QAction* command, const std::function<void(T&)>& look) {
    bool shown = false;
    // Queued before the trigger so that it fires inside the dialog's own event loop, while
    // trigger() is still waiting. Started afterwards, it would not run until the dialog had
    // already been closed.
    QTimer::singleShot(0, [&] {
      auto* screen = qobject_cast<T*>(QApplication::activeModalWidget());
      // The assertion leaves only this lambda, not the test, so shown stays false and the check
      // after trigger() fails as well.
      ASSERT_NE(screen, nullptr) << "no screen was shown";
      shown = true;
      look(*screen);
      // `look` may have closed the screen itself. The editor test depends on this reject(): the
      // price it types in `look` is expected in the list afterwards.
      if (screen->isVisible()) screen->reject();
    });
    command->trigger();
    EXPECT_TRUE(shown);
  }

  static TestDatabaseSet* set_;
};
TestDatabaseSet* RegistrationCommands::set_ = nullptr;

TEST_F(RegistrationCommands, TheCommandsFollowTheRightToRegister) {
  struct Case { const char* user; bool registers; };
  for (const Case& c : {Case{"SYSDBA", true}, Case{"VENDEDOR", false}, Case{"CADASTRO", true}}) {
    SCOPED_TRACE(c.user);
    // A new session per user, because the login given here decides which commands are enabled.
    MainScreenSession session(set_->branch(BranchId::Dorval), c.user);
    TFormPrincipal& screen = *session.screen;
    EXPECT_EQ(screen.CadastrarNovoProduto1->text(), "Cadastrar Novo Produto");
    EXPECT_EQ(screen.NovoProduto1->text(), "Novo Produto");
    EXPECT_EQ(screen.AvulsoImportandodaDorval1->text(), "Avulso (Importando da Dorval)");
    EXPECT_EQ(screen.AlterarProdutoSelecionado1->text(), "Alterar Produto Selecionado");
    EXPECT_EQ(screen.CadastrarNovoProduto1->isEnabled(), c.registers);
    EXPECT_EQ(screen.NovoProduto1->isEnabled(), c.registers);
    EXPECT_EQ(screen.AvulsoImportandodaDorval1->isEnabled(), c.registers);
    EXPECT_TRUE(screen.AlterarProdutoSelecionado1->isEnabled()) << "the editor is guarded per page";
    EXPECT_EQ(screen.btNovo->popupMode(), QToolButton::InstantPopup) << "the face opens the menu";
  }
}

TEST_F(RegistrationCommands, NovoProdutoAndAvulsoOpenTheirScreensOnTheMainConnection) {
  MainScreenSession session(set_->branch(BranchId::Funta), "SYSDBA");
  TFormPrincipal& main = *session.screen;
  withScreen<TFrmNovo>(main.NovoProduto1, [&](TFrmNovo& screen) {
    // Compared with the main connection's own values, not with literals, so the check holds for
    // whichever branch the session uses.
    EXPECT_EQ(screen.IBDados.DatabaseName(), main.AIBZEL.DatabaseName());
    EXPECT_EQ(screen.IBDados.Params(), main.AIBZEL.Params());
    EXPECT_EQ(screen.eNome->text(), "");
    EXPECT_EQ(screen.eNCM->text(), "") << "the fields are cleared";
  });
  withScreen<TFrmCadastroAvulso>(main.AvulsoImportandodaDorval1, [&](TFrmCadastroAvulso& screen) {
    EXPECT_EQ(screen.IBDados.Params(), main.AIBZEL.Params());
    // The screen has been handed the login but must not have opened its connection yet.
    EXPECT_FALSE(screen.IBDados.Connected());
    EXPECT_EQ(screen.Label4->text(), "");
  });
  EXPECT_TRUE(session.boxes.empty());
  EXPECT_TRUE(main.findChildren<QDialog*>().isEmpty()) << "the screens went when they closed";
}

TEST_F(RegistrationCommands, AfterTheEditorTheSameListShowsTheEditedProduct) {
  MainScreenSession session(set_->branch(BranchId::Dorval), "SYSDBA");
  TFormPrincipal& main = *session.screen;
  // The ordinary products and the 60.000 copies, not the other ranges.
  QTest::mouseClick(main.e60, Qt::LeftButton);
  // Kept in list order, so that the comparison after the edit notices a changed order as well as a
  // changed filter.
  const QList<int> listed = session.listedCodes();
  ASSERT_GE(listed.size(), 3);
  // Proves that the click changed the filter before anything relies on it: 6000123 passes, 5000000
  // and 7000000 do not.
  for (int code : listed) ASSERT_TRUE(code < 5000000 || (code >= 6000000 && code < 7000000)) << code;
  // Record numbers start at 1, so this is the third row, which the size check above guarantees.
  main.Qry_Produtos.setRecNo(3);
  ASSERT_LT(session.codeAtCursor(), 5000000);  // an ordinary product: its family takes the counter price
  const int code = session.codeAtCursor();
  const QString nome = main.Qry_Produtos.FieldByName("NOME").AsString();
  const QString classe = main.Qry_Produtos.FieldByName("CLASSE").AsString();
  main.Qry_Produtos.Last();  // somewhere else, so the reselection shows

  // The command edits the current record, so the cursor has to be back on the product whose values
  // were read above.
  main.Qry_Produtos.setRecNo(3);
  withScreen<TFrmEditar>(main.AlterarProdutoSelecionado1, [&](TFrmEditar& editor) {
    EXPECT_EQ(editor.eCodigo->integerValue(), code);
    EXPECT_EQ(editor.eNome->text(), nome);
    // Worked out again from code, name and class, so the editor must show what the rule gives for
    // this product.
    EXPECT_EQ(editor.eComissao->value(), CalculaComissao(code, nome, classe));
    EXPECT_GT(editor.eGalpao[0]->count(), 0) << "the warehouse lists of the branch";
    // Typed with a decimal comma; the reloaded field is compared with the number 77.7.
    editor.eBalcao->setText("77,70");
  });
  EXPECT_TRUE(session.boxes.empty());
  EXPECT_EQ(session.listedCodes(), listed) << "the same list";
  EXPECT_EQ(session.codeAtCursor(), code) << "with the edited product current";
  EXPECT_DOUBLE_EQ(main.Qry_Produtos.FieldByName("VALOR_BALCAO").AsFloat(), 77.7) << "reloaded";
  // The column must still carry its caption after the list has been reloaded.
  EXPECT_EQ(main.Qry_Produtos.FieldByName("DORVAL1").DisplayLabel(), "A Vista");
}

// Closing the editor without a save leaves the list as it is: nothing is read again (a change
// made meanwhile elsewhere shows at the next reload, not now).
TEST_F(RegistrationCommands, TheEditorClosedWithoutASaveReadsNothingAgain) {
  MainScreenSession session(set_->branch(BranchId::Dorval), "SYSDBA");
  TFormPrincipal& main = *session.screen;
  main.Qry_Produtos.setRecNo(4);
  const int code = session.codeAtCursor();
  const QString nome = main.Qry_Produtos.FieldByName("NOME").AsString();
  executeOn(*set_, set_->branch(BranchId::Dorval),
            QStringLiteral("update produtos set nome = 'MUDADO POR OUTRO' where codigo = %1").arg(code));
  withScreen<TFrmEditar>(main.AlterarProdutoSelecionado1, [&](TFrmEditar& editor) {
    EXPECT_EQ(editor.eCodigo->integerValue(), code);
    EXPECT_FALSE(editor.wroteSomething());
  });
  EXPECT_TRUE(session.boxes.empty());
  EXPECT_EQ(session.codeAtCursor(), code);
  EXPECT_EQ(main.Qry_Produtos.FieldByName("NOME").AsString(), nome) << "the list was not read again";
  executeOn(*set_, set_->branch(BranchId::Dorval),
            QStringLiteral("update produtos set nome = '%1' where codigo = %2").arg(nome).arg(code));
}

// After a screen that changes several databases the bottom bar's count is read again: a new
// change that missed a branch adds to it.
TEST(RegistrationPendingCount, AnEditorSaveThatMissedABranchAddsToTheCount) {
  TestDatabaseSet set({.demo = true, .products = 30});
  executeOn(set, set.support(),
            "insert into pendencias_filiais (operacao_id, operacao, chave, codigos, valores, usuario, momento, situacao) "
            "values ('0f0f0f0f-0000-0000-0000-000000000000', 'ALTERACAO_RAPIDA', 'NOME:1', '1', '{}', 'SYSDBA', "
            "current_timestamp, 'ABERTA')");
  executeOn(set, set.support(),
            "insert into pendencias_filiais_lojas (operacao_id, posicao, loja, estado) values "
            "('0f0f0f0f-0000-0000-0000-000000000000', 0, 'TERMIOLA', 'SEM_CONEXAO')");
  MainScreenSession session(set.branch(BranchId::Dorval), "SYSDBA");
  TFormPrincipal& main = *session.screen;
  ASSERT_EQ(main.lPendencias->text(), QString::fromUtf8("1 pendência"));
  const QString lumares = set.branch(BranchId::Lumares);
  ASSERT_TRUE(QFile::rename(lumares, lumares + ".away"));
  bool saved = false;
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<TFrmEditar*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    editor->eNome->setText(editor->eNome->text() + " NOVO");
    editor->AdvGlowButton1->click();
    saved = editor->wroteSomething();
    editor->reject();
  });
  main.AlterarProdutoSelecionado1->trigger();
  ASSERT_TRUE(QFile::rename(lumares + ".away", lumares));
  EXPECT_TRUE(saved);
  ASSERT_EQ(session.boxes.size(), 1u);
  EXPECT_TRUE(session.boxes[0].text.contains(QString::fromUtf8("Não gravado em:\n  LUMARES: "))) << session.boxes[0].text.toStdString();
  EXPECT_EQ(main.lPendencias->text(), QString::fromUtf8("2 pendências"));
  EXPECT_TRUE(main.lPendencias->isVisible());
}

// Enter and a double click on a row open that product in the editor; not on the OBS mark,
// not without the command.
TEST_F(RegistrationCommands, EnterOrADoubleClickOnARowOpensTheEditor) {
  MainScreenSession session(set_->branch(BranchId::Dorval), "SYSDBA");
  TFormPrincipal& main = *session.screen;
  DataGrid& grid = *main.Grade;
  const int nome = grid.findColumn(QStringLiteral("NOME"));
  // A double click as the window system delivers it: press, release, double click, release.
  const auto doubleClick = [&](int record, int column) {
    // visualRect() gives viewport coordinates, which is why the events below go to the viewport
    // and not to the grid.
    const QPoint at = grid.visualRect(grid.model()->index(record, column)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(grid.viewport(), &twice);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
  };
  // `record` is the grid row counted from 0; the keys act on the current row, the double click on
  // the row it hits.
  const struct {
    const char* how;
    int record;
    std::function<void()> act;
  } ways[] = {
      {"Enter", 1, [&] { grid.setFocus(); QTest::keyClick(&grid, Qt::Key_Return); }},
      {"keypad Enter", 2, [&] { grid.setFocus(); QTest::keyClick(&grid, Qt::Key_Enter, Qt::KeypadModifier); }},
      {"double click", 3, [&] { doubleClick(3, nome); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // Row 1 of the grid is record 2 of the query, hence the + 1.
    main.Qry_Produtos.setRecNo(way.record + 1);
    const int code = session.codeAtCursor();
    int opened = 0;
    // If no editor comes up, opened stays 0 and the comparison with the product code fails.
    QTimer::singleShot(0, [&] {
      if (auto* editor = qobject_cast<TFrmEditar*>(QApplication::activeModalWidget())) {
        opened = editor->eCodigo->integerValue();
        editor->reject();
      }
    });
    way.act();
    EXPECT_EQ(opened, code);
    EXPECT_EQ(session.codeAtCursor(), code) << "the same product afterwards";
  }

  // A double click on the OBS mark opens the observations only.
  bool editorShown = false;
  const auto watch = [&] {
    QWidget* modal = QApplication::activeModalWidget();
    // Once true it stays true, so a later poll that finds another dialog or none cannot wipe out
    // an editor seen earlier.
    editorShown = editorShown || qobject_cast<TFrmEditar*>(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  };
  // Repeats, unlike the single shots above, so it also closes a dialog that appears late in the
  // event sequence; otherwise doubleClick() would stay blocked.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, watch);
  poll.start(5);
  doubleClick(1, grid.findColumn(QStringLiteral("OBS")));
  poll.stop();
  EXPECT_FALSE(editorShown);

  // With the command disabled nothing opens.
  main.AlterarProdutoSelecionado1->setEnabled(false);
  QTimer::singleShot(0, watch);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);
  // Without a dialog there is no nested event loop to run the timer, so it gets its turn here,
  // before the check.
  QApplication::processEvents();
  EXPECT_FALSE(editorShown);
}

}  // namespace
}  // namespace mercalis::test

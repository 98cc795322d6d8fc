// The bottom bar's commands that work on the main screen itself, and the ones waiting for
// their screens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "screens/MainScreenSession.h"

namespace mercalis::test {
namespace {

// The suite shares one database set and one settings folder, and each test opens its own screen as
// SYSDBA. The tests press the real buttons, answer the modal dialogs from inside a timer and then
// check the list, the grid and the stored settings. The session is a member, so it ends with each
// test, before the shared set is deleted.
class MainScreenCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet({.demo = true, .products = 60});
    settingsFolder_ = new QTemporaryDir;
    // The column chooser's record goes to a folder of the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder_->path());
    // Both formats are redirected, and before the first screen exists, because the path applies to
    // settings objects created afterwards. The native one is what a QSettings made from just an
    // organisation and an application name uses.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder_->path());
  }
  static void TearDownTestSuite() {
    delete set_;
    delete settingsFolder_;
  }
  void SetUp() override {
    session_ = std::make_unique<MainScreenSession>(set_->branch(BranchId::Dorval), "SYSDBA");
    ASSERT_NE(session_->screen, nullptr);
  }

  // Runs `answer` on the modal dialog that `open` shows.
  template <typename Answer>
  void withDialog(const std::function<void()>& open, Answer answer) {
    bool answered = false;
    // open() does not return while the dialog is up, so the answer is queued beforehand. The timer
    // fires in the dialog's own event loop, where the dialog is the active modal widget. The
    // answer has to close it, or open() would go on waiting.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Without a modal dialog the flag stays false, and the check after open() reports it.
      if (!dialog) return;
      answered = true;
      answer(*dialog);
    });
    open();
    EXPECT_TRUE(answered) << "no dialog was shown";
  }

  TFormPrincipal& screen() { return *session_->screen; }
  // Reads the name of each listed record through its row and leaves the current record where it
  // is.
  QStringList names() {
    QStringList list;
    DataSet& products = screen().Qry_Produtos;
    const Field& nome = products.FieldByName("NOME");
    for (int record = 0; record < products.RecordCount(); ++record) list << nome.stringAt(products.rowAt(record));
    return list;
  }

  static TestDatabaseSet* set_;
  static QTemporaryDir* settingsFolder_;
  std::unique_ptr<MainScreenSession> session_;
};
TestDatabaseSet* MainScreenCommands::set_ = nullptr;
QTemporaryDir* MainScreenCommands::settingsFolder_ = nullptr;

TEST_F(MainScreenCommands, FiltrarNarrowsTheListAndASecondClickRemovesTheFilter) {
  // The full count is kept for two comparisons: the filtered list must be shorter, and removing
  // the filter must bring this number back.
  const int all = screen().Qry_Produtos.RecordCount();
  EXPECT_FALSE(screen().btFiltro->isChecked());
  withDialog([&] { screen().btFiltro->click(); }, [](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(screen().btFiltro->isChecked()) << "a cancelled dialog filters nothing";
  // The first word of a listed name, such as EMBREAGEM from EMBREAGEM COMPLETA, so the filter is
  // bound to match at least that product.
  const QString word = screen().Qry_Produtos.FieldByName("NOME").AsString().section(' ', 0, 0);
  withDialog([&] { screen().btFiltro->click(); },
             [&](QDialog& dialog) {
               auto* campos = dialog.findChild<QComboBox*>("CCampos");
               campos->setCurrentIndex(campos->findText("Nome"));
               dialog.findChild<QComboBox*>("CCondicoes")->setCurrentIndex(1);  // CONTENHA
               QTest::keyClicks(dialog.findChild<QLineEdit*>("EValor1"), word);
               dialog.findChild<QPushButton*>("BtOk")->click();
             });
  // Tag is 1 while a filter is on and 0 without one.
  EXPECT_EQ(screen().Qry_Produtos.Tag, 1);
  const QStringList filtered = names();
  ASSERT_FALSE(filtered.isEmpty());
  EXPECT_LT(filtered.size(), all);
  for (const QString& name : filtered) EXPECT_TRUE(name.contains(word)) << name.toStdString();
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("DORVAL1").DisplayLabel(), "A Vista") << "labels after the reload";
  // After the filter the keyboard belongs to the list again, so the clerk can go on moving through
  // the rows.
  EXPECT_EQ(screen().window()->focusWidget(), screen().Grade);
  EXPECT_TRUE(screen().btFiltro->isChecked()) << "the face says a filter is on";
  EXPECT_TRUE(screen().btFiltro->font().bold());
  EXPECT_TRUE(screen().btFiltro->toolTip().startsWith("Filtro ativo")) << screen().btFiltro->toolTip().toStdString();
  QTest::mouseClick(screen().Button1, Qt::LeftButton);  // a reload keeps the filter's saved statement
  EXPECT_TRUE(screen().btFiltro->isChecked());

  screen().btFiltro->click();  // no dialog: the saved statement comes back
  EXPECT_FALSE(screen().btFiltro->isChecked());
  EXPECT_FALSE(screen().btFiltro->font().bold());
  EXPECT_EQ(screen().btFiltro->toolTip(), QString());
  EXPECT_EQ(screen().Qry_Produtos.Tag, 0);
  // The same number of rows as before the filter, so the whole statement was restored and not just
  // the button's face.
  EXPECT_EQ(screen().Qry_Produtos.RecordCount(), all);
  EXPECT_TRUE(session_->boxes.empty());
}

TEST_F(MainScreenCommands, CamposHidesTheUntickedColumns) {
  DataGrid* grid = screen().Grade;
  const int nome = grid->findColumn("NOME");
  withDialog([&] { screen().AdvGlowButton4->click(); },
             [&](QDialog& dialog) {
               auto* list = dialog.findChild<QListWidget*>("CCampos");
               ASSERT_EQ(list->count(), 49);
               // An exact match, since other entries may contain the word as part of a longer
               // name.
               QList<QListWidgetItem*> lines = list->findItems("Nome", Qt::MatchExactly);
               ASSERT_EQ(lines.size(), 1);
               lines.first()->setCheckState(Qt::Unchecked);
               // Closing the chooser is enough for the choice to take effect; no button confirms
               // it.
               dialog.close();
             });
  EXPECT_TRUE(grid->isColumnHidden(nome));
  EXPECT_FALSE(grid->isColumnHidden(grid->findColumn("TIPO")));
  // The choice is stored under the form, the grid and the column's field name, with "0" for a
  // hidden column. It is read here through a separate settings object, so what counts is the
  // stored record.
  QSettings record(QStringLiteral("ZEL"), QStringLiteral("Config"));
  EXPECT_EQ(record.value("Grids/ShowGridColumns.FormPrincipal.Grade/NOME").toString(), "0");
}

// The filter's field list speaks the grid's language; the statement still names the column.
TEST_F(MainScreenCommands, TheFilterListsTheFieldsByTheNamesAClerkReads) {
  // Matches a name made up wholly of capitals, digits and underscores, and any name holding an
  // underscore: GALPAO1 and Preco_Site are caught, Galpão 1 is not. The acronyms below fit the
  // first pattern too and are let through by name.
  const QRegularExpression raw(QStringLiteral("^[A-Z0-9_]+$|_"));
  const QStringList acronyms = {"CAT", "IPI", "PIS", "COFINS", "NCM", "CEST"};
  withDialog([&] { screen().btFiltro->click(); }, [&](QDialog& dialog) {
    auto* campos = dialog.findChild<QComboBox*>("CCampos");
    ASSERT_EQ(campos->count(), 68);
    for (int i = 0; i < campos->count(); ++i)
      EXPECT_TRUE(acronyms.contains(campos->itemText(i)) || !raw.match(campos->itemText(i)).hasMatch())
          << campos->itemText(i).toStdString();
    // Pairs of the column's name and the text shown for it, among them names that could not be
    // derived from the column by changing case alone.
    const struct {
      const char* field;
      const char* shown;
    } names[] = {{"CODIGO", "Código"},
                 {"Preco_Site", "Vlr. Site"},
                 {"ALTERADO_POR", "Alterado Por..."},
                 {"PRECO_FABRICA", "Preço de Fábrica"},
                 {"CFOP_DENTRO_UF", "CFOP dentro do estado"},
                 {"CST_COFINS", "CST Cofins"},
                 {"FABRICANTE", "Fabricante"},
                 {"GALPAO1", "Galpão 1"},
                 {"LOCAL3", "Seção 3"},
                 {"NOVIDADES", "Tab. Novidade"},
                 {"OBS", "Observações"}};
    // Each entry carries its column's name as data, which is how the statement can use the column
    // while the clerk reads the label. A missing field gives index -1 and an empty text, and so
    // fails the comparison.
    for (const auto& n : names)
      EXPECT_EQ(campos->itemText(campos->findData(QLatin1String(n.field))), QString::fromUtf8(n.shown)) << n.field;
    campos->setCurrentIndex(campos->findText(QStringLiteral("Galpão 1")));
    dialog.findChild<QComboBox*>("CCondicoes")->setCurrentIndex(1);  // CONTENHA
    QTest::keyClicks(dialog.findChild<QLineEdit*>("EValor1"), "G");
    dialog.findChild<QPushButton*>("BtOk")->click();
  });
  EXPECT_EQ(screen().Qry_Produtos.Tag, 1);
  // The word boundary keeps a longer column name that ends in GALPAO1 from matching. CONTENHA
  // wraps the typed G in percent signs on both sides.
  EXPECT_TRUE(screen().Qry_Produtos.SQL().Text().contains(QRegularExpression("\\bGALPAO1 like '%G%'", QRegularExpression::CaseInsensitiveOption)))
      << screen().Qry_Produtos.SQL().Text().toStdString();
  screen().btFiltro->click();
  EXPECT_EQ(screen().Qry_Produtos.Tag, 0);
}

// The bar's Alt+letters run their commands from anywhere on the screen.
TEST_F(MainScreenCommands, AltAndTheUnderlinedLetterRunsTheCommand) {
  // Each key is paired with the object name of the dialog it has to open.
  const struct {
    Qt::Key key;
    const char* window;
  } keys[] = {{Qt::Key_M, "FormSaida"}, {Qt::Key_T, "FrmPromocoes"}, {Qt::Key_F, "FormFiltro"}, {Qt::Key_A, "FormCampos"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.window);
    session_->host.activateWindow();  // shortcuts go to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&session_->host));
    // The focus goes to a text field on purpose: Alt with the letter must reach the button and not
    // be typed into the box.
    screen().eValor->setFocus();
    // A mnemonic presses its button the way a click does, a moment later.
    QString opened;
    // The dialog opens at some later moment and then runs its own event loop, so a repeating timer
    // looks for it. Rejecting it as soon as its name is noted lets the command return.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened = dialog->objectName();
        dialog->reject();
      }
    });
    poll.start(5);
    QTest::keyClick(screen().eValor, k.key, Qt::AltModifier);
    // Waits up to 3 seconds, and runs the event loop in which both the button press and the poll
    // take place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 3000));
    // Stopped before the next round, so the poll cannot close a dialog it was not set up for.
    poll.stop();
    EXPECT_EQ(opened, QLatin1String(k.window));
  }
}

// Covers a user who holds every right: the commands are enabled, the faces carry their texts, and
// the button follows the state of the menu entry it stands for.
TEST_F(MainScreenCommands, EveryCommandHasItsScreen) {
  for (QToolButton* button : {screen().btProm, screen().btMontagem, screen().BtImprimir, screen().btPrivilegios})
    EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString() << ": SYSDBA holds every right";
  for (QAction* action : {screen().CadastrarNovoProduto1, screen().NovoProduto1, screen().AvulsoImportandodaDorval1,
                          screen().AlterarProdutoSelecionado1, screen().AlterarObservaes1, screen().EstoqueporCDs1})
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  // The promotion commands have their screens.
  EXPECT_EQ(screen().btProm->text(), "&Tabelas");
  EXPECT_EQ(screen().abelasPromocionais1->text(), "Visualizar Promoções");
  EXPECT_TRUE(screen().abelasPromocionais1->isEnabled());
  EXPECT_EQ(screen().btNovo->text(), "&Cadastro");
  EXPECT_EQ(screen().AdvGlowButton1->text(), "&Exibir");
  EXPECT_EQ(screen().btFiltro->text(), "&Filtrar");
  // The ampersand stands before the letter that works with Alt, here A and not C, since &Cadastro
  // already uses C.
  EXPECT_EQ(screen().AdvGlowButton4->text(), "C&ampos");
  EXPECT_TRUE(screen().btFiltro->isEnabled());
  EXPECT_TRUE(screen().AdvGlowButton4->isEnabled());

  // The face of "Exibir" runs "Visualizar Promoções" only while that entry is enabled.
  int shown = 0;
  // The real command is replaced by a counter, so the click opens no dialog and returns at once.
  screen().setCommandHandler(screen().abelasPromocionais1, [&] { ++shown; });
  screen().AdvGlowButton1->click();
  EXPECT_EQ(shown, 1) << "SYSDBA holds the right";
  // With the entry disabled the button can still be clicked, but the count has to stay at 1.
  screen().abelasPromocionais1->setEnabled(false);
  screen().AdvGlowButton1->click();
  EXPECT_EQ(shown, 1);
}

// The screen is closed from within the event loop of its own dialog, while the handler that opened
// the dialog is still running. The dialog must end at once, but the screen may be freed only after
// that handler has returned, or the handler would go on in a deleted object.
TEST_F(MainScreenCommands, ClosingTheScreenWhileOneOfItsDialogsIsOpenEndsTheDialogFirst) {
  struct Case {
    const char* what;
    std::function<void(TFormPrincipal&)> open;
  };
  const Case cases[] = {
      {"Filtrar", [](TFormPrincipal& s) { s.btFiltro->click(); }},
      {"Campos", [](TFormPrincipal& s) { s.AdvGlowButton4->click(); }},
      {"a message box", [](TFormPrincipal& s) {
         // An empty responder takes away the automatic answer, so the message box really appears
         // and waits like the other two dialogs.
         Dialogs::setResponder({});  // a real box: OBS cannot be sorted on
         emit s.Grade->titleClicked(0, QStringLiteral("OBS"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The old session ends before the new one is built. Assignment alone would construct the
    // second screen while the first still existed.
    session_.reset();
    session_ = std::make_unique<MainScreenSession>(set_->branch(BranchId::Dorval), "SYSDBA");
    // Becomes null by itself when the screen is deleted, so it can be asked about the screen's
    // life without touching freed memory.
    QPointer<TFormPrincipal> screen = session_->screen;
    bool shown = false;
    // Queued before the dialog opens, to run inside its event loop. A failed ASSERT in here leaves
    // the lambda only, which is why shown is checked again outside.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr) << "no dialog was shown";
      shown = true;
      screen->close();  // as the host closes it
      EXPECT_FALSE(dialog->isVisible()) << "the close ends the dialog";
      EXPECT_FALSE(screen.isNull()) << "not freed under its dialog";
    });
    c.open(*screen);
    EXPECT_TRUE(shown);
    // Carries out the deletions still pending. They would otherwise wait for control to return to
    // an event loop, which does not happen between these two lines.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull()) << "freed once its handler is done";
    // The screen is gone, so the session must not keep a pointer to it when it is ended in the
    // next round or with the test.
    session_->screen = nullptr;
  }
}

}  // namespace
}  // namespace mercalis::test

// The other screens of the main screen in web-server mode, behind the real zel-webserver on an
// embedded demo set: what each shows or writes through the gateway is what the database holds.
// The embedded engine lets one process at a time open a database file, so the test reads the
// set only between the screen's requests (the gateway detaches after each one).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "fixtures/LocalHttpServer.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "fixtures/WebGateway.h"
#include "platform/grid/DataGrid.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/EditedSettings.h"
#include "screens/MainScreenSession.h"
#include "screens/OnModal.h"
#include "screens/exits/TFormSaida.h"
#include "screens/main/CentreStock.h"
#include "screens/promotions/TFrmPromocoes.h"
#include "screens/promotions/TFrmTabelas.h"

namespace mercalis::test {
namespace {

class WebModeScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 30});
    dorval_ = set_->branch(BranchId::Dorval);
    gateway_ = std::make_unique<WebGateway>(QStringList{"--allow-embedded"});  // an embedded set
    web_ = std::make_unique<EditedSettings>(set_->iniPath(), "WebServerActive=0",
                                            "WebServerActive=1\nURLBase=" + gateway_->url());
    session_ = std::make_unique<MainScreenSession>(dorval_, set_->user(), set_->password());
    ASSERT_NE(session_->screen, nullptr);
    // Without this check a session opened in direct mode could pass the tests without sending
    // anything through the gateway.
    ASSERT_TRUE(PluginState.WebMode);
  }
  void TearDown() override {
    session_.reset();
    // Read after the session has ended, so that its last requests are in the log, and before the
    // gateway object is gone. Tests that provoke a refusal set the flag, since their log rightly
    // holds an error line.
    const QString log = gateway_->log();
    if (!gatewayRefusals_) {
      EXPECT_FALSE(log.contains(" error ")) << log.toStdString();
    }
    web_.reset();
    gateway_.reset();
    set_.reset();
  }

  TFormPrincipal& screen() { return *session_->screen; }
  // The main screen's search on Nome, as typed; the list then holds the product `code`.
  void listProduct(int code) {
    // The name comes straight from the database and is typed as an operator would do it. The web
    // search matches by beginning, so other products may be listed as well, and Locate then picks
    // the one wanted.
    const QString name = set_->queryValue(dorval_, QStringLiteral("select nome from produtos where codigo = %1").arg(code)).toString();
    screen().cCampos->setCurrentIndex(2);  // Nome
    screen().eValor->clear();
    QTest::keyClicks(screen().eValor, name);
    QTest::keyClick(screen().eValor, Qt::Key_Return);
    ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", code)) << code;
  }
  // F2 over the field of the current row, the text typed, Enter.
  void quickEdit(const char* field, const QString& typed) {
    // Works on the row that is current already: the caller has to locate the product first. RecNo
    // counts from 1, the model's rows from 0.
    DataGrid* grid = screen().Grade;
    grid->setCurrentIndex(grid->model()->index(screen().Qry_Produtos.RecNo() - 1, grid->findColumn(QLatin1String(field))));
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(screen().Edit2->isVisible());
    screen().Edit2->selectAll();
    QTest::keyClicks(screen().Edit2, typed);
    QTest::keyClick(screen().Edit2, Qt::Key_Return);
  }
  // Reads the first column of any database of the set without the gateway. Call it only while no
  // request of the screen is running.
  QStringList column(const QString& database, const QString& sql) {
    QStringList values;
    for (const QVariantList& row : set_->queryRows(database, sql)) values << row.first().toString();
    return values;
  }
  // Comparing the whole list checks number, order and wording at once and prints the texts on a
  // failure. Called without arguments, it demands that no box was shown.
  void expectBoxes(const QStringList& texts = {}) {
    QStringList shown;
    for (const Dialogs::Request& box : session_->boxes) shown << box.text;
    EXPECT_EQ(shown, texts);
  }

  std::unique_ptr<TestDatabaseSet> set_;
  QString dorval_;
  std::unique_ptr<WebGateway> gateway_;
  std::unique_ptr<EditedSettings> web_;
  std::unique_ptr<MainScreenSession> session_;
  bool gatewayRefusals_ = false;  // the test makes the gateway answer with its error page
};

// A reference product of range 1 without promotional copies of range 9 yet.
int plainReference(const TestDatabaseSet& set, const QString& database) {
  // With no match the null value becomes 0, which the caller tests for. Since no copy from 9000000
  // upwards exists yet, the one found after saving must be the one the test created.
  return set
      .queryValue(database,
                  "select first 1 p.codigo from produtos p where p.codigo = p.codigo_referencia and p.codigo < "
                  "4999999 and p.filo = 'M' and not exists (select 1 from produtos c where c.codigo_referencia = "
                  "p.codigo and c.codigo >= 9000000) order by p.codigo")
      .toInt();
}

TEST_F(WebModeScreens, ACopyIsCreatedFiledAndFoundThroughTheGateway) {
  const int reference = plainReference(*set_, dorval_);
  ASSERT_GT(reference, 0);
  listProduct(reference);

  // Visualizar Promoções: the family as the database holds it, then Criar and Gravar.
  const QStringList family =
      column(dorval_, QStringLiteral("select codigo from produtos where codigo_referencia = %1 order by codigo").arg(reference));
  QStringList shown;
  // The records are collected before Criar is clicked, so the list compared with the family does
  // not contain the new copy.
  EXPECT_TRUE(onModal<TFrmTabelas>([&] { screen().abelasPromocionais1->trigger(); }, [&](TFrmTabelas& copies) {
    const Field& codigo = copies.cs_Tabelas.FieldByName("Codigo");
    // The fields are read by row and not by record number, so each record goes through rowAt
    // first.
    for (int record = 0; record < copies.cs_Tabelas.RecordCount(); ++record)
      shown << codigo.displayTextAt(copies.cs_Tabelas.rowAt(record));
    copies.btCriar->click();
    copies.btGravar->click();
  }));
  EXPECT_EQ(shown, family);
  const QString copyCode = QStringLiteral("select codigo from produtos where codigo_referencia = %1 and codigo >= 9000000");
  const int copy = set_->queryValue(dorval_, copyCode.arg(reference)).toInt();
  // A missing copy would give 0, and everything below depends on this code.
  ASSERT_GE(copy, 9000000);
  // The copy takes the reference's texts and numbers, written into the statement as literals.
  const QString copied = QStringLiteral("select nome, fabricante, classe, tipo, cor, unidade, filo, embalagem, peso, "
                                        "estoque_minimo, icms_duf_cnpj, icms_fuf_cpf, pis, cofins, ipi, icms_st, ncm, "
                                        "cst_icms from produtos where codigo = %1");
  for (BranchId branch : {BranchId::Dorval, BranchId::Quiramca, BranchId::Funta}) {
    // Each branch is read in its own database and must hold exactly one row with this code. The
    // copy is compared with the reference of the same branch, so the check does not depend on the
    // branches being equal among themselves.
    const QList<QVariantList> rows = set_->queryRows(set_->branch(branch), copied.arg(copy));
    ASSERT_EQ(rows.size(), 1) << branchOf(branch).Name.toStdString();
    EXPECT_EQ(rows.front(), set_->queryRows(set_->branch(branch), copied.arg(reference)).value(0))
        << branchOf(branch).Name.toStdString();
  }

  // Tabelas: the lists as the database holds them; the copy is filed into "90000" and the
  // search over every list finds it.
  const QStringList lists = column(dorval_, "select distinct promocao from tabela order by promocao");
  // Inside this handler "screen" is the promotions dialog and hides the fixture's method of that
  // name.
  EXPECT_TRUE(onModal<TFrmPromocoes>([&] { screen().btProm->click(); }, [&](TFrmPromocoes& screen) {
    QStringList names;
    for (int i = 0; i < screen.eTabelas->count(); ++i) names << screen.eTabelas->itemText(i);
    EXPECT_EQ(names, lists);
    screen.eInserir->setText(QString::number(reference));
    screen.eInserir->setFocus();
    QTest::keyClick(screen.eInserir, Qt::Key_Return);
    // The reference was typed, but the button shows the copy's code: Enter looked up the family's
    // member of that range. The click that follows files this code, which the check after the
    // dialog finds under "90000".
    EXPECT_EQ(screen.e90->text(), QString::number(copy));
    QTest::mouseClick(screen.e90, Qt::LeftButton);
    EXPECT_TRUE(screen.e90->isChecked());

    const QString name = set_->queryValue(dorval_, QStringLiteral("select nome from produtos where codigo = %1").arg(copy)).toString();
    screen.cCampos->setCurrentIndex(screen.cCampos->findText("Nome"));
    QTest::keyClicks(screen.eValor, name.left(4));
    QTest::keyClick(screen.eValor, Qt::Key_Return);
    const QList<QVariantList> expected = set_->queryRows(
        dorval_, "select promocao, codigo, nome, valor1 from tabela where nome like '" + name.left(4) + "%' order by nome, promocao, codigo");
    // An empty result on both sides would satisfy the comparisons below without proving anything.
    ASSERT_FALSE(expected.isEmpty());
    QList<QVariantList> found;
    DataSet& items = screen.Qry_Itens;
    for (int record = 0; record < items.RecordCount(); ++record) {
      const int row = items.rowAt(record);
      // The values are given the types the direct query returns, text, integer and floating point,
      // because contains compares whole rows of variants.
      found << QVariantList{items.FieldByName("Promocao").stringAt(row), int(items.FieldByName("Codigo").integerAt(row)),
                            items.FieldByName("Nome").stringAt(row), items.FieldByName("Valor1").floatAt(row)};
    }
    // Equal size and membership show that both results hold the same rows. Only the order by name
    // is checked, so rows with the same name may come in any order.
    EXPECT_EQ(found.size(), expected.size());
    for (int record = 1; record < found.size(); ++record)
      EXPECT_LE(found[record - 1].value(2).toString(), found[record].value(2).toString()) << "ordered by the server";
    for (const QVariantList& row : expected) EXPECT_TRUE(found.contains(row)) << row.value(0).toString().toStdString();
    screen.reject();
  }));
  EXPECT_EQ(set_->queryValue(dorval_, QStringLiteral("select promocao from tabela where codigo = %1").arg(copy)).toString(), "90000");
  // Creating, filing and searching together raise a single box; any further message fails here.
  expectBoxes({"Dados Gravado"});
}

TEST_F(WebModeScreens, TheCentresStockAndTheExitLookupShowWhatTheDatabasesHold) {
  listProduct(50001);
  QStringList shown;
  EXPECT_TRUE(onModal<QDialog>([&] { screen().EstoqueporCDs1->trigger(); }, [&](QDialog& dialog) {
    // The rows belong to a data set of the main screen, but they are read while the dialog is
    // open, before it is closed from here.
    const DataSet& rows = screen().cs_Estoque;
    for (int record = 0; record < rows.RecordCount(); ++record) {
      QStringList cells;
      for (const char* field : {"CD", "Estoque", "UltChegada", "QdeChegada", "Media"})
        cells << rows.FieldByName(QLatin1String(field)).displayTextAt(rows.rowAt(record));
      shown << cells.join(" | ");
    }
    dialog.close();
  }));
  // The same statements read directly in each centre.
  QStringList expected;
  // The expected rows come from the same statements the screen uses, so this tests their way
  // through the gateway and the display, not the statements themselves. The first column names the
  // centre, the second its database.
  for (const QVariantList& centre : set_->queryRows(dorval_, centresSql())) {
    const QString database = centre.value(1).toString();
    const QVariantList stock = set_->queryRows(database, centreStockSql(50001)).value(0);
    const QVariant sales = set_->queryValue(database, centreSalesSql(QDate::currentDate(), 50001));
    // Built in the form the grid displays. Null numbers become 0 through toInt and a null date
    // becomes an empty text, so a centre without arrivals or sales still has an expected line.
    expected << QStringList{centre.value(0).toString(), QString::number(stock.value(0).toInt()),
                            stock.value(1).toDate().toString("dd/MM/yyyy"), QString::number(stock.value(2).toInt()),
                            QString::number(sales.toInt())}
                    .join(" | ");
  }
  EXPECT_EQ(shown, expected);

  // Montag.: the code typed is looked up through the gateway.
  const QVariantList product = set_->queryRows(dorval_, "select nome, estoque_atual from produtos where codigo = 50001").value(0);
  EXPECT_TRUE(onModal<TFormSaida>([&] { screen().btMontagem->click(); }, [&](TFormSaida& exits) {
    QTest::keyClicks(exits.ECodigo, "50001");
    QTest::keyClick(exits.ECodigo, Qt::Key_Return);
    // Only the beginning is compared, which leaves room for more text after the name in the label.
    EXPECT_TRUE(exits.LNome2->text().startsWith(product.value(0).toString())) << exits.LNome2->text().toStdString();
    EXPECT_EQ(exits.LEstoque->text(), QString::number(product.value(1).toInt()));
    exits.reject();
  }));
  expectBoxes();
}

TEST_F(WebModeScreens, ObservationsAndAQuickEditAreWrittenThroughTheGateway) {
  listProduct(50001);
  // Line breaks, quotes and accents arrive as typed.
  const QString observations = QString::fromUtf8("linha um\nD'água & \"mais\" = 100%");
  EXPECT_TRUE(onModal<QDialog>([&] { screen().AlterarObservaes1->trigger(); }, [&](QDialog& dialog) {
    dialog.findChild<QPlainTextEdit*>("MObs")->setPlainText(observations);
    dialog.findChild<QPushButton*>("BtOk")->click();
  }));
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("OBS").AsString(), observations);
  const QString family = "select %1 from produtos where codigo_referencia = 50001 order by codigo";
  const QStringList stored = column(dorval_, family.arg("obs"));
  // The loop below would pass silently over an empty family.
  ASSERT_FALSE(stored.isEmpty());
  for (const QString& value : stored) EXPECT_EQ(value, observations);

  // F2 on the name, a new one, Enter: every active branch of the support list takes it.
  const QString name = QString::fromUtf8("PNEU D'ÁGUA 26");
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  quickEdit("NOME", name);
  // A complete save moves to another row, so the product is located again before its name is read.
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  EXPECT_EQ(screen().Qry_Produtos.FieldByName("NOME").AsString(), name);
  // The support list may hold a path as another system writes it, so each one is mapped under this
  // root before it is opened directly.
  const QString root = ZelSettings::read().databaseRoot;
  const QList<QVariantList> active = set_->queryRows(set_->support(), "select nome, db from filiais_pf where ativo = 'SIM'");
  ASSERT_FALSE(active.isEmpty());
  for (const QVariantList& branch : active)
    for (const QString& value : column(mapConnectionString(branch.value(1).toString(), root), family.arg("nome")))
      EXPECT_EQ(value, name) << branch.value(0).toString().toStdString();
  expectBoxes();
}

// As in direct mode: the branches before the one out of reach take the change, the rest do not,
// and the box stays open with its text.
TEST_F(WebModeScreens, ABranchTheGatewayCannotOpenIsNamedInTheQuickEditsSummary) {
  executeOn(*set_, set_->support(),
            "update filiais_pf set db = '" + set_->root() + "/lojas/fechada/dados/zel.fdb' where nome = 'TERMIOLA'");
  listProduct(50001);
  quickEdit("NOME", "novo nome");
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes.front().kind, Dialogs::Kind::Error);
  const QString summary = session_->boxes.front().text;
  // The clerk reads the reason; the engine's own text, naming the file, stays in the record.
  EXPECT_TRUE(summary.contains(QString::fromUtf8("Não gravado em:\n  TERMIOLA: o banco de dados dessa loja não foi "
                                                 "encontrado no servidor.")))
      << summary.toStdString();
  EXPECT_FALSE(summary.contains("fechada")) << summary.toStdString();
  EXPECT_TRUE(set_->queryValue(set_->support(), "select mensagem from pendencias_filiais_lojas where loja = 'TERMIOLA'")
                  .toString()
                  .contains("fechada"));
  const QString family = "select nome from produtos where codigo_referencia = 50001";
  for (BranchId b : {BranchId::Dorval, BranchId::Lumares, BranchId::Quiramca, BranchId::OrbelhaNova, BranchId::Funta})
    EXPECT_EQ(column(set_->branch(b), family), QStringList(4, "NOVO NOME")) << branchOf(b).Name.toStdString();
  for (BranchId b : {BranchId::Termiola, BranchId::VeloPonto})
    EXPECT_NE(column(set_->branch(b), family), QStringList(4, "NOVO NOME")) << branchOf(b).Name.toStdString();
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 1)
      << "the pending change is recorded through the gateway too";
  EXPECT_TRUE(screen().Edit2->isVisible());
  EXPECT_EQ(screen().Edit2->text(), "NOVO NOME");
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), dorval_);
  EXPECT_TRUE(screen().AIBZEL.Connected());
  gatewayRefusals_ = true;
}

TEST_F(WebModeScreens, ABranchSwitchTheGatewayCannotOpenStaysOnTheListedBranch) {
  listProduct(50001);
  // Kept for the last check: after the failed switch the list must be the same, code by code, not
  // merely one of equal length.
  const QList<int> listed = session_->listedCodes();
  const QString lumares = set_->branch(BranchId::Lumares);
  ASSERT_TRUE(QFile::rename(lumares, lumares + ".away"));
  QTest::keyClick(screen().CCDS, Qt::Key_Down);  // DORVAL -> LUMARES, whose database is gone
  // The switch is handled within the key click, so the file can go back at once, ahead of every
  // check that might end the test early.
  QFile::rename(lumares + ".away", lumares);
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes.front().kind, Dialogs::Kind::Error);
  EXPECT_TRUE(session_->boxes.front().text.contains(lumares)) << session_->boxes.front().text.toStdString();
  // The combo box had already moved to LUMARES, so staying on DORVAL means that it is set back to
  // 0 and agrees with the open database again.
  EXPECT_EQ(screen().CCDS->currentIndex(), 0);
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), dorval_);
  EXPECT_TRUE(screen().AIBZEL.Connected());
  EXPECT_EQ(session_->listedCodes(), listed);
  gatewayRefusals_ = true;
}

// A stand-in web server: the engine of an embedded set checks no password, so the gateway
// accepts every login.
TEST(WebModeOpening, ALoginTheWebServerDoesNotAcceptStopsTheOpeningWithOneBoxForIt) {
  TestDatabaseSet set({.demo = true, .products = 20});
  const QString dorval = set.branch(BranchId::Dorval);
  struct Case {
    const char* answer;
    QStringList boxes;
  };
  // The plain answer "false" is a refusal: its box quotes the answer, and the general one follows.
  // The HTML page is no answer to a login at all, so the operator must not be told of a wrong
  // password and sees only the general box.
  const Case cases[] = {
      {"false", {"Não foi possível conectar. Usuário/Senha inválidos\nfalse", "Não foi possível conectar a " + dorval + "."}},
      {"<html>indisponível</html>", {"Não foi possível conectar a " + dorval + "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    LocalHttpServer server;
    int statements = 0;
    // Both handlers are registered before start, and the settings take the server's address after
    // it. The session comes last because its construction already sends the login.
    server.server().Post("/izelwebserver.dll/login", [&](const httplib::Request&, httplib::Response& r) {
      r.set_content(c.answer, "text/html");
    });
    server.server().Post("/izelwebserver.dll/sql", [&](const httplib::Request&, httplib::Response&) { ++statements; });
    server.start();
    EditedSettings web(set.iniPath(), "WebServerActive=0", "WebServerActive=1\nURLBase=" + server.url());
    MainScreenSession session(dorval, set.user(), set.password());
    QStringList shown;
    for (const Dialogs::Request& box : session.boxes) shown << box.text;
    EXPECT_EQ(shown, c.boxes);
    // The second handler only counts. Any statement sent after the failed login, even one whose
    // result is ignored, would show here.
    EXPECT_EQ(statements, 0) << "nothing is sent to a database the web server did not log into";
  }
}

}  // namespace
}  // namespace mercalis::test

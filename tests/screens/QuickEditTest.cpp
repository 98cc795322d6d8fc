// The quick edit of the main grid: F2 over a cell, the keys of the box, and the change written
// to every active branch database of the support database's list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <set>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "plugin/Branch.h"
#include "screens/MainScreenSession.h"
#include "screens/OwnDemoSet.h"
#include "screens/OnModal.h"
#include "screens/history/TFrmHistorico.h"
#include "screens/main/QuickEdit.h"

namespace mercalis::test {
namespace {

// Covers the quick edit at two levels: the rules and the write plan alone, without a database, and
// then the screen driven by keys against a demo set. The fixture tests share one path: make a cell
// current, press F2, type into the box and close it with a key. They then compare three places
// that can disagree: the branch databases read directly, the row the list holds in memory, and the
// message boxes the session collected. What is written depends on the support database's branch
// list, so several tests change that list or move a file away before editing. The last test
// repeats a save over TCP and needs a test server.
TEST(QuickEditRules, EditablePositionsWithTheirLimits) {
  struct Case {
    int position;
    int maxLength;
    bool propagated;
  };
  // A limit of 0 cannot mean that no character fits: NOVIDADES, the field that stays in the
  // selected branch, is typed as "200" further down, and position 48 is the one row here that is
  // not propagated.
  const Case editable[] = {{2, 30, true},  {3, 30, true}, {4, 3, true},  {5, 30, true},  {6, 40, true},
                           {11, 0, true}, {21, 0, true},  {22, 2, true}, {45, 8, true}, {46, 7, true}, {48, 0, false}};
  std::set<int> positions;
  for (const Case& c : editable) {
    const auto rule = quickEditPosition(c.position);
    // Fatal, because the next two lines dereference the optional.
    ASSERT_TRUE(rule.has_value()) << c.position;
    EXPECT_EQ(rule->maxLength, c.maxLength) << c.position;
    EXPECT_EQ(rule->propagated, c.propagated) << c.position;
    positions.insert(c.position);
  }
  // The sweep closes the gaps of the table: -1 (the column of an invalid index), 7 to 10, 47, and
  // 49 to 60 must have no rule. A position made editable up to 60 therefore fails here until the
  // table above lists it.
  for (int position = -1; position <= 60; ++position) {
    if (!positions.count(position)) {
      EXPECT_FALSE(quickEditPosition(position).has_value()) << position;
    }
  }
}

TEST(QuickEditRules, ThePlanBindsTheTrimmedTextForTheWholeFamilyInEveryTarget) {
  struct Case {
    const char* field;
    const char* text;
    int64_t reference;
    const char* stored;
  };
  const Case cases[] = {
      {"NOME", "  PNEU ARO 26 ", 50001, "PNEU ARO 26"},
      {"NOME", "D'AGUA", 7, "D'AGUA"},
      {"EMBALAGEM", "", 1000001, ""},
      {"NOME", "X' OR 'A' = 'A", 1, "X' OR 'A' = 'A"},
  };
  const QStringList targets = {"DORVAL", QString::fromUtf8("FUNTÁ")};
  const auto connectionOf = [](const QString& target) { return target == "DORVAL" ? QStringLiteral("a.fdb") : QStringLiteral("b.fdb"); };
  for (const Case& c : cases) {
    const WritePlan plan =
        quickEditPlan(quickEditIntent({QString::fromUtf8(c.field), c.reference, std::nullopt, QString::fromUtf8(c.text)}, targets),
                      connectionOf);
    ASSERT_EQ(plan.databases.size(), 2u);
    for (const DatabasePlan& d : plan.databases) {
      ASSERT_EQ(d.statements.size(), 1u);
      const PlannedStatement& s = d.statements.front();
      const QString field = QString::fromUtf8(c.field);
      EXPECT_EQ(s.sql, "Update Produtos Set " + field + " = :x" + field + " Where Codigo_Referencia = :xCodigo");
      EXPECT_TRUE(s.mustChangeRows) << "a family the database lacks is no success";
      EXPECT_EQ(const_cast<PlannedStatement&>(s).param("x" + QString::fromUtf8(c.field)).Value().toString(), QString::fromUtf8(c.stored));
      EXPECT_EQ(const_cast<PlannedStatement&>(s).param("xCodigo").Value().toLongLong(), c.reference);
    }
    EXPECT_EQ(plan.databases[1].target, QString::fromUtf8("FUNTÁ"));
    EXPECT_EQ(plan.databases[1].connection, "b.fdb");
  }
  EXPECT_EQ(activeBranchesSql(), "Select Nome, Db From Filiais_PF Where Ativo = 'SIM'");
}

// Helpers that use ASSERT return void, as GoogleTest requires. A fatal failure inside one ends
// only that helper, and the calling test goes on with its next line.
class QuickEdit : public OwnDemoSet {
 protected:
  // One line edit serves every field, so its text and its maximum length can carry over from one
  // edit to the next unless F2 sets them again.
  QLineEdit* box() { return screen().Edit2; }
  // Presses Down once per position, so it reaches the right branch only from index 0, as on a
  // freshly opened screen. For position 2 the selection passes through index 1 on its way.
  void selectBranch(int position) {
    for (int i = 0; i < position; ++i) QTest::keyClick(screen().CCDS, Qt::Key_Down);
    ASSERT_EQ(screen().CCDS->currentIndex(), position);
  }
  // The product's row and the cell of the field, as a click would make them current.
  void moveTo(int code, const char* field) {
    ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", code)) << code;
    DataGrid* grid = screen().Grade;
    const int column = grid->findColumn(QLatin1String(field));
    // RecNo counts from 1 and the model's rows from 0, hence the subtraction. Locate has to come
    // first, since RecNo tells where it left the cursor.
    grid->setCurrentIndex(grid->model()->index(screen().Qry_Produtos.RecNo() - 1, column));
    grid->setFocus();
  }
  void edit(int code, const char* field, const QString& typed, Qt::Key key = Qt::Key_Return) {
    moveTo(code, field);
    QTest::keyClick(screen().Grade, Qt::Key_F2);
    ASSERT_TRUE(box()->isVisible()) << field;
    // With the old text selected, the first key replaces it. Otherwise the typed text would be
    // added to the old value and could be cut off at the maximum length.
    box()->selectAll();
    QTest::keyClicks(box(), typed);
    QTest::keyClick(box(), key);
  }
  // The field of every row of the product's family in one database.
  QStringList stored(BranchId branch, const char* field, int reference) {
    // Reads the database directly, past the screen, so it shows what was really written. The order
    // by code makes two lists comparable item by item, and a family of four with one value equals
    // QStringList(4, value).
    QStringList values;
    for (const QVariantList& row :
         set_->queryRows(set_->branch(branch), QStringLiteral("select %1 from produtos where codigo_referencia = %2 "
                                                              "order by codigo")
                                                   .arg(QLatin1String(field))
                                                   .arg(reference)))
      values << row.first().toString();
    return values;
  }
  // Reads the list's current record, so a test must locate the product again once a save or a
  // click has moved the cursor.
  QString inMemory(const char* field) { return screen().Qry_Produtos.FieldByName(QLatin1String(field)).AsString(); }
  int boxesOf(Dialogs::Kind kind) {
    return int(std::count_if(session_->boxes.begin(), session_->boxes.end(),
                             [kind](const Dialogs::Request& r) { return r.kind == kind; }));
  }
};

TEST_F(QuickEdit, F2OpensTheBoxOverTheCellOnlyAtTheEditablePositions) {
  for (const char* field : {"CODIGO", "DORVAL1", "ESTOQUE_ATUAL"}) {
    moveTo(50001, field);
    QTest::keyClick(screen().Grade, Qt::Key_F2);
    EXPECT_FALSE(box()->isVisible()) << field;
  }

  moveTo(50001, "NOME");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  ASSERT_TRUE(box()->isVisible());
  EXPECT_EQ(box()->text(), inMemory("NOME"));
  EXPECT_EQ(QApplication::focusWidget(), box());
  EXPECT_EQ(box()->maxLength(), 30);
  DataGrid* grid = screen().Grade;
  // The box is 2 pixels wider than its column and starts 1 pixel right of and below the cell's
  // corner. The cell's rectangle is relative to the grid, so the grid's own corner is added: a
  // grid at (10, 100) with the cell at (40, 60) puts the box at (51, 161).
  EXPECT_EQ(box()->width(), grid->columnWidth(grid->findColumn("NOME")) + 2);
  EXPECT_EQ(box()->pos(), grid->geometry().topLeft() + grid->currentCellRect().topLeft() + QPoint(1, 1));
  // Cleared first so that the text below consists of the typed keys alone, which shows the change
  // to capitals.
  box()->clear();
  QTest::keyClicks(box(), "abc");
  EXPECT_EQ(box()->text(), "ABC");
  QTest::keyClick(box(), Qt::Key_Escape);

  // A position without a limit has none, whatever the previous edit had.
  moveTo(50001, "COR");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  EXPECT_EQ(box()->maxLength(), 3);
  QTest::keyClick(box(), Qt::Key_Escape);
  moveTo(50001, "UNIDADE");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  // The COR edit just before left a limit of 3. If it were still in force, these six letters would
  // end as "ABC".
  box()->clear();
  QTest::keyClicks(box(), "abcdef");
  EXPECT_EQ(box()->text(), "ABCDEF");
  QTest::keyClick(box(), Qt::Key_Escape);
  EXPECT_TRUE(session_->boxes.empty());
}

TEST_F(QuickEdit, ThePositionDecidesAndTheFieldStandingThereIsWritten) {
  // COR moved onto position 3: it takes TIPO's limit, and the statement names COR.
  QHeaderView* header = screen().Grade->horizontalHeader();
  // moveSection works on visual positions while findColumn gives the logical column, so the latter
  // is translated first. COR goes from 4 to 3 and pushes TIPO from 3 to 4, which swaps their
  // limits: 30 for COR, 3 for TIPO.
  header->moveSection(header->visualIndex(screen().Grade->findColumn("COR")), 3);
  moveTo(50000, "COR");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  ASSERT_TRUE(box()->isVisible());
  EXPECT_EQ(box()->maxLength(), 30);
  QTest::keyClick(box(), Qt::Key_Escape);
  edit(50000, "COR", "azl");
  EXPECT_EQ(stored(BranchId::Funta, "COR", 50000), QStringList{"AZL"});
  // TIPO now stands at position 4.
  moveTo(50000, "TIPO");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  EXPECT_EQ(box()->maxLength(), 3);
}

TEST_F(QuickEdit, EnterWritesEveryActiveListedBranchAndNoOther) {
  // Three branches must stay untouched, each for its own reason: TERMIOLA is made inactive,
  // LUMARES loses its row, and VELO PONTO is inactive from the start. The changes come before the
  // edit, because the list decides where the edit goes.
  const QString support = set_->support();
  execute(support, "update filiais_pf set ativo = 'NAO' where nome = 'TERMIOLA'");
  execute(support, "delete from filiais_pf where nome = 'LUMARES'");
  // A row written as the system writes it: its catalogue path stands under DatabaseRoot.
  execute(support, "update filiais_pf set db = 'd:\\zel\\lojas\\funta\\dados\\zel.fdb' where db containing 'funta'");
  selectBranch(1);  // LUMARES, which the list leaves out
  // Taken before the edit, so that the checks for unchanged branches compare with real earlier
  // content.
  const QStringList termiola = stored(BranchId::Termiola, "NOME", 50001);
  const QStringList lumares = stored(BranchId::Lumares, "NOME", 50001);

  const QStringList veloPonto = stored(BranchId::VeloPonto, "NOME", 50001);  // inactive in the demo

  // One text passes through three steps: the box turns it into capitals, the plan trims the outer
  // spaces, and binding keeps the apostrophe. The outer spaces count while typing, but the 18
  // characters fit the limit of 30.
  edit(50001, "NOME", "  raio d'agua 26  ");
  const QStringList changed(4, "RAIO D'AGUA 26");  // the product and its three copies
  for (BranchId b : {BranchId::Dorval, BranchId::Quiramca, BranchId::OrbelhaNova, BranchId::Funta})
    EXPECT_EQ(stored(b, "NOME", 50001), changed) << branchOf(b).Name.toStdString();
  EXPECT_EQ(stored(BranchId::Termiola, "NOME", 50001), termiola);
  EXPECT_EQ(stored(BranchId::Lumares, "NOME", 50001), lumares);
  EXPECT_EQ(stored(BranchId::VeloPonto, "NOME", 50001), veloPonto);
  // Without this, a LUMARES that already held the new name would make the unchanged check above
  // meaningless.
  EXPECT_NE(lumares, changed);

  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), screen().Grade);
  EXPECT_TRUE(session_->boxes.empty());
  // Back on the branch of the screen, one row further on; the row shows the new name.
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), set_->branch(BranchId::Lumares));
  EXPECT_TRUE(screen().AIBZEL.Connected());
  EXPECT_NE(session_->codeAtCursor(), 50001);
  // The save moved the cursor on, so the product is located again. LUMARES itself was not written,
  // so the new name seen here can only come from the row kept in memory, not from a fresh read of
  // that branch.
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  EXPECT_EQ(inMemory("NOME"), "RAIO D'AGUA 26");
}

// This field's position is not propagated: the whole family changes in QUIRAMÇA, and the other
// branches keep their values although the support list names them as active.
TEST_F(QuickEdit, NovidadesGoesToTheSelectedBranchOnly) {
  selectBranch(2);  // QUIRAMÇA
  const QStringList dorval = stored(BranchId::Dorval, "NOVIDADES", 50001);
  edit(50001, "NOVIDADES", "200");
  EXPECT_EQ(stored(BranchId::Quiramca, "NOVIDADES", 50001), QStringList(4, "200"));
  EXPECT_EQ(stored(BranchId::Dorval, "NOVIDADES", 50001), dorval);
  EXPECT_NE(stored(BranchId::Funta, "NOVIDADES", 50001), QStringList(4, "200"));
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), set_->branch(BranchId::Quiramca));
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  EXPECT_EQ(inMemory("NOVIDADES"), "200");
}

// The box accepts letters for EMBALAGEM, so the refusal comes on Enter. It has to come before the
// loop over the branches, or each of them would raise its own error.
TEST_F(QuickEdit, AValueNoBranchTakesIsRefusedOnceBeforeAnyDatabase) {
  const QString before = stored(BranchId::Dorval, "EMBALAGEM", 50000).join(',');
  moveTo(50000, "EMBALAGEM");
  const QString shown = inMemory("EMBALAGEM");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  box()->clear();
  QTest::keyClicks(box(), "abc");
  QTest::keyClick(box(), Qt::Key_Return);
  ASSERT_EQ(session_->boxes.size(), 1u) << "one box, not one per branch";
  EXPECT_EQ(session_->boxes.front().kind, Dialogs::Kind::Error);
  EXPECT_TRUE(session_->boxes.front().text.contains("EMBALAGEM")) << session_->boxes.front().text.toStdString();
  // No wait cursor and no progress label may remain after the refusal, or the screen would go on
  // looking busy.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(screen().findChild<QLabel*>("WorkProgress"), nullptr);
  // One value read from DORVAL serves for every branch, because the demo set starts with the same
  // EMBALAGEM in all of them.
  for (const Branch& b : allBranches()) EXPECT_EQ(stored(b.id, "EMBALAGEM", 50000).join(','), before);
  EXPECT_TRUE(box()->isVisible());
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50000));
  EXPECT_EQ(inMemory("EMBALAGEM"), shown);
}

TEST_F(QuickEdit, F2OnTheObservationsOpensTheirDialog) {
  // OBS is edited in a dialog of its own, so F2 must leave the line box hidden. The handler
  // rejects the dialog at once, and the result tells whether one appeared at all.
  moveTo(50001, "OBS");
  bool opened = withDialog([&] { QTest::keyClick(screen().Grade, Qt::Key_F2); },
                           [](QDialog& dialog) { dialog.reject(); });
  EXPECT_TRUE(opened);
  EXPECT_FALSE(box()->isVisible());
}

TEST_F(QuickEdit, ABranchOutOfReachIsNamedInOneSummaryAndSavingAgainFinishesIt) {
  const QString termiola = set_->branch(BranchId::Termiola);
  ASSERT_TRUE(QFile::rename(termiola, termiola + ".away"));
  edit(50001, "NOME", "novo nome");
  QFile::rename(termiola + ".away", termiola);
  ASSERT_EQ(session_->boxes.size(), 1u);
  const QString summary = session_->boxes.front().text;
  EXPECT_EQ(session_->boxes.front().kind, Dialogs::Kind::Error);
  EXPECT_TRUE(summary.startsWith(QString::fromUtf8("Gravado em: DORVAL, LUMARES, QUIRAMÇA, ORBELHA NOVA, FUNTÁ."))) << summary.toStdString();
  EXPECT_TRUE(summary.contains(QString::fromUtf8("Não gravado em:\n  TERMIOLA: "))) << summary.toStdString();
  for (BranchId b : {BranchId::Dorval, BranchId::Lumares, BranchId::Quiramca, BranchId::OrbelhaNova, BranchId::Funta})
    EXPECT_EQ(stored(b, "NOME", 50001), QStringList(4, "NOVO NOME"));
  EXPECT_NE(stored(BranchId::Termiola, "NOME", 50001), QStringList(4, "NOVO NOME"));
  // The box stays with its text; the row shows what some branches hold; the change is pending.
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ(box()->text(), "NOVO NOME");
  EXPECT_EQ(session_->codeAtCursor(), 50001);
  EXPECT_EQ(inMemory("NOME"), "NOVO NOME");
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 1);
  EXPECT_TRUE(screen().lPendencias->text().startsWith("1 ")) << screen().lPendencias->text().toStdString();

  // Enter again writes TERMIOLA alone, says so and closes the record.
  session_->boxes.clear();
  execute(set_->branch(BranchId::Dorval), "update produtos set nome = 'OUTRO' where codigo = 50001");
  QTest::keyClick(box(), Qt::Key_Return);
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(session_->boxes.front().text, QString::fromUtf8("A alteração pendente foi completada: gravado em todas as lojas."));
  EXPECT_EQ(stored(BranchId::Termiola, "NOME", 50001), QStringList(4, "NOVO NOME"));
  EXPECT_EQ(stored(BranchId::Dorval, "NOME", 50001).first(), "OUTRO") << "a database written is not written again";
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ(set_->queryValue(set_->support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 0);
  EXPECT_EQ(set_->queryValue(set_->support(), "select usuario from pendencias_filiais").toString().trimmed(),
            screen().AIBZEL.paramValue("user_name").toUpper())
      << "stamped by the support database with the clerk's own login";
  EXPECT_FALSE(screen().lPendencias->isVisible());
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), set_->branch(BranchId::Dorval));
}

TEST_F(QuickEdit, TheProductsHistoryNamesWhoChangedItWhereAndWhatCameOfIt) {
  const QString termiola = set_->branch(BranchId::Termiola);
  ASSERT_TRUE(QFile::rename(termiola, termiola + ".away"));
  edit(50001, "NOME", "nome do historico");
  QFile::rename(termiola + ".away", termiola);
  QTest::keyClick(box(), Qt::Key_Escape);
  // And someone renames it at FUNTÁ with another program.
  execute(set_->branch(BranchId::Funta), "update produtos set nome = 'POR FORA' where codigo = 50001");
  session_->boxes.clear();
  auto* command = session_->control<QAction>("Historico1");
  ASSERT_NE(command, nullptr);
  QStringList lines;
  const bool shown = onModal<TFrmHistorico>([&] { command->trigger(); }, [&](TFrmHistorico& dialog) {
    for (const HistoryEntry& e : dialog.entries())
      lines << QStringLiteral("%1 %2 %3 %4%5").arg(e.branch, e.field, e.newValue, e.outcome, e.outside ? " [fora]" : "");
    dialog.accept();
  });
  ASSERT_TRUE(shown);
  const QString user = screen().AIBZEL.paramValue("user_name").toUpper();
  EXPECT_TRUE(lines.contains(QString::fromUtf8("FUNTÁ Nome POR FORA feita fora do módulo [fora]"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QString::fromUtf8("TERMIOLA NOME NOME DO HISTORICO não gravado (sem conexão)"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.contains(QString::fromUtf8("LUMARES NOME NOME DO HISTORICO gravado"))) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter("[fora]").size(), 1) << "the module's own writes are not counted twice";
}

TEST_F(QuickEdit, TheBoxWritesTheFieldItWasOpenedOnAndFocusElsewhereDropsIt) {
  const QStringList observations = stored(BranchId::Lumares, "OBS", 50001);
  moveTo(50001, "NOME");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  ASSERT_TRUE(box()->isVisible());
  box()->selectAll();
  QTest::keyClicks(box(), "amarrado ao nome");
  // The grid's current cell moves on under the open box.
  DataGrid* grid = screen().Grade;
  grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), grid->findColumn(QStringLiteral("OBS"))));
  QTest::keyClick(box(), Qt::Key_Return);
  EXPECT_EQ(stored(BranchId::Lumares, "NOME", 50001), QStringList(4, "AMARRADO AO NOME"));
  EXPECT_EQ(stored(BranchId::Lumares, "OBS", 50001), observations) << "the observations are never written by the box";

  moveTo(50001, "TIPO");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  ASSERT_TRUE(box()->isVisible());
  QTest::keyClicks(box(), "perdido");
  screen().eValor->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(box()->isVisible()) << "focus gone elsewhere closes the box unsaved";
  EXPECT_NE(stored(BranchId::Lumares, "TIPO", 50001).first(), "PERDIDO");
}

TEST_F(QuickEdit, ACopysRowWritesItsFamily) {
  // A copy has a code of its own but shares the reference 50001. The edit starts on the copy's
  // row, and the statement binds the reference, so all four rows take the text.
  const int copy = set_->queryValue(set_->branch(BranchId::Dorval),
                                    "select first 1 codigo from produtos where codigo_referencia = 50001 and codigo <> 50001")
                       .toInt();
  screen().e50->setChecked(true);  // the promotional ranges are listed too
  screen().e60->setChecked(true);
  // The check boxes act when the list is loaded, so the reload follows them. With the copy not
  // listed, the Locate in moveTo would fail.
  screen().CarregarProdutos();
  edit(copy, "TIPO", "da familia");
  EXPECT_TRUE(session_->boxes.empty());
  EXPECT_EQ(stored(BranchId::Funta, "TIPO", 50001), QStringList(4, "DA FAMILIA"));
}

TEST_F(QuickEdit, AfterASaveTheStockBoxReadsTheSelectedBranchAgain) {
  // On LUMARES, sorted by name: the first branch written (DORVAL) moves the row in the list, and
  // the stock box follows the move while the main connection is still on DORVAL.
  execute(set_->support(), "update filiais_pf set db = '" + set_->root() + "/lojas/fechada/dados/zel.fdb' "
                           "where nome = 'TERMIOLA'");
  selectBranch(1);
  const auto familyStock = [&](BranchId b) {
    return set_->queryValue(set_->branch(b), "select sum(estoque_atual) from produtos where codigo_referencia = 50001")
        .toInt();
  };
  // The two sums must differ, or the final check could not tell which branch the stock box was
  // read from.
  ASSERT_NE(familyStock(BranchId::Lumares), familyStock(BranchId::Dorval));
  DataGrid* grid = screen().Grade;
  QHeaderView* header = grid->horizontalHeader();
  const int nome = grid->findColumn("NOME");
  // sectionViewportPosition is relative to the header's viewport, so the click goes to that
  // widget. It lands 5 pixels inside the NOME section, at half its height.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(nome) + 5, header->height() / 2));
  edit(50001, "NOME", "AAA PRIMEIRO");
  // TERMIOLA's path leads to a folder without a database, and this failure is needed: it keeps the
  // cursor on 50001. After a complete save the stock box would already show another product.
  ASSERT_EQ(boxesOf(Dialogs::Kind::Error), 1) << "the summary names TERMIOLA";
  ASSERT_EQ(session_->codeAtCursor(), 50001);
  // Proves that the row really moved in the sorted list, which is the situation this test is
  // about.
  EXPECT_EQ(screen().Qry_Produtos.RecNo(), 1) << "the new name sorts first";
  EXPECT_EQ(screen().eEstoque->text().toInt(), familyStock(BranchId::Lumares));
}

TEST_F(QuickEdit, ASupportDatabaseOutOfReachChangesNothing) {
  const QString support = set_->support();
  screen().IBSuporte.Close();  // the screen's connection is opened anew, as after a lost link
  ASSERT_TRUE(QFile::rename(support, support + ".away"));
  const QStringList before = stored(BranchId::Dorval, "NOME", 50001);
  edit(50001, "NOME", "outro nome");
  QFile::rename(support + ".away", support);
  ASSERT_EQ(boxesOf(Dialogs::Kind::Error), 1);
  EXPECT_EQ(session_->boxes.size(), 1u);
  EXPECT_EQ(stored(BranchId::Dorval, "NOME", 50001), before);
  EXPECT_TRUE(box()->isVisible());
  EXPECT_EQ(box()->text(), "OUTRO NOME");
  EXPECT_EQ(screen().AIBZEL.DatabaseName(), set_->branch(BranchId::Dorval));
  EXPECT_TRUE(screen().AIBZEL.Connected());
}

TEST_F(QuickEdit, EscAndAClickCloseTheBoxWithoutWritingUpAndDownSaveAndMove) {
  const QStringList before = stored(BranchId::Dorval, "TIPO", 50001);
  moveTo(50001, "TIPO");
  // moveTo comes first because this reads the current record. The value is compared again after
  // both ways of leaving without saving.
  const QString shown = inMemory("TIPO");
  edit(50001, "TIPO", "nada", Qt::Key_Escape);
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), screen().Grade);
  EXPECT_EQ(session_->codeAtCursor(), 50001);

  // A click on a cell also closes it unsaved.
  moveTo(50001, "TIPO");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  QTest::keyClicks(box(), "XYZ");
  DataGrid* grid = screen().Grade;
  // The click goes to the first row and so moves the cursor there, which is why the product is
  // located again before its value is checked.
  const QRect cell = grid->visualRect(grid->model()->index(0, grid->findColumn("NOME")));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_FALSE(box()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), grid);
  EXPECT_EQ(stored(BranchId::Dorval, "TIPO", 50001), before);
  ASSERT_TRUE(screen().Qry_Produtos.Locate("CODIGO", 50001));
  EXPECT_EQ(inMemory("TIPO"), shown);

  // Up saves and goes to the row above, Down to the row below.
  moveTo(50001, "TIPO");
  // Both moves are counted from this position, so the row needs a neighbour on each side. The
  // second check also relies on a change of TIPO not reordering the list.
  const int recNo = screen().Qry_Produtos.RecNo();
  edit(50001, "TIPO", "acima", Qt::Key_Up);
  EXPECT_EQ(screen().Qry_Produtos.RecNo(), recNo - 1);
  EXPECT_EQ(stored(BranchId::Funta, "TIPO", 50001), QStringList(4, "ACIMA"));
  edit(50001, "TIPO", "abaixo", Qt::Key_Down);
  EXPECT_EQ(screen().Qry_Produtos.RecNo(), recNo + 1);
  EXPECT_EQ(stored(BranchId::Funta, "TIPO", 50001), QStringList(4, "ABAIXO"));
  EXPECT_FALSE(box()->isVisible());
  EXPECT_TRUE(session_->boxes.empty());
}

TEST_F(QuickEdit, ATextNoDatabaseCanHoldIsRefusedBeforeAnyStatement) {
  const QStringList before = stored(BranchId::Dorval, "NOME", 50001);
  moveTo(50001, "NOME");
  QTest::keyClick(screen().Grade, Qt::Key_F2);
  box()->clear();
  // insert passes the box's limits and its change to capitals just as pasting does, hence "ЖУК".
  // The message must show the offending character, and the box stays open for a correction.
  box()->insert(QString::fromUtf8("жук"));  // pasted: no key types it
  EXPECT_EQ(box()->text(), QString::fromUtf8("ЖУК"));
  QTest::keyClick(box(), Qt::Key_Return);
  ASSERT_EQ(session_->boxes.size(), 1u);
  EXPECT_TRUE(session_->boxes.front().text.contains(QString::fromUtf8("Ж")));
  EXPECT_EQ(stored(BranchId::Dorval, "NOME", 50001), before);
  EXPECT_TRUE(box()->isVisible());
}

TEST(QuickEditOnTheServer, ReachesEveryActiveBranchOverTcp) {
  // Has to stand before the set is created, since that set lives on the server. The session is
  // declared after the set and is therefore destroyed first, while the databases still exist.
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.demo = true, .products = 20, .server = true});
  MainScreenSession session(set.branch(BranchId::Dorval), set.user(), set.password());
  ASSERT_NE(session.screen, nullptr);
  TFormPrincipal& screen = *session.screen;
  ASSERT_TRUE(screen.Qry_Produtos.Locate("CODIGO", 50001));
  DataGrid* grid = screen.Grade;
  grid->setCurrentIndex(grid->model()->index(screen.Qry_Produtos.RecNo() - 1, grid->findColumn("FABRICANTE")));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F2);
  screen.Edit2->selectAll();
  QTest::keyClicks(screen.Edit2, "pelo servidor");
  QTest::keyClick(screen.Edit2, Qt::Key_Return);
  EXPECT_TRUE(session.boxes.empty()) << (session.boxes.empty() ? "" : session.boxes.front().text.toStdString());
  // The active names are read from the support database instead of being fixed here, so the
  // expected counts follow the demo data: 4 rows of the family in a listed branch, 0 in any other.
  // The match is by name, so Nome and Branch::Name have to agree.
  const QStringList active = [&] {
    QStringList names;
    for (const QVariantList& row : set.queryRows(set.support(), "select nome from filiais_pf where ativo = 'SIM'"))
      names << row.first().toString();
    return names;
  }();
  for (const Branch& b : allBranches()) {
    const QVariant value =
        set.queryValue(set.branch(b.id), "select count(*) from produtos where codigo_referencia = 50001 "
                                         "and fabricante = 'PELO SERVIDOR'");
    EXPECT_EQ(value.toInt(), active.contains(b.Name) ? 4 : 0) << b.Name.toStdString();
  }
  EXPECT_EQ(screen.AIBZEL.DatabaseName(), set.branch(BranchId::Dorval));
}

}  // namespace
}  // namespace mercalis::test

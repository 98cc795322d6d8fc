// "Tabelas Promocionais": Criar over the five databases, its repair of a half-made copy, Gravar,
// and the main screen's command that opens it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "screens/MainScreenSession.h"
#include "screens/promotions/PromotionRows.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/promotions/TFrmTabelas.h"

namespace mercalis::test {
namespace {

// The number is also spelled out as 3500000 in SQL, in the expected error text and in the expected
// window title below, so changing it here means changing those literals too.
constexpr int kReference = 3500000;

// The dialog as the main screen opens it on the head office, with the family read from there.
std::unique_ptr<TFrmTabelas> openFamily(const TestDatabaseSet& set, int reference) {
  auto dialog = std::make_unique<TFrmTabelas>();
  dialog->IBDados.setDatabaseName(set.branch(BranchId::Dorval));
  dialog->IBDados.Params() = {"user_name=" + set.user(), "password=" + set.password()};
  dialog->IBDados.Open();
  DataSet& grid = dialog->cs_Tabelas;
  // Only the head office is asked, so a copy that exists in the branches but not there is missing
  // from the grid. The second test relies on this when it deletes 5000100 from the head office
  // alone.
  for (const QVariantList& row : set.queryRows(set.branch(BranchId::Dorval),
                                               QStringLiteral("Select Codigo, Quant1 From Produtos Where "
                                                              "Codigo_Referencia = %1 Order by Codigo")
                                                   .arg(reference))) {
    grid.Append();
    grid.FieldByName("Codigo").setAsInteger(row[0].toInt());
    grid.FieldByName("Quant1").setAsInteger(row[1].toInt());
    grid.Post();
  }
  // After the last Post the cursor stands on the row appended last; this moves it back to the
  // lowest code, as the query is ordered by Codigo.
  grid.First();
  return dialog;
}

// Reads each row by its position instead of moving through the data set, so the current record
// stays where a test has put it. The list keeps the grid's own order, which lets the expectations
// check sorting as well as content.
QList<int> gridCodes(TFrmTabelas& dialog) {
  QList<int> codes;
  const Field& codigo = dialog.cs_Tabelas.FieldByName("Codigo");
  for (int record = 0; record < dialog.cs_Tabelas.RecordCount(); ++record)
    codes << int(codigo.integerAt(dialog.cs_Tabelas.rowAt(record)));
  return codes;
}

// Comparing this list with an expected one checks the number of boxes as well as their wording.
// Kind and caption are dropped, so a test that cares about the kind looks at the request itself.
QStringList texts(const std::vector<Dialogs::Request>& boxes) {
  QStringList list;
  for (const auto& box : boxes) list << box.text;
  return list;
}

class PromotionalCopiesScreen : public ::testing::Test {
 protected:
  // Called by the tests that expect message boxes. Every request is stored and answered with a
  // default Answer, so no box waits for a user.
  void record() {
    responder_ = std::make_unique<ScopedResponder>([this](const Dialogs::Request& request) {
      boxes.push_back(request);
      return Dialogs::Answer{};
    });
  }
  // A tyre from the 3,000,000 sub-range with copies in 50.000 and 70.000 everywhere; the head
  // office holds 6000000 to 6000002 of other families and 9999999, QUIRAMÇA holds 8000000.
  void seedFamily(const TestDatabaseSet& set) {
    const ProductRow reference{.codigo = kReference, .nome = "PNEU 90/90-18", .classe = "PNEUS"};
    // LUMARES and VELO PONTO get the reference product but none of the copies seeded below. That
    // makes the later check that Criar leaves those two alone a real one, since they could have
    // taken a copy.
    insertProduct(set, {BranchId::Dorval, BranchId::Quiramca, BranchId::Termiola, BranchId::OrbelhaNova,
                        BranchId::Funta, BranchId::Lumares, BranchId::VeloPonto},
                  reference);
    for (int copy : {5000100, 7000100}) {
      // Each copy starts as the reference row, so name and class agree; only the code differs, and
      // the reference field ties it to the family.
      ProductRow row = reference;
      row.codigo = copy;
      row.referencia = kReference;
      insertProduct(set, kCopyDatabases, row);
    }
    for (int other : {6000000, 6000001, 6000002, 9999999}) insertProduct(set, BranchId::Dorval, {.codigo = other});
    // Held by one branch and not by the head office: 8000000 looks free at DORVAL, yet Criar has
    // to pass over it and take 8000001, because a copy carries the same code in all five
    // databases.
    insertProduct(set, BranchId::Quiramca, {.codigo = 8000000});
  }

  std::vector<Dialogs::Request> boxes;
  // Declared after boxes, so it is destroyed first; its callback writes into that vector and must
  // not outlive it.
  std::unique_ptr<ScopedResponder> responder_;
};

TEST_F(PromotionalCopiesScreen, CriarMakesTheMissingCopiesInTheFiveDatabasesAndGravarWritesHome) {
  TestDatabaseSet set;
  seedFamily(set);
  record();
  auto dialog = openFamily(set, kReference);
  dialog->btCriar->click();

  // 60.000 after the run 6000000-6000002, 80.000 restarted above QUIRAMÇA's 8000000, and
  // 90.000 without a free code above 9999999: named and skipped.
  EXPECT_EQ(gridCodes(*dialog), (QList<int>{kReference, 5000100, 6000003, 7000100, 8000001}));
  EXPECT_EQ(texts(boxes), QStringList{QString::fromUtf8("Não há código livre na faixa 90.000")});
  EXPECT_EQ(dialog->lStatus->text(), "");
  // The order by makes rows[0] the copy 6000003 and rows[1] the copy 8000001 in each database; the
  // two differ in commission, 1 against 3.
  for (BranchId database : kCopyDatabases) {
    const auto rows = set.queryRows(set.branch(database),
                                    "Select Codigo, Codigo_Referencia, Nome, Cd, Comissao, Despesa, Estoque_Atual, "
                                    "Dorval1 From Produtos Where Codigo in (6000003, 8000001) Order by Codigo");
    ASSERT_EQ(rows.size(), 2) << branchOf(database).Name.toStdString();
    // The head office's rows carry COMERCIAL in Cd; the other databases carry their own branch
    // code.
    const QString cd = database == BranchId::Dorval ? QStringLiteral("COMERCIAL") : branchOf(database).Code;
    EXPECT_EQ(rows[0][1].toInt(), kReference);
    EXPECT_EQ(rows[0][2].toString(), "PNEU 90/90-18");
    EXPECT_EQ(rows[0][3].toString(), cd);
    EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 1);  // a tyre in 60.000
    EXPECT_DOUBLE_EQ(rows[1][4].toDouble(), 3);  // and in 80.000
    EXPECT_DOUBLE_EQ(rows[0][5].toDouble(), 3);  // 2.6 rounded
    EXPECT_EQ(rows[0][6].toInt(), 0);
    EXPECT_DOUBLE_EQ(rows[0][7].toDouble(), 0);
    const auto cost = set.queryRows(set.branch(database),
                                    "Select Loja, Lancado, Data, Cat, Valor_Fabrica From Calculo Where Codigo = 6000003");
    // Exactly one cost row goes with the new copy. The size is asserted before the columns are
    // read, since indexing an empty result would end the run.
    ASSERT_EQ(cost.size(), 1);
    EXPECT_EQ(cost[0][0].toString(), "VENTOSA");
    EXPECT_EQ(cost[0][1].toString(), "SIM");
    EXPECT_EQ(cost[0][2].toDate(), QDate::currentDate());
  }
  for (BranchId untouched : {BranchId::Lumares, BranchId::VeloPonto})
    EXPECT_FALSE(set.queryValue(set.branch(untouched), "Select Codigo From Produtos Where Codigo = 6000003").isValid());

  // A second Criar in the same dialog finds every range that could be filled.
  boxes.clear();
  // Five rows as before and the same single message: the copies made by the first click are
  // recognised and not made twice, while 90.000 is tried again and still has no free code.
  dialog->btCriar->click();
  EXPECT_EQ(gridCodes(*dialog).size(), 5);
  EXPECT_EQ(texts(boxes), QStringList{QString::fromUtf8("Não há código livre na faixa 90.000")});

  // The quantity typed into a cell goes to the head office (the dialog's home), not to FUNTÁ.
  dialog->show();
  dialog->cs_Tabelas.Locate("Codigo", 6000003);
  // RecNo counts from 1 and model rows from 0, so 6000003, the third record, is model row 2.
  // Column 6 is the cell whose value ends up in Quant2.
  dialog->Grade2->setCurrentIndex(dialog->Grade2->model()->index(dialog->cs_Tabelas.RecNo() - 1, 6));
  dialog->Grade2->setFocus();
  QTest::keyClicks(dialog->Grade2, "99");  // a digit opens the editor; Esc leaves the value and the dialog
  ASSERT_TRUE(dialog->eQuant->isVisible());
  QTest::keyClick(dialog->eQuant, Qt::Key_Escape);
  EXPECT_FALSE(dialog->eQuant->isVisible());
  EXPECT_TRUE(dialog->isVisible());
  // The typed 99 was dropped with the editor, so the field still holds the 0 it had before.
  EXPECT_EQ(dialog->cs_Tabelas.FieldByName("Quant2").AsInteger(), 0);
  QTest::keyClick(dialog->Grade2, Qt::Key_F2);
  ASSERT_TRUE(dialog->eQuant->isVisible());
  // F2 opens the editor on the existing value; selecting it makes the typed 15 replace the text
  // rather than extend it.
  dialog->eQuant->selectAll();
  QTest::keyClicks(dialog->eQuant, "15");
  QTest::keyClick(dialog->eQuant, Qt::Key_Return);
  boxes.clear();
  // Gives Tabela a row for this code before saving, so that the check on its Quant2 below has
  // something to read; Gravar must write 15 there as well as in Produtos.
  execute(set, BranchId::Dorval, "Insert into Tabela (Promocao, Codigo) values ('60000', 6000003)");
  dialog->btGravar->click();
  EXPECT_EQ(texts(boxes), QStringList{"Dados Gravado"});
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Dorval), "Select Quant2 From Produtos Where Codigo = 6000003").toInt(), 15);
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Dorval), "Select Quant2 From Tabela Where Codigo = 6000003").toInt(), 15);
  // FUNTÁ does hold the copy since Criar, so the 0 shows that the quantity was not sent there, not
  // that the row is absent.
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Funta), "Select Quant2 From Produtos Where Codigo = 6000003").toInt(), 0);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PromotionalCopiesScreen, ACopyADatabaseRefusedIsFinishedUnderTheSameCodeByCriarAgain) {
  TestDatabaseSet set;
  seedFamily(set);
  // Every range but 50.000 already holds a copy; TERMIOLA lacks the reference product.
  for (int copy : {6000100, 8000100, 9000100}) {
    ProductRow row{.codigo = copy, .referencia = kReference, .nome = "PNEU 90/90-18", .classe = "PNEUS"};
    insertProduct(set, kCopyDatabases, row);
  }
  execute(set, BranchId::Termiola, "Delete From Produtos Where Codigo = 3500000");
  execute(set, BranchId::Dorval, "Delete From Produtos Where Codigo = 5000100");
  record();
  auto dialog = openFamily(set, kReference);
  dialog->btCriar->click();
  ASSERT_EQ(boxes.size(), 1u) << "one summary";
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8("Não gravado em:\n  TERMIOLA: Produto 3500000 não encontrado na loja TERMIOLA.")))
      << boxes[0].text.toStdString();
  const auto copiesIn = [&](BranchId database) {
    return set.queryRows(set.branch(database),
                         "Select Codigo From Produtos Where Codigo_Referencia = 3500000 and Codigo between 5000000 "
                         "and 5999999 and Codigo <> 5000100")
        .size();
  };
  for (BranchId database : {BranchId::Dorval, BranchId::Quiramca, BranchId::OrbelhaNova, BranchId::Funta})
    EXPECT_EQ(copiesIn(database), 1) << branchOf(database).Name.toStdString();
  EXPECT_EQ(copiesIn(BranchId::Termiola), 0);
  EXPECT_EQ(set.queryValue(set.support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 1);
  const int code = set.queryValue(set.branch(BranchId::Dorval),
                                  "Select Codigo From Produtos Where Codigo between 5000000 and 5999999").toInt();

  // Once TERMIOLA has the product, Criar again writes it there alone.
  insertProduct(set, BranchId::Termiola, {.codigo = kReference, .nome = "PNEU 90/90-18", .classe = "PNEUS"});
  boxes.clear();
  dialog->btCriar->click();
  EXPECT_EQ(texts(boxes), QStringList{QString::fromUtf8("A alteração pendente foi completada: gravado em todas as lojas.")});
  for (BranchId database : kCopyDatabases) {
    EXPECT_EQ(set.queryValue(set.branch(database), "Select Count(*) From Operacoes_Aplicadas").toInt(), 1)
        << "written once: " << branchOf(database).Name.toStdString();
    EXPECT_EQ(set.queryValue(set.branch(database),
                             QStringLiteral("Select Count(*) From Produtos Where Codigo = %1").arg(code)).toInt(), 1);
    EXPECT_EQ(set.queryValue(set.branch(database),
                             QStringLiteral("Select Count(*) From Calculo Where Codigo = %1").arg(code)).toInt(), 1);
    EXPECT_FALSE(set.queryValue(set.branch(database),
                                QStringLiteral("Select Comissao From Produtos Where Codigo = %1").arg(code)).isNull());
  }
  EXPECT_EQ(set.queryValue(set.support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 0);

  // Nothing is left to do.
  boxes.clear();
  dialog.reset();
  auto again = openFamily(set, kReference);
  again->btCriar->click();
  EXPECT_EQ(texts(boxes), QStringList{QString::fromUtf8("Não há promoção a ser cadastrada")});
}

// A branch out of reach while Criar looks for free codes: it is named, nothing is written
// anywhere, and the clerk is told what to do.
TEST_F(PromotionalCopiesScreen, CriarWithABranchOutOfReachNamesItAndWritesNothing) {
  TestDatabaseSet set;
  seedFamily(set);
  const QString funta = set.branch(BranchId::Funta);
  ASSERT_TRUE(QFile::rename(funta, funta + ".away"));
  record();
  auto dialog = openFamily(set, kReference);
  const QList<int> family = gridCodes(*dialog);
  dialog->btCriar->click();
  ASSERT_TRUE(QFile::rename(funta + ".away", funta));
  EXPECT_EQ(gridCodes(*dialog), family);
  ASSERT_EQ(boxes.size(), 1u) << texts(boxes).join('|').toStdString();
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_EQ(boxes[0].text.toStdString(),
            "Não foi possível procurar os códigos livres na loja FUNTÁ: o banco de dados dessa loja não foi encontrado "
            "no servidor.\nNada foi gravado. Peça ao suporte que confira o banco de dados dessa loja no servidor e "
            "tente de novo.");
  EXPECT_TRUE(boxes[0].details.contains(funta)) << boxes[0].details.toStdString();
  for (BranchId database : kCopyDatabases)
    EXPECT_EQ(set.queryValue(set.branch(database), "Select Count(*) From Produtos Where Codigo_Referencia = 3500000").toInt(),
              3)
        << branchOf(database).Name.toStdString();
  EXPECT_EQ(set.queryValue(set.support(), "select count(*) from pendencias_filiais where situacao = 'ABERTA'").toInt(), 0);
  EXPECT_EQ(dialog->IBDados.DatabaseName(), set.branch(BranchId::Dorval)) << "back on the screen's database";
}

TEST_F(PromotionalCopiesScreen, CriarOverTheServer) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet set({.server = true});
  seedFamily(set);
  record();
  auto dialog = openFamily(set, kReference);
  dialog->btCriar->click();
  // The same seed must give the same codes as on the local databases, the passed-over 6000000 to
  // 6000002 and 8000000 included.
  EXPECT_EQ(gridCodes(*dialog), (QList<int>{kReference, 5000100, 6000003, 7000100, 8000001}));
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Funta), "Select Cd From Produtos Where Codigo = 8000001").toString(),
            "FUNTA");
}

TEST_F(PromotionalCopiesScreen, VisualizarPromocoesOpensTheFamilyOfTheCurrentProduct) {
  TestDatabaseSet set;
  seedFamily(set);
  MainScreenSession session(set.branch(BranchId::Dorval), "SYSDBA");
  ASSERT_NE(session.screen, nullptr);
  ASSERT_TRUE(session.screen->Qry_Produtos.Locate("CODIGO", kReference));
  QString caption;
  QList<int> codes;
  // Queued before the click because the modal dialog holds up the click until it closes. The timer
  // fires inside the dialog's own event loop, reads what is needed and sends Esc so that the test
  // can go on.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFrmTabelas*>(QApplication::activeModalWidget());
    // Without the expected dialog the captured values stay empty and the comparisons after the
    // click fail.
    if (!dialog) return;
    caption = dialog->windowTitle();
    codes = gridCodes(*dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  session.screen->AdvGlowButton1->click();  // the face of "Exibir"
  EXPECT_EQ(caption, QString::fromUtf8("Tabelas Promocionais do Código 3500000"));
  // No Criar has run here, so just the reference and its two seeded copies are listed.
  EXPECT_EQ(codes, (QList<int>{kReference, 5000100, 7000100}));
}

}  // namespace
}  // namespace mercalis::test

// A clerk's round on the demo data, from the main screen: the copies of a product are created,
// one is filed into its fixed list, and that list is printed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "fixtures/PdfText.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/report/ReportPreview.h"
#include "screens/MainScreenSession.h"
#include "screens/OnModal.h"
#include "screens/promotions/TFrmImprimir.h"
#include "screens/promotions/TFrmPromocoes.h"
#include "screens/promotions/TFrmTabelas.h"

namespace mercalis::test {
namespace {

TEST(PromotionsWorkflow, CreateFileAndPrintFromTheMainScreen) {
  TestDatabaseSet set({.demo = true, .products = 300});
  const QString dorval = set.branch(BranchId::Dorval);
  // Picks a stocked motorcycle product that is its own reference and has no copy from 9000000 up,
  // so the copy found later must come from this run. The family matters too: the list is printed
  // for Moto at the end.
  const int reference =
      set.queryValue(dorval,
                     "select first 1 p.codigo from produtos p where p.codigo = p.codigo_referencia and p.codigo < "
                     "4999999 and p.filo = 'M' and p.estoque_atual > 0 and not exists (select 1 from produtos c where "
                     "c.codigo_referencia = p.codigo and c.codigo >= 9000000) order by p.codigo")
          .toInt();
  ASSERT_GT(reference, 0);
  MainScreenSession session(dorval, "SYSDBA");
  ASSERT_NE(session.screen, nullptr);
  // The copies dialog is given no product code below, so the main screen has to stand on the
  // chosen product before it opens.
  ASSERT_TRUE(session.screen->Qry_Produtos.Locate("CODIGO", reference));

  // Visualizar Promoções, Criar, Gravar.
  EXPECT_TRUE(onModal<TFrmTabelas>([&] { session.screen->abelasPromocionais1->trigger(); },
                                   [](TFrmTabelas& copies) {
                                     copies.btCriar->click();
                                     copies.btGravar->click();
                                   }));
  // The new code is read back by its reference, because the free-code search decides it and the
  // test can't know it beforehand.
  const int copy = set.queryValue(dorval, QStringLiteral("select codigo from produtos where codigo_referencia = %1 "
                                                         "and codigo >= 9000000").arg(reference)).toInt();
  ASSERT_GE(copy, 9000000);
  // The copy must exist under the same code in the branches as well, once in each of the two
  // checked.
  for (BranchId branch : {BranchId::Quiramca, BranchId::Funta})
    EXPECT_EQ(set.queryValue(set.branch(branch), QStringLiteral("select count(*) from produtos where codigo = %1").arg(copy)).toInt(), 1);

  // Tabelas: the copy is filed into "90000", which is then printed.
  QTemporaryDir folder;
  // Declared outside the nested dialogs so that the pages read in the innermost one are still
  // there once all have closed.
  QStringList pages;
  // Three dialogs open inside one another here. Each handler runs while its dialog is open and
  // ends by rejecting it, so control returns from the preview to the print dialog, then to the
  // lists, then to the test.
  EXPECT_TRUE(onModal<TFrmPromocoes>([&] { session.screen->btProm->click(); }, [&](TFrmPromocoes& lists) {
    lists.eInserir->setText(QString::number(reference));
    lists.eInserir->setFocus();
    // Return looks the product up and puts the code of its copy on the range box; the click that
    // follows files that copy.
    QTest::keyClick(lists.eInserir, Qt::Key_Return);
    EXPECT_EQ(lists.e90->text(), QString::number(copy));
    QTest::mouseClick(lists.e90, Qt::LeftButton);
    EXPECT_TRUE(onModal<TFrmImprimir>([&] { lists.AdvGlowButton1->click(); }, [&](TFrmImprimir& printing) {
      // findText gives -1 for an absent entry, which would leave nothing selected.
      printing.eTabelas->setCurrentIndex(printing.eTabelas->findText("90000"));
      // The second button of the group is Moto, which the expected heading names.
      printing.findChild<QRadioButton*>("eTipo1")->click();
      EXPECT_TRUE(onModal<report::ReportPreview>([&] { printing.AdvGlowButton1->click(); },
                                                 [&](report::ReportPreview& preview) {
                                                   preview.exportPdfTo(folder.filePath("90000.pdf"));
                                                   pages = pdfPages(folder.filePath("90000.pdf"));
                                                   preview.reject();
                                                 }));
      printing.reject();
    }));
    lists.reject();
  }));
  // Stops here when no preview was exported, since indexing an empty list below would crash.
  ASSERT_FALSE(pages.isEmpty());
  EXPECT_TRUE(pages[0].contains("Produtos Promocional - 90.000 - Moto"));
  EXPECT_TRUE(pages.join('\n').contains(QString::number(copy)));
  // Looks at the last box of the whole session, so it also shows that filing and printing put up
  // no further message through the session. The size test keeps back() off an empty list.
  EXPECT_EQ(session.boxes.size() >= 1 ? session.boxes.back().text : QString(), "Dados Gravado");
}

}  // namespace
}  // namespace mercalis::test

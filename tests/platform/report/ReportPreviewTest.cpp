// The preview dialog: navigation, zoom, find, outline, page setup, print to a PDF printer,
// export without a question over an existing file, save and load.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "fixtures/PdfText.h"
#include "fixtures/QtPrinters.h"
#include "platform/report/PageView.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportTestData.h"

namespace mercalis::test {
namespace {

using namespace report;

// Opens a preview over the same kind of report for each test: 200 rows in 4 groups. `preview` is
// declared after `data` and `layout`, so it is destroyed before them.
class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    fillPriceList(data, 200, 4);
    layout = priceListTemplate();
    preview = std::make_unique<ReportPreview>(layout, data);
    preview->show();
  }
  QString path(const QString& name) const { return folder.filePath(name); }
  // Gives the first page, counted from 0, with an element of exactly this text, or -1 when there
  // is none. It reads the report directly and so gives an answer independent of the dialog's own
  // search.
  int pageOf(const QString& text) const {
    for (int page = 0; page < preview->report().pageCount(); ++page)
      for (const PageElement& e : preview->report().page(page).elements)
        if (e.text == text) return page;
    return -1;
  }

  DataSet data;
  ReportTemplate layout;
  std::unique_ptr<ReportPreview> preview;
  QTemporaryDir folder;
};

TEST_F(Preview, NavigationZoomFindAndOutline) {
  const int pages = preview->report().pageCount();
  EXPECT_EQ(preview->currentPage(), 0);
  preview->actProxima->trigger();
  EXPECT_EQ(preview->currentPage(), 1);
  // The page box counts from 1 and currentPage() from 0, so typing 3 leads to page 2.
  EXPECT_EQ(preview->ePagina->value(), 2);
  preview->ePagina->setValue(3);
  EXPECT_EQ(preview->currentPage(), 2);
  preview->actUltima->trigger();
  EXPECT_EQ(preview->currentPage(), pages - 1);
  // On the last page the next action does nothing, and further down the previous action does
  // nothing on the first.
  preview->actProxima->trigger();
  EXPECT_EQ(preview->currentPage(), pages - 1);
  preview->actPrimeira->trigger();
  preview->actAnterior->trigger();
  EXPECT_EQ(preview->currentPage(), 0);

  auto* view = preview->findChild<PageView*>("PageView");
  const int width = view->width();
  preview->eZoom->setCurrentIndex(4);  // 200%
  // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
  // signal is sent by hand.
  emit preview->eZoom->activated(4);
  EXPECT_NEAR(view->width(), 2 * width, 30);

  // The lower-case text finds "PRODUTO 00150", so the search ignores case. It goes on from the
  // last hit and does not wrap round, which is why the same search fails the second time.
  EXPECT_TRUE(preview->find("produto 00150"));
  EXPECT_EQ(preview->currentPage(), pageOf("PRODUTO 00150"));
  EXPECT_GE(preview->foundElement(), 0);
  EXPECT_FALSE(preview->find("produto 00150")) << "found once only";
  // Going back to the first page lets the next search start from the top again.
  preview->showPage(0);
  EXPECT_TRUE(preview->find("CLASSE"));
  EXPECT_TRUE(preview->find("CLASSE"));  // the next one

  ASSERT_EQ(preview->outline->topLevelItemCount(), 4);
  QTreeWidgetItem* third = preview->outline->topLevelItem(2);
  EXPECT_EQ(third->text(0), "CLASSE 02");
  emit preview->outline->itemClicked(third, 0);
  EXPECT_EQ(preview->currentPage(), pageOf("CLASSE 02"));
}

TEST_F(Preview, PrintsToAPdfPrinterAndPageSetupLaysOutAgain) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path("impresso.pdf"));
  preview->printTo(printer);
  EXPECT_EQ(pdfPages(path("impresso.pdf")).size(), preview->report().pageCount());
  printer.setPrintRange(QPrinter::PageRange);
  // Printer pages count from 1 and both ends are included: 2 to 3 gives two pages, and the first
  // of them carries "Pág. 2".
  printer.setFromTo(2, 3);
  printer.setOutputFileName(path("parte.pdf"));
  preview->printTo(printer);
  const QStringList part = pdfPages(path("parte.pdf"));
  ASSERT_EQ(part.size(), 2);
  EXPECT_TRUE(part[0].contains(QString::fromUtf8("Pág. 2")));

  const int a4 = preview->report().pageCount();
  PageSetup a5 = layout.page;
  // A5 paper has half the area of A4, so the same rows need more pages.
  a5.paperMm = {148, 210};
  preview->applyPageSetup(a5);
  EXPECT_GT(preview->report().pageCount(), a4);
  EXPECT_EQ(preview->report().paperMm(), QSizeF(148, 210));
}

TEST_F(Preview, PdfExportReplacesAnExistingFileWithoutAsking) {
  QFile old(path("tabela.pdf"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older file");
  old.close();
  bool asked = false;
  // trigger() does not return while the file dialog is open, so the answer is queued beforehand
  // and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->selectFile(path("tabela.pdf"));
    // Anything modal after the file dialog would be a question.
    QTimer::singleShot(0, [&] {
      if (auto* box = QApplication::activeModalWidget(); box && box != preview.get()) {
        asked = true;
        box->close();
      }
    });
    // QFileDialog declares accept() as protected, so it is called by name through the meta-object.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  preview->actPdf->trigger();
  EXPECT_FALSE(asked);
  EXPECT_EQ(pdfPages(path("tabela.pdf")).size(), preview->report().pageCount());
}

TEST_F(Preview, SavedAndLoadedReportShowsTheSamePages) {
  preview->saveTo(path("lista.mrp"));
  const int pages = preview->report().pageCount();
  // Kept as a copy, because loadFrom replaces the report that the dialog shows.
  const PageContent first = preview->report().page(0);
  preview->loadFrom(path("lista.mrp"));
  EXPECT_EQ(preview->report().pageCount(), pages);
  EXPECT_TRUE(preview->report().page(0) == first);
  // A loaded report cannot be laid out again from the dialog, so page setup is off. The outline
  // and the HTML export still have to work from what was loaded.
  EXPECT_FALSE(preview->actConfigurar->isEnabled());
  EXPECT_EQ(preview->outline->topLevelItemCount(), 4);
  preview->exportHtmlTo(path("lista.html"));
  EXPECT_TRUE(QFile::exists(path("lista.html")));
}

}  // namespace
}  // namespace mercalis::test

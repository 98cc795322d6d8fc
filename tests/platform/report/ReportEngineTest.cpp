// The band report engine: page layout with groups and page bands, formats, PDF read back with
// pdftotext, the underline rule, HTML export, and save and load of a prepared report.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "fixtures/PdfText.h"
#include "fixtures/QtPrinters.h"
#include "platform/Error.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportTestData.h"

namespace mercalis::test {
namespace {

using namespace report;

// Gathers the page's text elements that begin with the prefix, in element order. The tests compare
// whole lists, so this order counts as well as the content.
QStringList textsOf(const PageContent& page, const QString& prefix) {
  QStringList texts;
  for (const PageElement& e : page.elements)
    if (e.kind == PageElement::Text && e.text.startsWith(prefix)) texts << e.text;
  return texts;
}

// Prepares a report of 200 rows in 4 groups afresh for each test. `report` reflects the layout as
// it was in SetUp: a test that changes `layout` must call prepare again to see the effect.
class ReportEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    fillPriceList(data, 200, 4);
    layout = priceListTemplate();
    report = PreparedReport::prepare(layout, data);
  }
  QString path(const QString& name) const { return folder.filePath(name); }

  DataSet data;
  ReportTemplate layout;
  std::unique_ptr<PreparedReport> report;
  QTemporaryDir folder;
};

TEST(ReportFormat, Numbers) {
  struct Case { double value; const char* format; const char* text; };
  // The dot groups thousands and the comma marks decimals. "%2.0n" drops the decimals, so 1234.4
  // becomes 1.234.
  for (const Case& c : {Case{1234.5, "%2.2n", "1.234,50"}, Case{1234.4, "%2.0n", "1.234"}, Case{0, "%2.2n", "0,00"},
                        Case{-9876543.21, "%2.2n", "-9.876.543,21"}, Case{12, "%2.0n", "12"}})
    EXPECT_EQ(formatNumber(c.value, c.format), c.text) << c.format << " " << c.value;
}

TEST_F(ReportEngine, PagesHoldEveryRowInOrderUnderItsGroupWithThePageBands) {
  ASSERT_GE(report->pageCount(), 4);
  QStringList names, groups;
  // The top edge of the page footer in millimetres: the paper height of 297, less 10 kept free at
  // the bottom, less the footer band. No row or heading may reach below it.
  const double footerTop = 297 - 10 - layout.pageFooter.heightMm;
  for (int page = 0; page < report->pageCount(); ++page) {
    const PageContent content = report->page(page);
    names << textsOf(content, "PRODUTO ");
    groups << textsOf(content, "CLASSE ");
    EXPECT_EQ(textsOf(content, "LISTA DE PRECOS").size(), 1) << page;
    EXPECT_EQ(textsOf(content, QString::fromUtf8("Pág. ")), QStringList{QString::fromUtf8("Pág. %1").arg(page + 1)});
    // -1 means not seen on this page. A page that only continues a group has lastHeading at -1 and
    // still passes, while a page whose last heading has no row after it fails.
    int lastHeading = -1, lastRow = -1;
    for (int i = 0; i < int(content.elements.size()); ++i) {
      const PageElement& e = content.elements[size_t(i)];
      if (e.text.startsWith("CLASSE ")) lastHeading = i;
      if (e.text.startsWith("PRODUTO ")) lastRow = i;
      if (e.text.startsWith("PRODUTO ") || e.text.startsWith("CLASSE ")) {
        // Positions are sums of floating-point millimetres, so a row that ends exactly at the
        // footer needs this small allowance.
        EXPECT_LE(e.rect.bottom(), footerTop + 1e-6);
      }
    }
    EXPECT_GT(lastRow, lastHeading) << "a group heading is never left alone at the foot of page " << page;
  }
  QStringList expected;
  // The number is padded to five digits, so row 7 reads "PRODUTO 00007". Comparing the complete
  // list catches a row that is lost, doubled or out of place at a page break.
  for (int i = 0; i < 200; ++i) expected << QStringLiteral("PRODUTO %1").arg(i, 5, 10, QLatin1Char('0'));
  EXPECT_EQ(names, expected);
  // Each heading appears once in the whole report, so a group that runs on to another page does
  // not repeat it there.
  EXPECT_EQ(groups, (QStringList{"CLASSE 00", "CLASSE 01", "CLASSE 02", "CLASSE 03"}));
  ASSERT_EQ(report->outline().size(), 4u);
  for (const OutlineEntry& entry : report->outline())
    EXPECT_TRUE(textsOf(report->page(entry.page), entry.text).size() == 1) << entry.text.toStdString();
}

// With no rows the report still has its page title and page number, but no product text and no
// outline entries.
TEST(ReportEngineEmpty, AnEmptySelectionPrintsOnePageWithoutRows) {
  DataSet empty;
  fillPriceList(empty, 0, 1);
  const ReportTemplate layout = priceListTemplate();
  const auto report = PreparedReport::prepare(layout, empty);
  ASSERT_EQ(report->pageCount(), 1);
  EXPECT_EQ(textsOf(report->page(0), "LISTA DE PRECOS").size(), 1);
  EXPECT_EQ(textsOf(report->page(0), QString::fromUtf8("Pág. 1")).size(), 1);
  EXPECT_TRUE(textsOf(report->page(0), "PRODUTO").isEmpty());
  EXPECT_TRUE(report->outline().empty());
}

TEST_F(ReportEngine, TheSummaryPrintsOnceUnderTheLastRowOrOnAPageOfItsOwn) {
  const double footerTop = 297 - 10 - layout.pageFooter.heightMm;
  // Two heights are tried: 8 mm, which fits below the last row without adding a page, and the full
  // body height, which cannot share a page with any row and so must add one.
  const double body = footerTop - 10 - layout.pageHeader.heightMm;  // the room of a page for bands
  const int pagesOfRows = report->pageCount();
  for (const double height : {8.0, body}) {
    layout.summary.heightMm = height;
    // The text is 5 mm high and starts at height - 5, so it ends at the band's lower edge: from 3
    // to 8 mm in the small band. Its bottom therefore shows whether the whole band stays above the
    // footer.
    layout.summary.texts = {textItem("Resumo", {0, height - 5, 190, 5}, "TOTAL GERAL", layout.text("Pagina").font)};
    const auto summed = PreparedReport::prepare(layout, data);
    // The exact comparison holds because `height` is a copy of `body`, not a value computed again.
    const bool ownPage = height == body;
    ASSERT_EQ(summed->pageCount(), pagesOfRows + (ownPage ? 1 : 0)) << height;
    for (int page = 0; page + 1 < summed->pageCount(); ++page)
      EXPECT_TRUE(textsOf(summed->page(page), "TOTAL GERAL").isEmpty()) << page;
    const PageContent last = summed->page(summed->pageCount() - 1);
    // On a page of its own the summary has no rows above it, and lastRowBottom stays 0.
    double lastRowBottom = 0, summaryBottom = 0;
    for (const PageElement& e : last.elements) {
      if (e.text.startsWith("PRODUTO ")) lastRowBottom = std::max(lastRowBottom, e.rect.bottom());
      if (e.text == "TOTAL GERAL") summaryBottom = e.rect.bottom();
    }
    EXPECT_EQ(textsOf(last, "TOTAL GERAL").size(), 1) << height;
    EXPECT_EQ(textsOf(last, "PRODUTO 00199").size(), ownPage ? 0 : 1) << height;
    EXPECT_GT(summaryBottom, lastRowBottom) << height;
    EXPECT_LE(summaryBottom, footerTop + 1e-6) << height;
    EXPECT_EQ(textsOf(last, QString::fromUtf8("Pág. ")).size(), 1) << "the page foot stays";
  }
}

TEST_F(ReportEngine, PdfReadsBackWithTitlesGroupsRowsAndPageNumbers) {
  exportPdf(*report, path("lista.pdf"));
  QString error;
  const QStringList pages = pdfPages(path("lista.pdf"), &error);
  ASSERT_EQ(pages.size(), report->pageCount()) << error.toStdString();
  EXPECT_TRUE(pages[0].contains("LISTA DE PRECOS"));
  EXPECT_TRUE(pages[0].contains(QRegularExpression("Codigo\\s+Produto\\s+Valor")));
  // The gaps are matched with \s+ because the text read back from a PDF has no fixed number of
  // spaces between columns.
  EXPECT_TRUE(pages[0].contains(QRegularExpression("1000\\s+PRODUTO 00000\\s+0\\s+1.234,50")));
  EXPECT_TRUE(pages[0].contains(QRegularExpression("1001\\s+PRODUTO 00001\\s+1.000\\s+1.235,50")));
  EXPECT_TRUE(pages[0].contains("CLASSE 00"));
  for (int page = 0; page < pages.size(); ++page)
    EXPECT_TRUE(pages[page].contains(QString::fromUtf8("Pág. %1").arg(page + 1))) << page;
  // Every row once, in order, over the pages.
  const QString all = pages.join('\n');
  int at = 0;
  for (int i = 0; i < 200; ++i) {
    // Each search starts where the previous name was found, so a name that stands before its
    // predecessor is not found and gives -1. The assertion then stops the loop before -1 could
    // serve as a start position.
    at = all.indexOf(QStringLiteral("PRODUTO %1").arg(i, 5, 10, QLatin1Char('0')), at);
    ASSERT_GE(at, 0) << i;
  }
  // Written again over the same name, without a question.
  exportPdf(*report, path("lista.pdf"));
  EXPECT_EQ(pdfPages(path("lista.pdf")).size(), report->pageCount());
}

TEST_F(ReportEngine, TheUnderlineRuleMarksItsRowsOnly) {
  const PageContent page = report->page(0);
  // An element stores only an index into the report's font list, so the font has to be looked up
  // there.
  const auto fontOf = [&](const QString& text) {
    for (const PageElement& e : page.elements)
      if (e.text == text) return report->fonts()[size_t(e.font)];
    return QFont();
  };
  EXPECT_TRUE(fontOf("PRODUTO 00000").underline());   // NOVIDADES 100
  EXPECT_FALSE(fontOf("PRODUTO 00001").underline());  // 99
  EXPECT_TRUE(fontOf("PRODUTO 00010").underline());

  // A second rendering without the rule differs only on the marked rows.
  const auto render = [](const PreparedReport& r) {
    // Four pixels per millimetre make the image 840 by 1188. paintPage gets the same scale, and
    // the rectangles below are multiplied by it.
    QImage image(int(210 * 4), int(297 * 4), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, r, r.page(0), 4);
    return image;
  };
  const QImage marked = render(*report);
  ReportTemplate plain = priceListTemplate();
  // Clearing the rule on a fresh template leaves the fixture's layout as it was, and the data is
  // the same, so the rule is the only difference between the two images.
  for (TextItem& item : plain.masterData.texts) item.underlineWhen = nullptr;
  const QImage unmarked = render(*PreparedReport::prepare(plain, data));
  std::vector<QRectF> markedRows;
  for (const PageElement& e : page.elements)
    if (report->fonts()[size_t(e.font)].underline()) markedRows.push_back(e.rect);
  // Without a marked row the comparison below would have no rectangle to test against.
  ASSERT_FALSE(markedRows.empty());
  int differing = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x) {
      if (marked.pixel(x, y) == unmarked.pixel(x, y)) continue;
      ++differing;
      bool inside = false;
      // Element rectangles are in millimetres, so they are scaled to pixels before the differing
      // point is looked up in them.
      for (const QRectF& r : markedRows) inside = inside || QRectF(r.x() * 4, r.y() * 4, r.width() * 4, r.height() * 4).contains(x, y);
      ASSERT_TRUE(inside) << x << "," << y;
    }
  // Identical images would pass the loop without a single check, so at least one pixel must
  // differ.
  EXPECT_GT(differing, 0);
}

TEST_F(ReportEngine, HtmlExportParsesAndHoldsEveryRow) {
  // An empty text and one with an empty line keep their places.
  layout.pageHeader.texts.push_back(textItem("Vazio", {0, 7, 20, 2}, {}, reportFont("DejaVu Sans", 6)));
  layout.pageHeader.texts.push_back(textItem("Linhas", {120, 0, 40, 7}, "LINHA 1\n\nLINHA 3", reportFont("DejaVu Sans", 6)));
  report = PreparedReport::prepare(layout, data);
  exportHtml(*report, path("lista.html"));
  QFile file(path("lista.html"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray html = file.readAll();
  // Reading the HTML with an XML parser demands well-formed output: an unclosed tag or a bare "&"
  // ends up in hasError().
  QXmlStreamReader xml(html);
  int pages = 0, rows = 0, empty = 0, lines = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.attributes().value("class") == QLatin1String("page")) ++pages;
    if (xml.attributes().value("class") == QLatin1String("t")) {
      // readElementText reports an error on a child element, so line breaks must be written as
      // plain newlines, not as tags. The white-space:pre checked below is what makes a browser
      // show them.
      const QString text = xml.readElementText();
      rows += text.startsWith("PRODUTO ");
      empty += text.isEmpty();
      lines += text == "LINHA 1\n\nLINHA 3";
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(pages, report->pageCount());
  EXPECT_EQ(rows, 200);
  EXPECT_EQ(empty, report->pageCount());
  EXPECT_EQ(lines, report->pageCount());
  EXPECT_FALSE(html.contains("background"));
  EXPECT_FALSE(html.contains("auto"));  // pages are not centred
  EXPECT_TRUE(html.contains("width:210.00mm"));
  EXPECT_TRUE(html.contains("white-space:pre"));
}

TEST_F(ReportEngine, ASavedReportLoadsWithTheSamePages) {
  report->save(path("lista.mrp"));
  const std::unique_ptr<PreparedReport> loaded = PreparedReport::load(path("lista.mrp"));
  ASSERT_EQ(loaded->pageCount(), report->pageCount());
  EXPECT_EQ(loaded->paperMm(), report->paperMm());
  EXPECT_EQ(loaded->fonts(), report->fonts());
  EXPECT_EQ(loaded->outline(), report->outline());
  // Pages are read from last to first, so the loaded report must deliver any page without the
  // earlier ones having been asked for.
  for (int page = report->pageCount() - 1; page >= 0; --page) EXPECT_TRUE(loaded->page(page) == report->page(page)) << page;

  QFile junk(path("junk.mrp"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a report at all");
  // Closing writes the buffered bytes to disk, so that load sees the text and not an empty file.
  junk.close();
  try {
    PreparedReport::load(path("junk.mrp"));
    FAIL() << "a file that is no report loaded";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QString::fromUtf8("não é um relatório preparado"))) << e.message().toStdString();
  }
}

}  // namespace
}  // namespace mercalis::test

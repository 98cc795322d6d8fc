/*
 * Lays out the exit list as a landscape template: headings, one line per entry, a summary and a
 * page footer. One column table places both headings and entry fields, which keeps them aligned.
 * Entry lines name dataset fields, while the summary is fixed text made from the totals passed in.
 */
#include "screens/exits/ExitListReport.h"

namespace mercalis {

using namespace report;

namespace {

const QString kNarrow = QStringLiteral("Liberation Sans Narrow");
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Landscape, so that the longest product name (98 characters) keeps clear of the figures.
constexpr double kWidth = 277;
// The five figure columns share what is left of the product name: (277 - 175) / 5 = 20.4 mm each,
// ending at the right edge.
constexpr double kFiguresFrom = 175, kFigureWidth = (kWidth - kFiguresFrom) / 5;
constexpr double kLine = 4;

QFont rowFont() { return reportFont(kNarrow, 8); }
QFont boldFont() { return reportFont(kNarrow, 8, true); }

// Positions are millimetres across the page. Headings are decoded as UTF-8 because of their
// accents, field names and formats as Latin-1.
struct Column {
  const char* heading;
  const char* field;
  double from, width;
  Qt::Alignment alignment;
  const char* format;
};

// "Quant." ends at 28 and the names start at 31: right-aligned numbers would otherwise touch the
// left-aligned names. The last five columns must keep the order of the figures in totalsRowTexts
// and sharesRowTexts, which the summary prints beneath them by position.
const Column kColumns[] = {
    {"Código", "Codigo", 0, 14, kRight, ""},
    {"Quant.", "Quantidade", 14, 14, kRight, ""},
    {"Produtos", "Nome", 31, kFiguresFrom - 31, kLeft, ""},
    {"Ped.", "Pedido", kFiguresFrom, kFigureWidth, kRight, "%2.2n"},
    {"Vlr IPI", "Vlr_IPI", kFiguresFrom + kFigureWidth, kFigureWidth, kRight, "%2.4n"},
    {"Vlr Fin", "Vlr_Fin", kFiguresFrom + 2 * kFigureWidth, kFigureWidth, kRight, "%2.4n"},
    {"Vlr Frete", "Vlr_Frete", kFiguresFrom + 3 * kFigureWidth, kFigureWidth, kRight, "%2.4n"},
    {"Vlr ICME", "Vlr_ICME", kFiguresFrom + 4 * kFigureWidth, kFigureWidth, kRight, "%2.4n"},
};

// A row of the summary: the line at the left, the row's title, its five figures.
void addTotalsRow(Band& band, double top, const QString& line, const QString& title, const QStringList& figures) {
  // The top is part of the item's name, so the two rows get different names, "Linha2" and
  // "Linha6".
  band.texts.push_back(textItem(QStringLiteral("Linha%1").arg(top), {0, top, 100, kLine}, line, rowFont()));
  band.texts.push_back(textItem(title, {kFiguresFrom - 30, top, 30, kLine}, title, boldFont(), kRight));
  // Figure i stands under the matching column of kColumns: i = 2 starts at 175 + 2 * 20.4 = 215.8
  // mm, where "Vlr Fin" does.
  for (int i = 0; i < figures.size(); ++i)
    band.texts.push_back(textItem(title + QString::number(i), {kFiguresFrom + i * kFigureWidth, top, kFigureWidth, kLine},
                                  figures[i], boldFont(), kRight));
}

}  // namespace

// The totals are not summed from the printed lines, so the caller must pass those of the same
// entry list.
ReportTemplate exitListLayout(const ExitTotals& totals, const QString& lancado, const QString& data) {
  ReportTemplate t;
  t.title = QStringLiteral("Montagem");
  t.page.paperMm = {297, 210};
  const QFont font = rowFont(), bold = boldFont();

  t.pageHeader.heightMm = 16;
  t.pageHeader.texts.push_back(
      textItem(QStringLiteral("Titulo"), {0, 0, kWidth, 7}, QStringLiteral("Montagem"), reportFont(kNarrow, 14, true), Qt::AlignCenter));
  t.pageHeader.lines.push_back({{0, 15.5}, {kWidth, 15.5}, 0.3});
  t.masterData.heightMm = kLine;
  for (const Column& c : kColumns) {
    const QRectF place(c.from, 0, c.width, kLine);
    // Same rectangle as the field below, moved down 10.5 mm: the heading ends at 14.5, above the
    // rule at 15.5.
    t.pageHeader.texts.push_back(textItem("h" + QLatin1String(c.field), place.translated(0, 10.5),
                                          QString::fromUtf8(c.heading), bold, c.alignment));
    t.masterData.texts.push_back(fieldItem(place, QLatin1String(c.field), font, c.alignment, QLatin1String(c.format)));
  }

  t.summary.heightMm = 16;
  t.summary.lines.push_back({{0, 1}, {kWidth, 1}, 0.3});
  // Rows at 2 and 6 mm and the item count at 11 mm end at 15, within the band's 16. A further row
  // needs a taller band.
  addTotalsRow(t.summary, 2, lancado, QStringLiteral("Total:"), totalsRowTexts(totals));
  addTotalsRow(t.summary, 2 + kLine, data, QStringLiteral("P. Pedido:"), sharesRowTexts(totals));
  t.summary.texts.push_back(textItem(QStringLiteral("QtdItens"), {0, 3 + 2 * kLine, 100, kLine},
                                     itemCountText(totals.items), bold));

  t.pageFooter.heightMm = 6;
  t.pageFooter.lines.push_back({{0, 1}, {kWidth, 1}, 0.2});
  TextItem number = textItem(QStringLiteral("Pagina"), {kWidth - 40, 1.5, 40, 4}, QString::fromUtf8("Pág. "), font, kRight);
  // Set before the push, which stores a copy.
  number.source = TextSource::PageNumber;
  t.pageFooter.texts.push_back(number);
  return t;
}

}  // namespace mercalis

/*
 * Builds the report templates for the price tables and the stock list from bands of positioned
 * text items. The page size is set first, since widths and right-aligned places are computed from
 * the printable area. normalLayout leaves its value columns and note blank, and
 * applyPriceTableSetup fills them for one entry, finding the items by name. The other two layouts
 * come with their columns complete and share the same page foot.
 */
#include "screens/promotions/PriceTableReports.h"

#include "platform/dataset/DataSet.h"
#include "screens/promotions/StockList.h"

namespace mercalis {

using namespace report;

namespace {

const QString kNarrow = QStringLiteral("Liberation Sans Narrow");  // Arial Narrow's metrics
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

// A column of a layout: its heading and the field under it, with the same place and alignment.
struct LayoutColumn {
  const char* heading;
  const char* field;
  double from, to;
  Qt::Alignment alignment;
};

QFont rowFont() { return reportFont(kNarrow, 8); }
QFont headingFont() { return reportFont(kNarrow, 8, true); }

// The title, centred and bold across the page.
TextItem titleItem(double width, const QString& text) {
  return textItem(QStringLiteral("Titulo"), {0, 0, width, 7}, text, reportFont(kNarrow, 14, true), kCentre);
}

// Every page foot: a rule across the page, the date and time of printing at the left and the
// page number at the right after `prefix`.
void addPageFoot(ReportTemplate& t, const QString& prefix) {
  // The width comes from the template's page, so paperMm must be set before this is called.
  const double width = t.page.printableMm().width();
  const QFont font = rowFont();
  t.pageFooter.heightMm = 6;
  t.pageFooter.lines.push_back({{0, 1}, {width, 1}, 0.2});
  TextItem printed = textItem(QStringLiteral("Impresso"), {0, 1.5, 60, 4}, {}, font);
  printed.source = TextSource::PrintDateTime;
  t.pageFooter.texts.push_back(printed);
  // The box starts 40 mm before the right edge and is 40 mm wide: on a printable width of 200 it
  // runs from 160 to 200.
  TextItem number = textItem(QStringLiteral("Pagina"), {width - 40, 1.5, 40, 4}, prefix, font, kRight);
  number.source = TextSource::PageNumber;
  t.pageFooter.texts.push_back(number);
}

// These suffixes give the value items their names, "hA" to "hE" for headings and "vA" to "vE" for
// values. normalLayout and applyPriceTableSetup both rely on them, in the order of
// PriceTableSetup::columns.
const QString kValueNames[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                               QStringLiteral("E")};

}  // namespace

ReportTemplate normalLayout() {
  ReportTemplate t;
  t.title = QStringLiteral("TABELAS");
  t.page.paperMm = {220, 290};
  const double width = t.page.printableMm().width();  // 200
  const QFont font = rowFont(), bold = headingFont();

  t.pageHeader.heightMm = 17;
  t.pageHeader.texts.push_back(titleItem(width, QStringLiteral("TABELAS")));
  TextItem note = textItem(QStringLiteral("Nota"), {width - 100, 8, 100, 4}, {}, font, kRight);
  note.underline = true;
  t.pageHeader.texts.push_back(note);
  // Left and right edges are in millimetres. The fixed columns end at 148, where the first value
  // column begins, so widening one means moving its neighbours.
  const LayoutColumn columns[] = {{"Código", "Codigo", 1, 11, kCentre},     {"Produto", "Nome", 11, 66, kLeft},
                            {"Un.", "Unidade", 66, 73, kLeft},        {"Fabricante", "Fabricante", 73, 102, kLeft},
                            {"Tipo", "Tipo", 102, 132, kLeft},        {"Cor", "Cor", 132, 140, kLeft},
                            {"Emb.", "Emb", 140, 148, kRight}};
  t.masterData.heightMm = 4;
  for (const LayoutColumn& c : columns) {
    t.pageHeader.texts.push_back(
        textItem("h" + QLatin1String(c.field), {c.from, 12.5, c.to - c.from, 4}, QString::fromUtf8(c.heading), bold, c.alignment));
    t.masterData.texts.push_back(fieldItem({c.from, 0, c.to - c.from, 4}, QLatin1String(c.field), font, c.alignment));
  }
  // Index 1 is Nome because the loop adds items in table order; reordering the table would
  // underline another column. The reference is used before the next loop adds items, which could
  // invalidate it.
  TextItem& nome = t.masterData.texts[1];
  nome.underlineWhen = [](const DataSet& data, int row) {
    // A dataset without the Novidades field gives a null pointer here, and the name is then
    // printed without underline.
    const Field* novidades = data.FindField(QStringLiteral("Novidades"));
    return novidades && novidades->integerAt(row) >= 100;
  };
  // The second, third and fourth columns stop 1 mm short of the next, as 160 to 169 before 170, so
  // right-aligned figures do not touch the following column.
  const double valueFrom[] = {148, 160, 170, 180, 190}, valueTo[] = {160, 169, 179, 189, 200};
  for (int i = 0; i < 5; ++i) {
    const QRectF heading(valueFrom[i], 12.5, valueTo[i] - valueFrom[i], 4);
    t.pageHeader.texts.push_back(textItem("h" + kValueNames[i], heading, {}, bold, kRight));
    TextItem value = fieldItem({valueFrom[i], 0, valueTo[i] - valueFrom[i], 4}, {}, font, kRight);
    // The item has no field yet, so it gets its name here for applyPriceTableSetup to look up.
    value.name = "v" + kValueNames[i];
    t.masterData.texts.push_back(value);
  }
  // A new group starts when Classe changes, so the rows must arrive sorted by it; salesTableSql
  // orders by Classe first for this.
  t.groupField = QStringLiteral("Classe");
  t.groupHeader.heightMm = 5.5;
  t.groupHeader.texts.push_back(fieldItem({0, 1, width, 4.5}, QStringLiteral("Classe"), bold));
  addPageFoot(t, QString::fromUtf8("Pág. "));
  return t;
}

// Expects a template with the item names normalLayout gives. It sets the note and all five columns
// on each call, so nothing from an earlier entry remains except the title, which stays when the
// setup has none.
void applyPriceTableSetup(ReportTemplate& t, const PriceTableSetup& setup) {
  if (setup.title) t.text(QStringLiteral("Titulo")).text = t.title = *setup.title;
  TextItem& note = t.text(QStringLiteral("Nota"));
  const double width = t.page.printableMm().width();
  note.text = setup.note;
  // A centred note spans the whole page width, while the usual one keeps to the right-hand 100 mm.
  // Rectangle and alignment have to change together.
  note.rect = setup.noteCentred ? QRectF(0, 8, width, 4) : QRectF(width - 100, 8, 100, 4);
  note.alignment = setup.noteCentred ? kCentre : kRight;
  for (int i = 0; i < 5; ++i) {
    const ValueColumn& column = setup.columns[size_t(i)];
    t.text("h" + kValueNames[i]).text = column.heading;
    TextItem& value = t.text("v" + kValueNames[i]);
    value.field = column.field;
    value.format = column.format;
    // The heading alone decides whether a column prints: an empty one hides the value as well.
    value.visible = !column.heading.isEmpty();
  }
}

ReportTemplate fairLayout() {
  ReportTemplate t;
  t.title = QStringLiteral("TABELAS");  // the printing gives it the table's own
  t.page.paperMm = {215.9, 279.4};
  const double width = t.page.printableMm().width();
  const QFont font = rowFont(), bold = headingFont();
  // An empty field name marks the column to be filled in by hand, and that last column takes what
  // remains of the page width.
  const LayoutColumn columns[] = {{"Código", "Codigo", 0, 14, kCentre},        {"Nome", "Nome", 14, 71, kLeft},
                            {"Un.", "Unidade", 71, 79, kCentre},         {"Fabricante", "Fabricante", 79, 112, kLeft},
                            {"Tipo", "Tipo", 112, 157, kLeft},           {"Cor", "Cor", 157, 167, kCentre},
                            {"Preço", "Dorval2", 167, 180, kRight},      {"Quant.", "", 180, width, kCentre}};
  t.pageHeader.heightMm = 6;
  t.masterData.heightMm = 6;
  for (const LayoutColumn& c : columns) {
    // The name comes from the left edge, as in "h14" for the column at 14 mm, which is unique
    // because no two columns start at the same place.
    TextItem heading = textItem(QStringLiteral("h%1").arg(c.from), {c.from, 0, c.to - c.from, 6},
                                QString::fromUtf8(c.heading), bold, c.alignment);
    heading.frame = Frame::all();
    t.pageHeader.texts.push_back(heading);
    // The test looks at the first character of the field name. An empty name gives a blank text
    // item, which still receives its frame below; only Dorval2 gets a number format.
    TextItem value = *c.field ? fieldItem({c.from, 0, c.to - c.from, 6}, QLatin1String(c.field), font, c.alignment,
                                          QLatin1String(c.field) == QLatin1String("Dorval2") ? QStringLiteral("%2.2n")
                                                                                              : QString())
                              : textItem(QStringLiteral("Quant"), {c.from, 0, c.to - c.from, 6}, {}, font, c.alignment);
    value.frame = Frame::all();
    t.masterData.texts.push_back(value);
  }
  addPageFoot(t, QString::fromUtf8("Pág. "));
  return t;
}

// Lays out code and description in the first 104 mm and divides the rest evenly among the
// branches. The title serves both as the template's title and as the printed heading.
ReportTemplate stockLayout(const QString& title) {
  ReportTemplate t;
  t.title = title;
  t.page.paperMm = {210, 297};
  const double width = t.page.printableMm().width();  // 190
  const QFont font = rowFont(), bold = headingFont();
  t.pageHeader.heightMm = 18;
  t.pageHeader.texts.push_back(titleItem(width, title));
  t.pageHeader.texts.push_back(textItem(QStringLiteral("hCodigo"), {0, 9, 14, 8}, QString::fromUtf8("Código"), bold, Qt::AlignLeft | Qt::AlignBottom));
  t.pageHeader.texts.push_back(
      textItem(QStringLiteral("hDescricao"), {14, 9, 90, 8}, QString::fromUtf8("Descrição"), bold, Qt::AlignLeft | Qt::AlignBottom));
  t.pageHeader.lines.push_back({{0, 17.5}, {width, 17.5}, 0.3});
  t.masterData.heightMm = 4;
  t.masterData.texts.push_back(fieldItem({0, 0, 14, 4}, QStringLiteral("Codigo"), font));
  t.masterData.texts.push_back(fieldItem({14, 0, 90, 4}, QStringLiteral("Descricao"), font));
  // On a printable width of 190 the branches share 86 mm. Column b starts at 104 + b *
  // columnWidth, so the last one ends at the right edge whatever the number of branches.
  const double columnWidth = (width - 104) / kStockBranches;
  for (int b = 0; b < kStockBranches; ++b) {
    const double from = 104 + b * columnWidth;
    // Heading, field name and position share the index b, so the names and headings lists must
    // both cover kStockBranches entries in the same order.
    t.pageHeader.texts.push_back(textItem("h" + stockColumnNames()[size_t(b)], {from, 9, columnWidth, 8},
                                          stockColumnHeadings()[size_t(b)], bold, Qt::AlignRight | Qt::AlignBottom));
    t.masterData.texts.push_back(fieldItem({from, 0, columnWidth, 4}, stockColumnNames()[size_t(b)], font, kRight));
  }
  addPageFoot(t, {});
  return t;
}

}  // namespace mercalis

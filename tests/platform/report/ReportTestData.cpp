/*
 * Builds the data and the layout that the report engine's tests run on. One function fills the
 * columns by position, row after row, and the other lays out bands that refer to the same columns
 * by name, so a renamed field has to change in both. Rows are produced in CLASSE order, and the
 * template groups on that field.
 */
#include "platform/report/ReportTestData.h"

namespace mercalis::test {

using namespace report;

void fillPriceList(DataSet& data, int rows, int classes) {
  data.addField("CODIGO", FieldType::Integer);
  data.addField("NOME", FieldType::String, 40);
  data.addField("CLASSE", FieldType::String, 40);
  data.addField("PRECO", FieldType::Float);
  data.addField("ESTOQUE", FieldType::Integer);
  data.addField("NOVIDADES", FieldType::Integer);
  data.beginLoad();
  // Rounds up so that i / perClass stays below `classes`: 10 rows in 3 classes give (10 + 2) / 3 =
  // 4 per class, and the last row falls in class 9 / 4 = 2. `classes` must not be zero.
  const int perClass = (rows + classes - 1) / classes;
  for (int i = 0; i < rows; ++i) {
    data.fieldAt(0).appendInteger(1000 + i);
    // The zero padding keeps text order the same as row order up to five digits: 00009 sorts
    // before 00010.
    data.fieldAt(1).appendText(QStringLiteral("PRODUTO %1").arg(i, 5, 10, QLatin1Char('0')));
    data.fieldAt(2).appendText(QStringLiteral("CLASSE %1").arg(i / perClass, 2, 10, QLatin1Char('0')));
    data.fieldAt(3).appendFloat(1234.5 + i);
    data.fieldAt(4).appendInteger(1000 * i);
    // Rows 0, 10, 20 and so on reach the threshold of 100 in the template's underline condition;
    // 99 sits just below it.
    data.fieldAt(5).appendInteger(i % 10 == 0 ? 100 : 99);
  }
  data.endLoad();
}

ReportTemplate priceListTemplate() {
  ReportTemplate t;
  t.page.paperMm = {210, 297};
  const QFont font = reportFont("DejaVu Sans Condensed", 8);
  const QFont bold = reportFont("DejaVu Sans Condensed", 8, true);
  t.pageHeader.heightMm = 14;
  // Items end at 190 mm across, which is the 210 mm page less its two margins.
  t.pageHeader.texts.push_back(textItem("Titulo", {0, 0, 190, 7}, "LISTA DE PRECOS", reportFont("DejaVu Sans", 14, true),
                                        Qt::AlignCenter));
  t.pageHeader.texts.push_back(textItem("hCodigo", {0, 9, 15, 5}, "Codigo", bold));
  t.pageHeader.texts.push_back(textItem("hNome", {16, 9, 80, 5}, "Produto", bold));
  t.pageHeader.texts.push_back(textItem("hPreco", {150, 9, 40, 5}, "Valor", bold, Qt::AlignRight | Qt::AlignVCenter));
  t.pageHeader.lines.push_back({{0, 14}, {190, 14}, 0.2});
  t.groupField = "CLASSE";
  t.groupHeader.heightMm = 6;
  t.groupHeader.texts.push_back(fieldItem({0, 1, 190, 5}, "CLASSE", bold));
  t.masterData.heightMm = 4.5;
  t.masterData.texts.push_back(fieldItem({0, 0, 15, 4.5}, "CODIGO", font, Qt::AlignCenter));
  TextItem nome = fieldItem({16, 0, 80, 4.5}, "NOME", font);
  // Captures nothing and takes the data set and row as arguments, so the condition stays valid
  // after this function returns.
  nome.underlineWhen = [](const DataSet& d, int row) { return d.FieldByName("NOVIDADES").integerAt(row) >= 100; };
  t.masterData.texts.push_back(nome);
  t.masterData.texts.push_back(fieldItem({100, 0, 30, 4.5}, "ESTOQUE", font, Qt::AlignRight | Qt::AlignVCenter, "%2.0n"));
  t.masterData.texts.push_back(fieldItem({150, 0, 40, 4.5}, "PRECO", font, Qt::AlignRight | Qt::AlignVCenter, "%2.2n"));
  t.pageFooter.heightMm = 6;
  t.pageFooter.lines.push_back({{0, 0.5}, {190, 0.5}, 0.2});
  TextItem when = textItem("Impresso", {0, 1, 60, 5}, {}, font);
  when.source = TextSource::PrintDateTime;
  t.pageFooter.texts.push_back(when);
  TextItem number = textItem("Pagina", {150, 1, 40, 5}, QString::fromUtf8("Pág. "), font, Qt::AlignRight | Qt::AlignVCenter);
  number.source = TextSource::PageNumber;
  t.pageFooter.texts.push_back(number);
  return t;
}

}  // namespace mercalis::test

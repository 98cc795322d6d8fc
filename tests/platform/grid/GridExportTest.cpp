// Export of a grid as the user sees it: visible columns in their order and titles, rows in the
// current (sorted, filtered) order; CSV read back with a parser, the spreadsheet with xlsx2csv.
#include <QHeaderView>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "fixtures/ProcessLocale.h"
#include "fixtures/SheetValues.h"
#include "fixtures/QtPrinters.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"

using namespace mercalis;

namespace {

using Table = std::vector<QStringList>;

// RFC 4180 with ';': quoted values may hold separators, doubled quotes and line breaks.
Table parseCsv(QString text) {
  // Starts with one open row. A value is stored when the ';' or the CR LF after it arrives, so the
  // text has to end with CR LF.
  Table rows(1);
  QString value;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, and the extra step skips its partner; a
      // single quote ends the quoted part. "12"" ARO" therefore reads as 12" ARO.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') value += c, ++i;
      else if (c == u'"') quoted = false;
      else value += c;
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u';') {
      rows.back() << value, value.clear();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      // Only CR LF outside quotes ends a row. A CR or LF on its own is kept as part of the value.
      rows.back() << value, value.clear(), rows.emplace_back(), ++i;
    } else {
      value += c;
    }
  }
  // The last CR LF has opened a row that nothing follows; it is dropped so that row counts match
  // the file.
  if (rows.back().isEmpty() && value.isEmpty()) rows.pop_back();
  return rows;
}

// The cells of an .xlsx as xlsx2csv reads them, dates as dd/mm/yyyy; the control characters
// that the file writes as _xHHHH_ (a carriage return is _x000D_) read as themselves, as a
// spreadsheet reads them.
Table readSpreadsheet(const QString& path) {
  // The tool must be installed and on the PATH. It is told to separate with ';', so that parseCsv
  // can read its output.
  QProcess reader;
  reader.start(QStringLiteral("xlsx2csv"), {QStringLiteral("-d"), QStringLiteral(";"), QStringLiteral("-f"),
                                            QStringLiteral("%d/%m/%Y"), path});
  EXPECT_TRUE(reader.waitForFinished(30000));
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  // Line ends are first all reduced to LF and then turned into CR LF, the only row end parseCsv
  // knows. Replacing LF directly would double the CR where the output already had one.
  QString text = QString::fromUtf8(reader.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Table table = parseCsv(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  // The search starts again after each replacement until no escape is left. The four hex digits
  // become the character with that code, so 000D gives 13.
  static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  for (QStringList& row : table)
    for (QString& cell : row)
      for (auto match = escaped.match(cell); match.hasMatch(); match = escaped.match(cell))
        cell.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toUShort(nullptr, 16)));
  return table;
}

Table readCsv(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The file must open with the three bytes of the UTF-8 mark. They are cut off before parsing, or
  // they would stick to the first title.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  return parseCsv(QString::fromUtf8(bytes.mid(3)));
}

class GridExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This label becomes the title of a grid column declared without one, so the exports must say
    // "Código" and not CODIGO.
    ds.addField(QStringLiteral("CODIGO"), FieldType::Integer).setDisplayLabel(QStringLiteral("Código"));
    ds.addField(QStringLiteral("NOME"), FieldType::String, 40);
    ds.addField(QStringLiteral("PRECO"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00"));
    ds.addField(QStringLiteral("CHEGADA"), FieldType::Date);
    ds.addField(QStringLiteral("COR"), FieldType::String, 3);
    ds.beginLoad();
    const struct { int code; const char* name; double price; QDate arrival; } rows[] = {
        {10, "PNEU 60/100-17; DIANT.", 120.5, QDate(2026, 3, 30)},
        {20, "AMORTECEDOR \"PRO\"", 1999.9, QDate()},
        {30, "CORRENTE", 45, QDate(2025, 12, 1)},
        {40, "ARRUELA", 0.5, QDate(2026, 1, 2)},
    };
    // Each field gets exactly one entry per row, a null where there is no date. Leaving it out
    // would put the later dates on the wrong rows.
    for (const auto& r : rows) {
      ds.fieldAt(0).appendInteger(r.code);
      ds.fieldAt(1).appendText(QString::fromUtf8(r.name));
      ds.fieldAt(2).appendFloat(r.price);
      if (r.arrival.isValid()) ds.fieldAt(3).appendDate(r.arrival.toJulianDay());
      else ds.fieldAt(3).appendNull();
      ds.fieldAt(4).appendText(QStringLiteral("PRT"));
    }
    ds.endLoad();
    // Column indexes: 0 NOME, 1 CODIGO, 2 PRECO, 3 CHEGADA, 4 COR, 5 OBS. The dataset has no OBS
    // field, so that column must not be exported.
    grid.setColumns({GridColumn(QStringLiteral("NOME"), QStringLiteral("Nome")), GridColumn(QStringLiteral("CODIGO")),
                     GridColumn(QStringLiteral("PRECO"), QStringLiteral("À Vista")), GridColumn(QStringLiteral("CHEGADA")),
                     GridColumn(QStringLiteral("COR")), GridColumn(QStringLiteral("OBS"))});
    grid.setDataSet(&ds);
    // As a user leaves it: codes moved to the front, colours hidden, sorted by name descending,
    // the cheap products filtered out.
    grid.horizontalHeader()->moveSection(1, 0);
    // Hiding goes by column index, so 4 is COR wherever it stands; moveSection above goes by place
    // on screen.
    grid.setColumnHidden(4, true);
    ds.addIndex(QStringLiteral("byName"), QStringLiteral("NOME"), true);
    ds.setIndexName(QStringLiteral("byName"));
    // The filter is given a row number and reads the price at that row, not at the cursor. ARRUELA
    // at 0.5 drops out and three rows remain.
    ds.setFilter([](const DataSet& d, int row) { return d.fieldAt(2).floatAt(row) >= 1; });
    ds.setFiltered(true);
  }
  void TearDown() override { grid.setDataSet(nullptr); }

  // What the grid shows: titles, then each row, for the visible columns left to right.
  Table shown() const {
    // Built from the grid's model and column order without any export code, so it can serve as the
    // expected result.
    Table table(1);
    const QAbstractItemModel* model = grid.model();
    std::vector<int> visible;
    for (int column : grid.columnOrder())
      if (!grid.isColumnHidden(column) && grid.columnField(column)) visible.push_back(column);
    for (int column : visible) table[0] << model->headerData(column, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
      table.emplace_back();
      for (int column : visible) table.back() << model->index(r, column).data().toString();
    }
    return table;
  }

  // Declared before the grid, so it is destroyed after it; TearDown has detached the two by then.
  DataSet ds{QStringLiteral("Lista")};
  DataGrid grid;
  // The folder and the files written to it are deleted with the fixture.
  QTemporaryDir folder;
};

TEST_F(GridExportTest, CsvHoldsWhatTheGridShowsInItsOrder) {
  const QString path = folder.filePath(QStringLiteral("lista.csv"));
  ASSERT_TRUE(exportCsv(grid, path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const Table table = parseCsv(QString::fromUtf8(bytes.mid(3)));
  // Compares the whole file with the grid; the fixed values below would still catch a mistake that
  // both sides share.
  EXPECT_EQ(table, shown());
  // The title row and the three rows that pass the filter.
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], QStringList({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("À Vista"), QStringLiteral("CHEGADA")}));
  EXPECT_EQ(table[1][1], QStringLiteral("PNEU 60/100-17; DIANT."));
  EXPECT_EQ(table[3][2], QStringLiteral("1.999,90"));  // decimal comma, as a Brazilian spreadsheet reads it
  // Looks at the raw bytes, because parsing has already undone the doubled quotes.
  EXPECT_TRUE(bytes.contains("\"AMORTECEDOR \"\"PRO\"\"\""));
}

TEST_F(GridExportTest, SpreadsheetHoldsTypedNumbersAndDatesInTheSameOrder) {
  const QString path = folder.filePath(QStringLiteral("lista.xlsx"));
  ASSERT_TRUE(exportXlsx(grid, path));
  const Table table = readSpreadsheet(path);
  ASSERT_EQ(table.size(), 4u);
  // Only the titles can be compared with the grid. The cells hold bare numbers, 1999.9 where the
  // grid shows "1.999,90".
  EXPECT_EQ(table[0], shown()[0]);
  // Rows: PNEU, CORRENTE, AMORTECEDOR (name descending), ARRUELA filtered out.
  EXPECT_EQ(table[1], QStringList({QStringLiteral("10"), QStringLiteral("PNEU 60/100-17; DIANT."), QStringLiteral("120.5"), QStringLiteral("30/03/2026")}));
  EXPECT_EQ(table[2], QStringList({QStringLiteral("30"), QStringLiteral("CORRENTE"), QStringLiteral("45"), QStringLiteral("01/12/2025")}));
  EXPECT_EQ(table[3], QStringList({QStringLiteral("20"), QStringLiteral("AMORTECEDOR \"PRO\""), QStringLiteral("1999.9"), QString()}));
}

// Qt sets the process's locale from the environment; the library must still write SpreadsheetML's
// decimal point, or a spreadsheet reads 118,9 as 118.
TEST(SpreadsheetExport, NumbersKeepTheirFractionUnderEveryLocale) {
  DataSet ds(QStringLiteral("Lista"));
  ds.addField(QStringLiteral("PRECO"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00"));
  ds.addField(QStringLiteral("PESO"), FieldType::Float).setDisplayFormat(QStringLiteral("0.000"));
  ds.addField(QStringLiteral("CUSTO"), FieldType::Currency);
  ds.addField(QStringLiteral("ALTERADO"), FieldType::DateTime);
  ds.beginLoad();
  ds.fieldAt(0).appendFloat(118.9);
  ds.fieldAt(1).appendFloat(1.894);
  ds.fieldAt(2).appendFloat(-0.05);
  ds.fieldAt(3).appendDateTime(QDate(2026, 3, 30).toJulianDay(), 12 * 3600 * 1000);
  ds.endLoad();
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("PRECO")), GridColumn(QStringLiteral("PESO")), GridColumn(QStringLiteral("CUSTO")),
                   GridColumn(QStringLiteral("ALTERADO"))});
  grid.setDataSet(&ds);
  QTemporaryDir folder;
  for (const char* name : test::numberLocales()) {
    SCOPED_TRACE(name);
    const test::ProcessLocale locale(name);
    ASSERT_TRUE(locale.ok()) << name << " is not generated on this machine (build.sh generates it)";
    const QString path = folder.filePath(QStringLiteral("lista-%1.xlsx").arg(QLatin1String(name)));
    ASSERT_TRUE(exportXlsx(grid, path));
    std::map<QString, std::string> values = test::sheetValues(path);
    EXPECT_EQ(values[QStringLiteral("A2")], "118.9");
    EXPECT_EQ(values[QStringLiteral("B2")], "1.894");
    EXPECT_EQ(values[QStringLiteral("C2")], "-0.05");
    EXPECT_EQ(values[QStringLiteral("D2")], "46111.5");  // noon of 30/03/2026
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string(name)) << "the process keeps its locale";
  }
  grid.setDataSet(nullptr);
}

TEST_F(GridExportTest, CtrlEAsksForTheFileAndSaysWhatWasWritten) {
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  std::vector<Dialogs::Request> asked;
  const QString path = folder.filePath(QStringLiteral("escolhido"));
  // Answers in place of the real dialogs and keeps each request. The answer to the file dialog is
  // the chosen path, ";;" and the chosen file type. The path has no ending, so ".csv" has to come
  // from that type.
  ScopedResponder responder([&](const Dialogs::Request& r) {
    asked.push_back(r);
    Dialogs::Answer answer;
    if (r.kind == Dialogs::Kind::SaveFile) answer.value = path + QStringLiteral(";;CSV separado por ponto e vírgula (*.csv)");
    return answer;
  });
  QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, Dialogs::Kind::SaveFile);
  // The count leaves out the title row.
  EXPECT_EQ(asked[1].text, QStringLiteral("3 linhas exportadas para %1.csv").arg(path));
  EXPECT_TRUE(QFile::exists(path + QStringLiteral(".csv")));

  asked.clear();  // cancelling the dialog writes nothing and says nothing
  // The first responder is still alive, so the newer one has to take over. One request means that
  // the file dialog was asked and no message followed.
  ScopedResponder cancel([&](const Dialogs::Request& r) {
    asked.push_back(r);
    return Dialogs::Answer{false, {}};
  });
  QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(asked.size(), 1u);
}

TEST(CsvValue, QuotesOnlyWhatNeedsIt) {
  // A semicolon, a quote or a line break calls for quotes. A comma does not, because it is not the
  // separator: "1.234,50" stays bare.
  const struct { const char* in; const char* out; } cases[] = {
      {"PNEU", "PNEU"}, {"", ""}, {"A;B", "\"A;B\""}, {"12\" ARO", "\"12\"\" ARO\""}, {"L1\nL2", "\"L1\nL2\""}, {"1.234,50", "1.234,50"}};
  for (const auto& c : cases) EXPECT_EQ(csvValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Texts a clerk typed that a spreadsheet would run as formulas, beside a negative price.
TEST(CsvExport, TextsThatLookLikeFormulasOpenAsTexts) {
  // In the CSV a text that begins with =, +, -, @, a tab or a carriage return gets an apostrophe
  // in front. An = further in, as in "PNEU 2=1", changes nothing, and a text that already begins
  // with an apostrophe gets no second one. The csv column is the value after parsing, so the
  // quotes of the file do not appear in it.
  const struct {
    const char* typed;
    const char* csv;
  } cases[] = {
      {"=HYPERLINK(\"http://x\";\"ok\")", "'=HYPERLINK(\"http://x\";\"ok\")"},
      {"=1+1;X", "'=1+1;X"},
      {"+55 11 5555-0000", "'+55 11 5555-0000"},
      {"-10% NA CAIXA", "'-10% NA CAIXA"},
      {"@SOMA(A1)", "'@SOMA(A1)"},
      {"\tTAB", "'\tTAB"},
      {"\rRETORNO", "'\rRETORNO"},
      {"PNEU 2=1", "PNEU 2=1"},
      {"'JA ESCAPADO", "'JA ESCAPADO"},
      {"01", "01"},
      {"", ""},
  };
  DataSet ds(QStringLiteral("Textos"));
  ds.addField(QStringLiteral("NOME"), FieldType::String, 60);
  ds.addField(QStringLiteral("PRECO"), FieldType::Float).setDisplayFormat(QStringLiteral("#,##0.00"));
  ds.beginLoad();
  for (const auto& c : cases) {
    ds.fieldAt(0).appendText(QString::fromUtf8(c.typed));
    // A negative number begins with the same sign as some of the texts, but it comes from a Float
    // field and must get no apostrophe.
    ds.fieldAt(1).appendFloat(-5);
  }
  ds.endLoad();
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("NOME"), QStringLiteral("Nome")), GridColumn(QStringLiteral("PRECO"))});
  grid.setDataSet(&ds);
  QTemporaryDir folder;

  const QString csv = folder.filePath(QStringLiteral("textos.csv"));
  ASSERT_TRUE(exportCsv(grid, csv));
  const Table fromCsv = readCsv(csv);
  // One row more for the titles, which is why the loop below reads row i + 1. ASSERT keeps that
  // index within the table.
  ASSERT_EQ(fromCsv.size(), std::size(cases) + 1);
  const QString xlsx = folder.filePath(QStringLiteral("textos.xlsx"));
  ASSERT_TRUE(exportXlsx(grid, xlsx));
  const Table fromXlsx = readSpreadsheet(xlsx);
  ASSERT_EQ(fromXlsx.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].typed);
    EXPECT_EQ(fromCsv[i + 1], QStringList({QString::fromUtf8(cases[i].csv), QStringLiteral("-5,00")}))
        << "a number keeps its sign";
    EXPECT_EQ(fromXlsx[i + 1].value(0), QString::fromUtf8(cases[i].typed)) << "the .xlsx keeps the exact text";
  }
  grid.setDataSet(nullptr);
}

// A file that cannot be written: which file, and why, in Portuguese; nothing is left behind.
TEST(CsvExport, AFileThatCannotBeWrittenSaysWhichAndWhy) {
  QTemporaryDir folder;
  // Folders that bear the very names of the files to be written, one for each format.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pasta.csv")));
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pasta.xlsx")));
  QFile plain(folder.filePath(QStringLiteral("arquivo.txt")));
  // Opening for writing creates the file. It then stands where the path "arquivo.txt/lista" needs
  // a folder.
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const QString missing = folder.filePath(QStringLiteral("nao-existe"));
  // Each path fails for a reason of its own. /dev/full is a Linux device that refuses every write
  // as if the disk were full.
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {missing + QStringLiteral("/lista"), QStringLiteral("a pasta %1 não existe").arg(missing)},
      {folder.filePath(QStringLiteral("pasta")), QStringLiteral("já existe uma pasta com esse nome")},
      {folder.filePath(QStringLiteral("arquivo.txt/lista")), QStringLiteral("uma parte do caminho não é uma pasta")},
      {QStringLiteral("/dev/full"), QStringLiteral("não há espaço livre no disco")},
  };
  DataSet ds(QStringLiteral("Lista"));
  ds.addField(QStringLiteral("NOME"), FieldType::String, 20);
  ds.beginLoad();
  ds.fieldAt(0).appendText(QStringLiteral("PNEU"));
  ds.endLoad();
  DataGrid grid;
  grid.setColumns({GridColumn(QStringLiteral("NOME"))});
  grid.setDataSet(&ds);
  for (const auto& c : cases) {
    for (const QString& suffix : {QStringLiteral(".csv"), QStringLiteral(".xlsx")}) {
      // The device must keep its exact name; with a suffix it would be another path. The format
      // still follows from the function called below.
      const QString path = c.path == QLatin1String("/dev/full") ? c.path : c.path + suffix;
      SCOPED_TRACE(path.toStdString());
      // Stays empty if the export throws nothing, so a failure that goes unreported fails the
      // comparison below.
      QString message;
      try {
        suffix == QLatin1String(".csv") ? exportCsv(grid, path) : exportXlsx(grid, path);
      } catch (const Error& e) {
        message = e.message();
      }
      EXPECT_EQ(message, QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(path, c.reason));
    }
  }
  grid.setDataSet(nullptr);
}

}  // namespace

// Export of a grid as the user sees it: visible columns in their order and titles, rows in the
// current (sorted, filtered) order; CSV read back with a parser, the spreadsheet with xlsx2csv.
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"
#include "platform/dataset/DataSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"

using namespace mercalis;

namespace {

using Table = std::vector<QStringList>;

// RFC 4180 with ';': quoted values may hold separators, doubled quotes and line breaks.
Table parseCsv(QString text) {
  Table rows(1);
  QString value;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') value += c, ++i;
      else if (c == u'"') quoted = false;
      else value += c;
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u';') {
      rows.back() << value, value.clear();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      rows.back() << value, value.clear(), rows.emplace_back(), ++i;
    } else {
      value += c;
    }
  }
  if (rows.back().isEmpty() && value.isEmpty()) rows.pop_back();
  return rows;
}

class GridExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
    for (const auto& r : rows) {
      ds.fieldAt(0).appendInteger(r.code);
      ds.fieldAt(1).appendText(QString::fromUtf8(r.name));
      ds.fieldAt(2).appendFloat(r.price);
      if (r.arrival.isValid()) ds.fieldAt(3).appendDate(r.arrival.toJulianDay());
      else ds.fieldAt(3).appendNull();
      ds.fieldAt(4).appendText(QStringLiteral("PRT"));
    }
    ds.endLoad();
    grid.setColumns({GridColumn(QStringLiteral("NOME"), QStringLiteral("Nome")), GridColumn(QStringLiteral("CODIGO")),
                     GridColumn(QStringLiteral("PRECO"), QStringLiteral("À Vista")), GridColumn(QStringLiteral("CHEGADA")),
                     GridColumn(QStringLiteral("COR")), GridColumn(QStringLiteral("OBS"))});
    grid.setDataSet(&ds);
    // As a user leaves it: codes moved to the front, colours hidden, sorted by name descending,
    // the cheap products filtered out.
    grid.horizontalHeader()->moveSection(1, 0);
    grid.setColumnHidden(4, true);
    ds.addIndex(QStringLiteral("byName"), QStringLiteral("NOME"), true);
    ds.setIndexName(QStringLiteral("byName"));
    ds.setFilter([](const DataSet& d, int row) { return d.fieldAt(2).floatAt(row) >= 1; });
    ds.setFiltered(true);
  }
  void TearDown() override { grid.setDataSet(nullptr); }

  // What the grid shows: titles, then each row, for the visible columns left to right.
  Table shown() const {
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

  DataSet ds{QStringLiteral("Lista")};
  DataGrid grid;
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
  EXPECT_EQ(table, shown());
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], QStringList({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("À Vista"), QStringLiteral("CHEGADA")}));
  EXPECT_EQ(table[1][1], QStringLiteral("PNEU 60/100-17; DIANT."));
  EXPECT_EQ(table[3][2], QStringLiteral("1.999,90"));  // decimal comma, as a Brazilian spreadsheet reads it
  EXPECT_TRUE(bytes.contains("\"AMORTECEDOR \"\"PRO\"\"\""));
}

TEST_F(GridExportTest, SpreadsheetHoldsTypedNumbersAndDatesInTheSameOrder) {
  const QString path = folder.filePath(QStringLiteral("lista.xlsx"));
  ASSERT_TRUE(exportXlsx(grid, path));
  QProcess reader;
  reader.start(QStringLiteral("xlsx2csv"), {QStringLiteral("-d"), QStringLiteral(";"), QStringLiteral("-f"),
                                            QStringLiteral("%d/%m/%Y"), path});
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  QString text = QString::fromUtf8(reader.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const Table table = parseCsv(text.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  ASSERT_EQ(table.size(), 4u) << text.toStdString();
  EXPECT_EQ(table[0], shown()[0]);
  // Rows: PNEU, CORRENTE, AMORTECEDOR (name descending), ARRUELA filtered out.
  EXPECT_EQ(table[1], QStringList({QStringLiteral("10"), QStringLiteral("PNEU 60/100-17; DIANT."), QStringLiteral("120.5"), QStringLiteral("30/03/2026")}));
  EXPECT_EQ(table[2], QStringList({QStringLiteral("30"), QStringLiteral("CORRENTE"), QStringLiteral("45"), QStringLiteral("01/12/2025")}));
  EXPECT_EQ(table[3], QStringList({QStringLiteral("20"), QStringLiteral("AMORTECEDOR \"PRO\""), QStringLiteral("1999.9"), QString()}));
}

TEST_F(GridExportTest, CtrlEAsksForTheFileAndSaysWhatWasWritten) {
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  std::vector<Dialogs::Request> asked;
  const QString path = folder.filePath(QStringLiteral("escolhido"));
  ScopedResponder responder([&](const Dialogs::Request& r) {
    asked.push_back(r);
    Dialogs::Answer answer;
    if (r.kind == Dialogs::Kind::SaveFile) answer.value = path + QStringLiteral(";;CSV separado por ponto e vírgula (*.csv)");
    return answer;
  });
  QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, Dialogs::Kind::SaveFile);
  EXPECT_EQ(asked[1].text, QStringLiteral("3 linhas exportadas para %1.csv").arg(path));
  EXPECT_TRUE(QFile::exists(path + QStringLiteral(".csv")));

  asked.clear();  // cancelling the dialog writes nothing and says nothing
  ScopedResponder cancel([&](const Dialogs::Request& r) {
    asked.push_back(r);
    return Dialogs::Answer{false, {}};
  });
  QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(asked.size(), 1u);
}

TEST(CsvValue, QuotesOnlyWhatNeedsIt) {
  const struct { const char* in; const char* out; } cases[] = {
      {"PNEU", "PNEU"}, {"", ""}, {"A;B", "\"A;B\""}, {"12\" ARO", "\"12\"\" ARO\""}, {"L1\nL2", "\"L1\nL2\""}, {"1.234,50", "1.234,50"}};
  for (const auto& c : cases) EXPECT_EQ(csvValue(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

}  // namespace

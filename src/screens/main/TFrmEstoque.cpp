/*
 * Builds a fixed-size window around one grid that shows a data set handed in by the caller. All
 * the work is done in the constructor, and the rows are neither copied nor owned, so they must
 * outlive the window.
 */
#include "screens/main/TFrmEstoque.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/CentreOnScreen.h"

namespace mercalis {
namespace {

constexpr int kWidth = 711;

}  // namespace

TFrmEstoque::TFrmEstoque(DataSet& rows, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmEstoque"));
  Grade2 = new DataGrid(this);
  Grade2->setObjectName(QStringLiteral("Grade2"));
  Grade2->setColumns({GridColumn(QStringLiteral("CD")), GridColumn(QStringLiteral("Estoque")),
                      GridColumn(QStringLiteral("UltChegada")), GridColumn(QStringLiteral("QdeChegada")),
                      GridColumn(QStringLiteral("Media")), GridColumn(QStringLiteral("Terminar"))});
  Grade2->setColumnAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
  Grade2->setDataSet(&rows);
  // The figures as wide as their (bold) titles; the centre's name takes the rest.
  QFont bold = Grade2->horizontalHeader()->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // The five figure columns are subtracted from the inner width. With a frame of 1 the start is
  // 709, and titles taking 400 in all leave 309 for CD.
  int rest = kWidth - 2 * Grade2->frameWidth();
  for (int column = 1; column < Grade2->columnCount(); ++column) {
    const int width = metrics.horizontalAdvance(Grade2->columnTitle(column)) + 8;
    Grade2->setColumnWidth(column, width);
    rest -= width;
  }
  // Long titles could use up the width, so the centre's name keeps at least 90 pixels.
  Grade2->setColumnWidth(0, qMax(rest, 90));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Grade2);
  setFixedSize(kWidth, 284);
  centreOnScreen(*this);
}

}  // namespace mercalis

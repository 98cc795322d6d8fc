// The controls of "Tabelas Promocionais" and the family grid's dataset.
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/Named.h"
#include "screens/promotions/TFrmTabelas.h"

namespace mercalis {

// The dataset is built before the grid that shows it: first fields and index, then CreateDataSet,
// and last the choice of the index.
void TFrmTabelas::buildControls() {
  setWindowTitle(QStringLiteral("Tabelas Promocionais"));
  resize(720, 320);

  cs_Tabelas.addField(QStringLiteral("Codigo"), FieldType::Integer).setDisplayLabel(QStringLiteral("Código"));
  for (int i = 1; i <= 4; ++i) {
    Field& valor = cs_Tabelas.addField(QStringLiteral("Valor%1").arg(i), FieldType::Float);
    valor.setDisplayLabel(QStringLiteral("Valor %1").arg(i));
    // Groups thousands and keeps two decimals, so 0 still shows its decimals.
    valor.setDisplayFormat(QStringLiteral("#,##0.00"));
  }
  for (int i = 1; i <= 4; ++i)
    cs_Tabelas.addField(QStringLiteral("Quant%1").arg(i), FieldType::Integer)
        .setDisplayLabel(QStringLiteral("Quant. %1").arg(i));
  // Keeps the family ordered by Codigo, so copies appended by Criar appear at their sorted place
  // and not at the end.
  cs_Tabelas.addIndex(QStringLiteral("IDX_CODIGO"), QStringLiteral("Codigo"));
  cs_Tabelas.CreateDataSet();
  cs_Tabelas.setIndexName(QStringLiteral("IDX_CODIGO"));

  Grade2 = named(new DataGrid(this), "Grade2");
  std::vector<GridColumn> columns{GridColumn(QStringLiteral("Codigo"), QStringLiteral("Código"), 60)};
  // The positions are fixed by these loops: column 0 is the code, 1 to 4 the prices and 5 to 8 the
  // quantities, so Quant2 is column 6.
  for (int i = 1; i <= 4; ++i) columns.emplace_back(QStringLiteral("Valor%1").arg(i), QStringLiteral("Valor %1").arg(i), 75);
  for (int i = 1; i <= 4; ++i) columns.emplace_back(QStringLiteral("Quant%1").arg(i), QStringLiteral("Quant. %1").arg(i), 65);
  Grade2->setColumns(std::move(columns));
  Grade2->setDataSet(&cs_Tabelas);
  Grade2->OnGetCellParams = [](CellParams& cell) {
    if (cell.column == 0) cell.font.setBold(true);
  };

  // The editor is a child of the viewport, so its position is in the same coordinates as the cells
  // and it is clipped to the grid. It stays hidden until a quantity is edited.
  eQuant = named(new QLineEdit(Grade2->viewport()), "eQuant");
  eQuant->setValidator(new QIntValidator(0, 999999999, eQuant));
  eQuant->hide();

  lStatus = named(new QLabel(this), "lStatus");
  btCriar = named(new QPushButton(QStringLiteral("&Criar"), this), "btCriar");
  btGravar = named(new QPushButton(QStringLiteral("&Gravar"), this), "btGravar");
  // Keeps Enter in the quantity editor from pressing Criar or Gravar.
  for (QPushButton* button : {btCriar, btGravar}) button->setAutoDefault(false);

  auto* bottom = new QHBoxLayout;
  // The status text takes the spare width, which keeps the buttons at the right edge.
  bottom->addWidget(lStatus, 1);
  bottom->addWidget(btCriar);
  bottom->addWidget(btGravar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grade2, 1);
  layout->addLayout(bottom);
}

void TFrmTabelas::fitCodeColumn() {
  // A code has seven digits at most, drawn bold (the cell parameters above).
  QFont bold = Grade2->font();
  bold.setBold(true);
  const int code = QFontMetrics(bold).horizontalAdvance(QStringLiteral("9999999")) + Grade2->cellTextWidth({});
  Grade2->setColumnWidth(0, std::max(code, Grade2->titleTextWidth(0)));
}

}  // namespace mercalis

// The controls of "Comparar Filiais": the source on top, the grid of fields by database, the
// fields to propagate below it, the status and the buttons at the bottom.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/CentreOnScreen.h"
#include "platform/widgets/Named.h"
#include "screens/comparison/TFrmCompararFiliais.h"
#include "util/GridTitles.h"

namespace mercalis {

void TFrmCompararFiliais::buildControls() {
  setObjectName(QStringLiteral("FrmCompararFiliais"));

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Origem:")));
  cOrigem = named(new QComboBox, "cOrigem");
  cOrigem->addItems(mainScreenBranchNames());
  top->addWidget(cOrigem);
  top->addStretch(1);

  cs_Comparacao.addField(QStringLiteral("CAMPO"), FieldType::String, 40).setDisplayLabel(QStringLiteral("Campo"));
  std::vector<GridColumn> columns{GridColumn(QStringLiteral("CAMPO"), QStringLiteral("Campo"))};
  for (BranchId id : mainScreenBranches()) {
    const Branch& branch = branchOf(id);
    cs_Comparacao.addField(branch.Code, FieldType::String, 200);
    columns.emplace_back(branch.Code, branch.Name);
  }
  Grade = named(new DataGrid, "Grade");
  // The field names label the rows: their column keeps them whole, the databases share the rest.
  int labels = Grade->cellTextWidth(QString::fromUtf8(kFamilyCodesLabel));
  for (const ComparedField& f : comparedFields()) labels = std::max(labels, Grade->cellTextWidth(QString::fromUtf8(f.label)));
  columns.front().width = labels;
  Grade->setColumns(columns);
  Grade->setDataSet(&cs_Comparacao);
  Grade->OnGetCellParams = [this](CellParams& params) { GradeGetCellParams(params); };
  StyleGridTitles(*Grade);
  Grade->fitColumnsWithinWidth();  // whole names where there is room, a fair share where not

  // The fields to propagate below the grid, side by side, so that the databases' columns have
  // the window's whole width: at 1024 wide each holds a bar code whole.
  auto* below = new QVBoxLayout;
  below->addWidget(new QLabel(QStringLiteral("Campos a propagar")));
  lCampos = named(new QListWidget, "lCampos");
  lCampos->setFlow(QListView::LeftToRight);
  lCampos->setWrapping(true);
  lCampos->setResizeMode(QListView::Adjust);
  lCampos->setSpacing(2);
  lCampos->setFixedHeight(3 * lCampos->fontMetrics().height() + 24);  // the fields that differ, in two rows or three
  below->addWidget(lCampos);

  lStatus = named(new QLabel, "lStatus");
  lStatus->setWordWrap(true);
  lStatus->setTextFormat(Qt::PlainText);  // it quotes the engine's messages
  btAtualizar = named(new QPushButton(QStringLiteral("&Atualizar")), "btAtualizar");
  btPropagar = named(new QPushButton(QStringLiteral("&Propagar")), "btPropagar");
  btFechar = named(new QPushButton(QStringLiteral("&Fechar")), "btFechar");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lStatus, 1);
  bottom->addWidget(btAtualizar);
  bottom->addWidget(btPropagar);
  bottom->addWidget(btFechar);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Grade, 1);
  layout->addLayout(below);
  layout->addLayout(bottom);

  // Seven database columns whole on a wide screen; on 1024x768 the window takes the screen and
  // the columns share it.
  resize(1340, 560);
  fitOnScreen(*this);
}

}  // namespace mercalis

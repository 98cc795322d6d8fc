// The controls of "Comparar Filiais": the source on top, the grid of fields by database, the
// fields to propagate beside it, the status and the buttons below.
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

  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Campos a propagar")));
  lCampos = named(new QListWidget, "lCampos");
  lCampos->setMaximumWidth(170);
  side->addWidget(lCampos);

  auto* middle = new QHBoxLayout;
  middle->addWidget(Grade, 1);
  middle->addLayout(side);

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
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);

  // Seven database columns and the field list side by side on a wide screen; on 1024x768 the
  // window takes the screen and the columns share it.
  resize(1340, 560);
  fitOnScreen(*this);
}

}  // namespace mercalis

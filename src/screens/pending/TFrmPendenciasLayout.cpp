// The controls of "Pendências entre Filiais": the list of changes left, the status and the
// buttons below.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/Named.h"
#include "screens/pending/TFrmPendencias.h"
#include "util/GridTitles.h"

namespace mercalis {

void TFrmPendencias::buildControls() {
  setObjectName(QStringLiteral("FrmPendencias"));
  setWindowTitle(QStringLiteral("Pendências entre Filiais"));
  resize(980, 480);

  struct Column {
    const char* name;
    const char* caption;
    int width;
    int size;
  };
  const Column columns[] = {{"MOMENTO", "Data", 120, 20},     {"USUARIO", "Usuário", 90, 31},
                            {"OPERACAO", "Operação", 170, 60}, {"CODIGOS", "Códigos", 110, 200},
                            {"LOJAS", "Lojas pendentes", 460, 4000}};
  std::vector<GridColumn> gridColumns;
  for (const Column& c : columns) {
    cs_Pendencias.addField(QLatin1String(c.name), FieldType::String, c.size).setDisplayLabel(QString::fromUtf8(c.caption));
    gridColumns.emplace_back(QLatin1String(c.name), QString::fromUtf8(c.caption), c.width);
  }
  Grade = named(new DataGrid, "Grade");
  Grade->setColumns(gridColumns);
  Grade->setDataSet(&cs_Pendencias);
  StyleGridTitles(*Grade);

  lDetalhes = named(new QLabel, "lDetalhes");
  lDetalhes->setWordWrap(true);
  lDetalhes->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lDetalhes->setTextFormat(Qt::PlainText);
  lDetalhes->setMinimumHeight(lDetalhes->fontMetrics().lineSpacing() * 4);
  lDetalhes->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  lStatus = named(new QLabel, "lStatus");
  lStatus->setWordWrap(true);
  btCompletar = named(new QPushButton(QStringLiteral("&Completar")), "btCompletar");
  btComparar = named(new QPushButton(QStringLiteral("Comparar &Filiais")), "btComparar");
  btFechar = named(new QPushButton(QStringLiteral("Fec&har")), "btFechar");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lStatus, 1);
  bottom->addWidget(btCompletar);
  bottom->addWidget(btComparar);
  bottom->addWidget(btFechar);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grade, 1);
  layout->addWidget(lDetalhes);
  layout->addLayout(bottom);
}

}  // namespace mercalis

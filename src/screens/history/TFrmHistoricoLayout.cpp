// The controls of "Histórico": the list of changes, the status and the button below.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/Named.h"
#include "screens/history/TFrmHistorico.h"
#include "util/GridTitles.h"

namespace mercalis {

void TFrmHistorico::buildControls() {
  setObjectName(QStringLiteral("FrmHistorico"));
  resize(980, 520);

  struct Column {
    const char* name;
    const char* caption;
    FieldType type;
    int size;
  };
  const Column columns[] = {{"MOMENTO", "Data", FieldType::DateTime, 0},   {"USUARIO", "Usuário", FieldType::String, 31},
                            {"LOJA", "Loja", FieldType::String, 30},       {"CAMPO", "Campo", FieldType::String, 40},
                            {"ANTERIOR", "Antes", FieldType::String, 40},  {"NOVO", "Depois", FieldType::String, 40},
                            {"RESULTADO", "Resultado", FieldType::String, 200}, {"ORIGEM", "Origem", FieldType::String, 20}};
  std::vector<GridColumn> gridColumns;
  for (const Column& c : columns) {
    Field& field = cs_Historico.addField(QLatin1String(c.name), c.type, c.size);
    field.setDisplayLabel(QString::fromUtf8(c.caption));
    gridColumns.emplace_back(QLatin1String(c.name), QString::fromUtf8(c.caption), 100);
  }
  Grade = named(new DataGrid, "Grade");
  Grade->setColumns(gridColumns);
  Grade->setDataSet(&cs_Historico);
  StyleGridTitles(*Grade);

  lStatus = named(new QLabel, "lStatus");
  lStatus->setWordWrap(true);
  btFechar = named(new QPushButton(QStringLiteral("Fec&har")), "btFechar");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lStatus, 1);
  bottom->addWidget(btFechar);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grade, 1);
  layout->addLayout(bottom);
}

}  // namespace mercalis

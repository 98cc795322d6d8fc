// The controls of "Divergências entre Filiais": the list of families, the status and the
// buttons below.
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/Named.h"
#include "screens/divergence/TFrmDivergencias.h"
#include "util/GridTitles.h"

namespace mercalis {

void TFrmDivergencias::buildControls() {
  setObjectName(QStringLiteral("FrmDivergencias"));
  setWindowTitle(QStringLiteral("Divergências entre Filiais"));
  resize(980, 520);

  cs_Divergencias.addField(QStringLiteral("CODIGO_REFERENCIA"), FieldType::LargeInt).setDisplayLabel(QStringLiteral("Código"));
  cs_Divergencias.addField(QStringLiteral("NOME"), FieldType::String, 30).setDisplayLabel(QStringLiteral("Nome"));
  cs_Divergencias.addField(QStringLiteral("CAMPOS"), FieldType::String, 400).setDisplayLabel(QStringLiteral("Campos diferentes"));
  cs_Divergencias.addField(QStringLiteral("LOJAS"), FieldType::String, 400).setDisplayLabel(QStringLiteral("Lojas que diferem"));
  Grade = named(new DataGrid, "Grade");
  Grade->setColumns({{QStringLiteral("CODIGO_REFERENCIA"), QStringLiteral("Código"), 80},
                     {QStringLiteral("NOME"), QStringLiteral("Nome"), 230},
                     {QStringLiteral("CAMPOS"), QStringLiteral("Campos diferentes"), 280},
                     {QStringLiteral("LOJAS"), QStringLiteral("Lojas que diferem"), 340}});
  Grade->setDataSet(&cs_Divergencias);
  Grade->setToolTip(QStringLiteral("Enter ou duplo clique: Comparar Filiais"));
  StyleGridTitles(*Grade);

  lStatus = named(new QLabel, "lStatus");
  lStatus->setWordWrap(true);
  btVerificar = named(new QPushButton(QStringLiteral("&Verificar alterações")), "btVerificar");
  btCompleta = named(new QPushButton(QStringLiteral("Verificar &todos")), "btCompleta");
  btComparar = named(new QPushButton(QStringLiteral("Comparar &Filiais")), "btComparar");
  btFechar = named(new QPushButton(QStringLiteral("Fec&har")), "btFechar");
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lStatus, 1);
  for (QPushButton* b : {btVerificar, btCompleta, btComparar, btFechar}) {
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grade, 1);
  layout->addLayout(bottom);
}

}  // namespace mercalis

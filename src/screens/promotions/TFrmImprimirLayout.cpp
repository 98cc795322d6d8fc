// The controls of "Imprimir Tabela".
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/RadioGroup.h"
#include "platform/widgets/Named.h"
#include "screens/promotions/TFrmImprimir.h"

namespace mercalis {

// Must run before connectControls, which uses the control pointers set here. The dialog is the
// parent of the controls, so Qt deletes them with it.
void TFrmImprimir::buildControls() {
  setWindowTitle(QStringLiteral("Imprimir Tabela"));
  // The item order carries meaning: the stock list takes index 1 as Moto.
  eTipo = new RadioGroup(QStringLiteral("eTipo"), QString::fromUtf8(" Peças de... "), {"Bicicletas", "Moto"}, this);
  // Index 1 leads to the stock list and index 0 to a sales table, so reordering these texts would
  // swap the two.
  eTipoTabela = new RadioGroup(QStringLiteral("eTipoTabela"), QStringLiteral(" Tipo da Tabela "),
                               {"Tabelas de Vendas", "Estoque de Lojas"}, this);
  eImpressao = new RadioGroup(QStringLiteral("eImpressao"), QString::fromUtf8(" Impressão "),
                              {"Modelo 1 - Normal", "Modelo 2 - Feiras"}, this);
  eTabelas = named(new QComboBox(this), "eTabelas");
  eTabelas->setMinimumWidth(160);
  AdvGlowButton1 = named(new QPushButton(QStringLiteral("&Ok"), this), "AdvGlowButton1");
  // Keeps Enter in another control from pressing Ok.
  AdvGlowButton1->setAutoDefault(false);
  Label1 = named(new QLabel(this), "Label1");
  pb = named(new QProgressBar(this), "pb");
  pb->setValue(0);

  auto* groups = new QGridLayout;
  groups->addWidget(eTipoTabela, 0, 0);
  groups->addWidget(eImpressao, 0, 1);
  groups->addWidget(eTipo, 1, 0);
  auto* table = new QVBoxLayout;
  table->addWidget(new QLabel(QStringLiteral("Tabela"), this));
  table->addWidget(eTabelas);
  // The stretch takes the spare height, keeping the label and drop-down together at the top of
  // their cell.
  table->addStretch(1);
  groups->addLayout(table, 1, 1);
  auto* bottom = new QHBoxLayout;
  // The label takes the spare width, so the button stays at the right as the progress text
  // changes.
  bottom->addWidget(Label1, 1);
  bottom->addWidget(AdvGlowButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addWidget(pb);
  layout->addLayout(bottom);
}

}  // namespace mercalis

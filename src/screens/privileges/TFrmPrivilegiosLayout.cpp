// The controls of the privilege editor, with their captions.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "plugin/Branch.h"
#include "screens/privileges/PrivilegeEditorRules.h"
#include "screens/privileges/TFrmPrivilegios.h"

namespace mercalis {

void TFrmPrivilegios::buildControls() {
  eUsuarios = new QComboBox(this);
  eUsuarios->setObjectName(QStringLiteral("eUsuarios"));
  eLoja = new QComboBox(this);
  eLoja->setObjectName(QStringLiteral("eLoja"));
  eLoja->addItems(privilegeEditorBranchNames());
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
  };
  AdvGlowButton3 = button("AdvGlowButton3", QStringLiteral("&Inverter Seleção"));
  AdvGlowButton2 = button("AdvGlowButton2", QStringLiteral("&Todos"));
  AdvGlowButton1 = button("AdvGlowButton1", QStringLiteral("&Aplicar Privilégios"));
  btCopiar = button("btCopiar", QStringLiteral("&Copiar de..."));
  btHistorico = button("btHistorico", QStringLiteral("&Histórico"));
  for (size_t i = 0; i < eOpcao.size(); ++i) {
    eOpcao[i] = new QCheckBox(rightCaptions()[i], this);
    eOpcao[i]->setObjectName(QStringLiteral("eOpcao%1").arg(i + 1));
  }
}

void TFrmPrivilegios::buildLayout() {
  auto* choice = new QGridLayout;
  choice->addWidget(new QLabel(QStringLiteral("Usuário"), this), 0, 0);
  choice->addWidget(new QLabel(QStringLiteral("Loja"), this), 0, 1);
  choice->addWidget(eUsuarios, 1, 0);
  choice->addWidget(eLoja, 1, 1);
  choice->addWidget(AdvGlowButton3, 1, 2);
  choice->addWidget(AdvGlowButton2, 1, 3);
  choice->setColumnStretch(0, 2);
  choice->setColumnStretch(1, 1);

  auto* separator = new QFrame(this);  // the line between the choice and the rights
  separator->setObjectName(QStringLiteral("RzSeparator1"));
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);

  auto* boxes = new QGridLayout;
  boxes->addWidget(eOpcao[14], 0, 0);
  for (int row = 0; row < 7; ++row) {
    boxes->addWidget(eOpcao[size_t(row)], row, 1);
    boxes->addWidget(eOpcao[size_t(row + 7)], row, 2);
  }
  boxes->setColumnStretch(1, 1);
  boxes->setColumnStretch(2, 1);
  boxes->setVerticalSpacing(4);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("AdvPanel1"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* panelLayout = new QHBoxLayout(panel);
  panelLayout->setContentsMargins(6, 4, 6, 4);
  panelLayout->addWidget(btCopiar);
  panelLayout->addWidget(btHistorico);
  panelLayout->addStretch(1);
  panelLayout->addWidget(AdvGlowButton1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(separator);
  layout->addLayout(boxes);
  layout->addStretch(1);
  layout->addWidget(panel);
}

}  // namespace mercalis

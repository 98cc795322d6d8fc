// The controls of the copy between branches.
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/NumberEdit.h"
#include "screens/registration/TFrmCadastroAvulso.h"

namespace mercalis {
namespace {

QComboBox* branchList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  // Entries must stay in the order of copyScreenBranches, because chosen uses the selected
  // position as an index into it.
  list->addItems(copyScreenBranchNames());
  list->setCurrentIndex(-1);  // nothing chosen when the dialog opens
  list->setMinimumWidth(180);
  return list;
}

}  // namespace

// The creation order is also the tab order that focusNextChild follows on Enter: origin, code,
// destination, then the button.
void TFrmCadastroAvulso::buildControls() {
  eOrigem = branchList(this, "eOrigem");
  eCodigo = NumberEdit::wholeNumber(this, QStringLiteral("eCodigo"));
  eCodigo->setFixedWidth(100);
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setWordWrap(true);
  QPalette red = Label4->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Label4->setPalette(red);
  // Room for two lines is kept even while the label is empty, so a wrapped product text does not
  // push the fields below it down.
  Label4->setMinimumHeight(Label4->fontMetrics().height() * 2);
  eDestino = branchList(this, "eDestino");
  Button1 = new QPushButton(QStringLiteral("&Gravar"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Without this, Enter in the dialog could press the button and start the copy.
  Button1->setAutoDefault(false);
  Label5 = new QLabel(this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setAlignment(Qt::AlignCenter);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  const std::pair<QString, QWidget*> rows[] = {
      {QStringLiteral("Loja Origem"), eOrigem}, {QStringLiteral("Código"), eCodigo}, {QString(), Label4},
      {QStringLiteral("Loja Destino"), eDestino}};
  for (const auto& [text, field] : rows) {
    auto* label = new QLabel(text, this);
    label->setBuddy(field);
    form->addRow(label, field);
  }
  // With fields held at their size hint, a word-wrapped label could come out very narrow; 260
  // pixels keep the product text to few lines.
  Label4->setMinimumWidth(260);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  layout->addStretch();
  layout->addWidget(Label5);
}

}  // namespace mercalis

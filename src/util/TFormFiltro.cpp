/*
 * Lays out a fixed-size filter dialog by hand and leaves reading its controls to the caller. The
 * chosen comparison decides through showValueFields() whether one or two value edits appear. An
 * event filter on the two lists and two edits turns Enter into a move along the tab order, while
 * the buttons close the dialog with accept or reject.
 */
#include "util/TFormFiltro.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/widgets/Named.h"
#include "platform/widgets/UpperCase.h"
#include "util/FilterSql.h"

namespace mercalis {

namespace {

// Two narrow edits and a gap of 4 fill the width of the wide one: 163 + 4 + 163 = 330.
constexpr int kLeft = 8;
constexpr int kWideEdit = 330;
constexpr int kNarrowEdit = 163;
constexpr int kRowHeight = 22;

// Changes only the weight of the label's own font, so family and size still follow the parent.
QLabel* boldLabel(const QString& text, QWidget* parent, const char* name) {
  auto* label = named(new QLabel(text, parent), name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TFormFiltro::TFormFiltro(QWidget* parent)
    : QDialog(parent, Qt::Tool),
      // Created in tab order.
      campos_(named(new QComboBox(this), "CCampos")),
      condicoes_(named(new QComboBox(this), "CCondicoes")),
      valor1Label_(boldLabel(QStringLiteral("Valor"), this, "LValor1")),
      valor1_(named(new QLineEdit(this), "EValor1")),
      valor2Label_(boldLabel(QStringLiteral("Valor 2"), this, "LValor2")),
      valor2_(named(new QLineEdit(this), "EValor2")),
      ok_(named(new QPushButton(QStringLiteral("&OK"), this), "BtOk")),
      cancelar_(named(new QPushButton(QStringLiteral("&Cancelar"), this), "BtCancelar")) {
  setObjectName(QStringLiteral("FormFiltro"));
  setWindowTitle(QStringLiteral("Filtro"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  auto* camposLabel = new QLabel(QStringLiteral("Campo:"), this);
  auto* condicoesLabel = new QLabel(QStringLiteral("Condição:"), this);
  camposLabel->setGeometry(kLeft, 8, kWideEdit, 16);
  campos_->setGeometry(kLeft, 24, kWideEdit, kRowHeight);
  condicoesLabel->setGeometry(kLeft, 52, kWideEdit, 16);
  condicoes_->setGeometry(kLeft, 68, kWideEdit, kRowHeight);
  valor1Label_->setGeometry(kLeft, 96, kNarrowEdit, 16);
  valor1_->setGeometry(kLeft, 112, kWideEdit, kRowHeight);
  // 8 + 330 - 163 = 175, which aligns the second edit's right edge with the wide controls at 338.
  // The first edit, when narrow, ends at 171.
  const int secondLeft = kLeft + kWideEdit - kNarrowEdit;
  valor2Label_->setGeometry(secondLeft, 96, kNarrowEdit, 16);
  valor2_->setGeometry(secondLeft, 112, kNarrowEdit, kRowHeight);
  cancelar_->setGeometry(kLeft + kWideEdit - 80, 146, 80, 25);
  // OK runs from 172 to 252 and Cancelar from 258 to 338, leaving 6 between them.
  ok_->setGeometry(kLeft + kWideEdit - 166, 146, 80, 25);
  setFixedSize(kWideEdit + 2 * kLeft, 180);

  // The handler below compares the list index with FilterComparison values, so the names must come
  // in the order of that enum.
  condicoes_->addItems(FilterComparisonNames());
  condicoes_->setCurrentIndex(0);
  setUpperCaseTyping(*valor1_);
  setUpperCaseTyping(*valor2_);
  for (QWidget* w : {static_cast<QWidget*>(campos_), static_cast<QWidget*>(condicoes_),
                     static_cast<QWidget*>(valor1_), static_cast<QWidget*>(valor2_)})
    w->installEventFilter(this);

  connect(condicoes_, &QComboBox::currentIndexChanged, this,
          [this](int index) { showValueFields(index == int(FilterComparison::Between)); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
  // The list was filled and set to index 0 before the signal was connected, so the one-value
  // layout has to be set here explicitly.
  showValueFields(false);

  // There may be no primary screen, in which case the window system places the dialog.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TFormFiltro::showValueFields(bool two) {
  // Only the first edit changes width; the second keeps its geometry from the constructor and is
  // just shown or hidden.
  valor1Label_->setText(two ? QStringLiteral("Valor 1") : QStringLiteral("Valor"));
  valor1_->resize(two ? kNarrowEdit : kWideEdit, kRowHeight);
  valor2Label_->setVisible(two);
  valor2_->setVisible(two);
}

bool TFormFiltro::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Without this, Enter in an edit would reach the dialog and press its default button.
    // focusNextChild passes over the second edit while it is hidden. The buttons have no filter,
    // so Enter keeps its usual effect there.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mercalis

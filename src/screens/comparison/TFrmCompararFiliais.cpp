// "Comparar Filiais": reading the seven databases, the marks, and the propagation.
#include "screens/comparison/TFrmCompararFiliais.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QDate>
#include <algorithm>

#include "data/DatabaseAction.h"
#include "data/EngineReasons.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/CellParams.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "plugin/SessionRights.h"
#include "screens/comparison/FamilyAccess.h"
#include "screens/comparison/PropagationPlan.h"
#include "util/BranchChange.h"
#include "util/IntentValues.h"

namespace mercalis {

namespace {
// kDiffers and kSource fill the background; kAbsent colours the text of a branch that was not read
// or lacks the product.
const QColor kDiffers(255, 205, 130);
const QColor kSource(214, 230, 255);
const QColor kAbsent(128, 128, 128);
}  // namespace

// The constructor does not call Carregar, so the snapshots stay empty until the caller does or
// Atualizar is clicked. The methods that use them check for that.
TFrmCompararFiliais::TFrmCompararFiliais(qint64 reference, const QString& productName, BranchId source,
                                         QStringList loginParams, QWidget* parent)
    : QDialog(parent), reference_(reference), loginParams_(std::move(loginParams)) {
  buildControls();
  setWindowTitle(QStringLiteral("Comparar Filiais - %1 - %2").arg(reference).arg(productName));
  const auto& order = mainScreenBranches();
  // The combo index also selects the snapshot, because Carregar fills the snapshots in this same
  // branch order. The given source must therefore be one of mainScreenBranches.
  cOrigem->setCurrentIndex(int(std::find(order.begin(), order.end(), source) - order.begin()));
  // The propagation writes the registration data: it takes the editor's right.
  btPropagar->setEnabled(SessionRights.Altera_Cadastro);
  if (!SessionRights.Altera_Cadastro) btPropagar->setToolTip(QStringLiteral("Requer o privilégio Alterar Cadastro"));
  connect(cOrigem, &QComboBox::currentIndexChanged, this, [this] { cOrigemChange(); });
  connect(btAtualizar, &QPushButton::clicked, this, [this] { Carregar(); });
  connect(btPropagar, &QPushButton::clicked, this, [this] { btPropagarClick(); });
  connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// The data set is a member and is destroyed before QDialog deletes its child widgets, so the grid
// has to let go of it first.
TFrmCompararFiliais::~TFrmCompararFiliais() { Grade->setDataSet(nullptr); }

// The reads block the event loop, so the label is repainted at once. User input is held back while
// events are processed; otherwise a click could start a second read or a propagation in the middle
// of this one.
void TFrmCompararFiliais::showStatus(const QString& text) {
  lStatus->setText(text);
  lStatus->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmCompararFiliais::Carregar() {
  BusyCursor busy;
  // A branch whose server did not answer is unreachable for the rest of the read, without another wait.
  DatabaseAction action(QStringLiteral("Comparar Filiais"));
  snapshots_.clear();
  // An unreachable branch still gets its entry, which keeps index i of the snapshots equal to grid
  // column i + 1.
  for (BranchId id : mainScreenBranches()) {
    showStatus(QStringLiteral("Lendo %1...").arg(branchOf(id).Name));
    snapshots_.push_back(readFamily(id, reference_, loginParams_));
  }
  fillRows();
  cOrigemChange();
}

// Rebuilds the table from the snapshots, one value per column and row. The row order here and in
// fieldOfRow must agree, or the marks would land on the wrong cells.
void TFrmCompararFiliais::fillRows() {
  cs_Comparacao.Close();
  cs_Comparacao.beginLoad();
  const auto appendRow = [this](const QString& caption, const auto& textOf) {
    cs_Comparacao.fieldAt(0).appendText(caption);
    for (size_t i = 0; i < snapshots_.size(); ++i) cs_Comparacao.fieldAt(int(i) + 1).appendText(textOf(snapshots_[i]));
  };
  for (const ComparedField& f : comparedFields())
    appendRow(QString::fromUtf8(f.label), [&f](const BranchSnapshot& s) { return cellText(s, QString::fromLatin1(f.name)); });
  appendRow(QString::fromUtf8(kCommissionsLabel), [](const BranchSnapshot& s) { return commissionsText(s); });
  appendRow(QString::fromUtf8(kFamilyCodesLabel), [](const BranchSnapshot& s) { return familyCodesText(s); });
  cs_Comparacao.endLoad();
}

const BranchSnapshot& TFrmCompararFiliais::source() const {
  // A combo without a selection has index -1, which is read as the first branch. With no snapshots
  // at() throws, so callers test for an empty list first.
  return snapshots_.at(size_t(std::max(0, cOrigem->currentIndex())));
}

QString TFrmCompararFiliais::fieldOfRow(int row) const {
  const auto& fields = comparedFields();
  // With twelve compared fields, rows 0 to 11 are columns, row 12 is the commissions and row 13
  // the codes.
  if (row < int(fields.size())) return QString::fromLatin1(fields[size_t(row)].name);
  return row == int(fields.size()) ? QString::fromUtf8(kCommissionsLabel) : QString::fromUtf8(kFamilyCodesLabel);
}

void TFrmCompararFiliais::cOrigemChange() {
  if (snapshots_.empty()) return;
  // The fields offered are those that differ somewhere; the codes row is shown, and what a
  // database lacks of it is inserted by Propagar.
  lCampos->clear();
  int differing = 0;
  std::vector<std::pair<QString, QString>> offered;  // name, caption
  for (const ComparedField& f : comparedFields()) offered.emplace_back(QString::fromLatin1(f.name), QString::fromUtf8(f.label));
  offered.emplace_back(QString::fromUtf8(kCommissionsLabel), QString::fromUtf8(kCommissionsLabel));
  for (const auto& [name, caption] : offered) {
    const bool anywhere = std::any_of(snapshots_.begin(), snapshots_.end(),
                                      [&](const BranchSnapshot& s) { return differs(source(), s, name); });
    if (!anywhere) continue;
    ++differing;
    auto* item = new QListWidgetItem(caption, lCampos);
    item->setData(Qt::UserRole, name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  QStringList notes;
  notes << (differing ? QStringLiteral("%1 campo(s) diferem da origem").arg(differing) : QStringLiteral("Nenhuma diferença nos campos"));
  for (const BranchSnapshot& s : snapshots_) {
    if (s.state == BranchSnapshot::State::Unreachable)
      notes << QStringLiteral("%1 inacessível: %2").arg(branchOf(s.branch).Name, engineReason(s.message).reason);
    else if (s.state == BranchSnapshot::State::Missing)
      notes << QStringLiteral("%1 sem o produto").arg(branchOf(s.branch).Name);
  }
  lStatus->setText(notes.join(QStringLiteral("; ")));
  Grade->viewport()->update();
}

// Column 0 holds the captions, so column 3 shows snapshot 2. A highlighted cell keeps its own
// look. The state is tested first, so a source that was not read appears grey and not as the
// source.
void TFrmCompararFiliais::GradeGetCellParams(CellParams& params) const {
  if (params.column <= 0 || snapshots_.empty() || params.highlighted) return;
  const BranchSnapshot& shown = snapshots_.at(size_t(params.column - 1));
  if (shown.state != BranchSnapshot::State::Read) {
    params.fontColor = kAbsent;
    params.font.setItalic(true);
  } else if (params.column - 1 == cOrigem->currentIndex()) {
    params.background = kSource;
  } else if (differs(source(), shown, fieldOfRow(params.row))) {
    params.background = kDiffers;
    params.font.setBold(true);
  }
}

// A branch can be listed twice after two propagations; only its presence counts.
bool TFrmCompararFiliais::wroteTo(BranchId branch) const {
  return std::find(written_.begin(), written_.end(), branch) != written_.end();
}

void TFrmCompararFiliais::btPropagarClick() {
  if (!SessionRights.Altera_Cadastro) {
    Dialogs::information(QStringLiteral("Sem permissão para alterar o cadastro."));
    return;
  }
  // A propagation that did not reach every database is finished before anything else.
  if (propagations_ && propagations_->unfinished()) {
    writeChange(lastPropagation_);
    return;
  }
  if (snapshots_.empty() || source().state != BranchSnapshot::State::Read) {
    Dialogs::information(QStringLiteral("A loja de origem não tem o produto."));
    return;
  }
  QStringList fields;  // only names of the compared list reach the statement
  for (int i = 0; i < lCampos->count(); ++i)
    if (lCampos->item(i)->checkState() == Qt::Checked) fields << lCampos->item(i)->data(Qt::UserRole).toString();
  QStringList lacking;  // the databases that lack codes of the source's family
  for (const BranchSnapshot& s : snapshots_)
    if (s.branch != source().branch && !missingCodes(source(), s).isEmpty()) lacking << branchOf(s.branch).Name;
  if (fields.isEmpty() && lacking.isEmpty()) {
    Dialogs::information(QStringLiteral("Escolha os campos a propagar."));
    return;
  }
  const std::vector<BranchId> targets = branchesToWrite(source(), snapshots_, fields);
  if (targets.empty() && lacking.isEmpty()) {
    Dialogs::information(QStringLiteral("Nenhuma loja difere da origem nos campos escolhidos."));
    return;
  }
  QStringList names;
  for (BranchId id : targets) names << branchOf(id).Name;
  QString question = names.isEmpty() ? QString()
                                     : QStringLiteral("Propagar %1 de %2 para %3?")
                                           .arg(fields.join(QStringLiteral(", ")), branchOf(source().branch).Name,
                                                names.join(QStringLiteral(", ")));
  if (!lacking.isEmpty())
    question += (question.isEmpty() ? QString() : QStringLiteral("\n")) +
                QStringLiteral("Inserir de %1 os códigos da família que faltam em %2?")
                    .arg(branchOf(source().branch).Name, lacking.join(QStringLiteral(", ")));
  if (!Dialogs::confirm(question)) return;

  {
    BusyCursor busy;
    showStatus(QStringLiteral("Lendo %1...").arg(branchOf(source().branch).Name));
    const QList<QVariantMap> sourceRows =
        lacking.isEmpty() ? QList<QVariantMap>{} : readFamilyRows(source().branch, reference_, loginParams_);
    lastPropagation_ = propagationIntent({reference_, fields, !lacking.isEmpty()}, source(), snapshots_, sourceRows,
                                         QDate::currentDate());
  }
  writeChange(lastPropagation_);
}

void TFrmCompararFiliais::writeChange(const ChangeIntent& intent) {
  const WritePlan plan = propagationPlan(intent, catalogueConnection);
  QStringList written;
  for (const DatabasePlan& d : plan.databases) written << d.target;
  if (!propagations_)
    propagations_ = std::make_unique<BranchChange>(*this, loginParams_, [this](const QString& target) {
      showStatus(target.isEmpty() ? QString() : QStringLiteral("Gravando %1...").arg(target));
    });
  propagations_->run(plan, QStringLiteral("Gravado em: %1.").arg(written.join(QStringLiteral(", "))));
  const auto& outcomes = propagations_->outcomes();
  for (size_t i = 0; i < outcomes.size() && i < plan.databases.size(); ++i)
    if (outcomes[i].state == WriteState::Written)
      for (BranchId id : mainScreenBranches())
        if (branchOf(id).Name == plan.databases[i].target) written_.push_back(id);
  Carregar();
}

}  // namespace mercalis

// "Divergências entre Filiais" of the "Exibir" menu, and the count of the families that differ
// in the bottom bar for holders of Altera_Cadastro.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTimer>

#include "platform/settings/ZelSettings.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/Named.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "screens/divergence/TFrmDivergencias.h"
#include "screens/main/TFormPrincipal.h"
#include "util/BackgroundWork.h"
#include "util/DatabaseReader.h"
#include "util/SupportFiles.h"

namespace mercalis {
namespace {

// The active branches of FILIAIS_PF as this machine reaches them.
std::vector<DivergenceBranch> mapped(const std::vector<std::pair<QString, QString>>& branches) {
  std::vector<DivergenceBranch> result;
  const ZelSettings settings = ZelSettings::read();
  for (const auto& [nome, db] : branches) result.emplace_back(nome, mapHostDatabaseName(db, settings));
  return result;
}

// The same, read with the user's login on a connection of the caller's own.
std::vector<DivergenceBranch> activeBranchesOf(const QString& support, const QStringList& login) {
  DatabaseReader reader(support, login);
  TKestIBQuery& rows = reader.read(activeBranchesSql());
  std::vector<std::pair<QString, QString>> branches;
  for (rows.First(); !rows.Eof(); rows.Next()) branches.emplace_back(rows.fieldAt(0).AsString(), rows.fieldAt(1).AsString());
  return mapped(branches);
}

}  // namespace

void TFormPrincipal::installDivergenceCommands() {
  DivergenciasFiliais1 = MenuExibir->addAction(QStringLiteral("Divergências entre Filiais"));
  DivergenciasFiliais1->setObjectName(QStringLiteral("DivergenciasFiliais1"));
  connect(DivergenciasFiliais1, &QAction::triggered, this, [this] { runCommand(DivergenciasFiliais1); });
  setCommandHandler(DivergenciasFiliais1, [this] { DivergenciasFiliais1Click(); });
  lDivergencias = named(new QLabel(eBarra), "lDivergencias");
  lDivergencias->setStyleSheet(QStringLiteral("color: rgb(176, 96, 0); font-weight: bold"));
  lDivergencias->setToolTip(QStringLiteral("Famílias com campos diferentes entre as filiais: Exibir > Divergências entre Filiais"));
  lDivergencias->hide();
  if (eBarra->layout()) eBarra->layout()->addWidget(lDivergencias);
}

void TFormPrincipal::DivergenciasFiliais1Click() {
  waitForDivergenceCheck();  // one check at a time writes the support database
  TFrmDivergencias dialog(mapped(activeBranches()), SupportDatabasePath(), AIBZEL.Params(), this);
  dialog.btVerificarClick();
  dialog.exec();
  showDivergenceCount();
}

void TFormPrincipal::waitForDivergenceCheck() {
  if (divergenceCheck_) divergenceCheck_->wait();
}

void TFormPrincipal::setDivergenceCount(int count) {
  lDivergencias->setText(QStringLiteral("%1 divergência(s)").arg(count));
  lDivergencias->setVisible(count > 0);
}

void TFormPrincipal::showDivergenceCount() {
  if (!lDivergencias) return;
  int count = 0;
  if (SessionRights.Altera_Cadastro) {
    try {
      BusyCursor busy;
      count = int(readDivergenceRecord(SupportDatabasePath(), AIBZEL.Params()).open.size());
    } catch (const std::exception&) {
      // A set without the tables, or a database out of reach: nothing to tell here.
    }
  }
  setDivergenceCount(count);
}

void TFormPrincipal::checkDivergencesInBackground() {
  if (!lDivergencias) return;
  setDivergenceCount(0);
  if (!SessionRights.Altera_Cadastro) return;
  // The branch list too is read there: over a slow link its statement alone costs round trips.
  const auto check = [support = SupportDatabasePath(), login = AIBZEL.Params()] {
    return int(checkLoggedChanges(activeBranchesOf(support, login), support, login).open.size());
  };
  if (PluginState.WebMode) {
    QTimer::singleShot(0, this, [this, check] {
      BusyCursor busy;
      try {
        setDivergenceCount(check());
      } catch (const std::exception&) {
        // Quiet, as at any other time the count cannot be read.
      }
    });
    return;
  }
  if (!divergenceCheck_) divergenceCheck_ = std::make_unique<BackgroundWork>(*this);
  divergenceCheck_->start([this, check]() -> BackgroundWork::Deliver {
    return [this, count = check()] { setDivergenceCount(count); };
  });
}

}  // namespace mercalis

#include "screens/privileges/TFrmPrivilegios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "data/ServerUsers.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/ZelSettings.h"
#include "screens/privileges/PrivilegeEditorRules.h"
#include "util/SupportFiles.h"

namespace mercalis {

TFrmPrivilegios::TFrmPrivilegios(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPrivilegios"));
  setWindowTitle(QStringLiteral("Privilégios do Usuário"));
  setFixedSize(579, 292);
  Qry_Suporte.Database = &IBDados;
  Qry_Suporte.Transaction = &Tra_Suporte;
  // The control pointers have no value before buildControls, so it comes first. connectControls
  // comes last so that its event filter also reaches the widgets buildLayout creates.
  buildControls();
  buildLayout();
  connectControls();
}

void TFrmPrivilegios::connectControls() {
  connect(eUsuarios, &QComboBox::activated, this, [this] { run([this] { Carregar(); }); });
  connect(eLoja, &QComboBox::activated, this, [this] { run([this] { Carregar(); }); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { run([this] { Gravar(); }); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(btCopiar, &QPushButton::clicked, this, [this] { run([this] { btCopiarClick(); }); });
  connect(btHistorico, &QPushButton::clicked, this, [this] { run([this] { btHistoricoClick(); }); });
  // The editor sees every key before its controls: Esc closes it from anywhere.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TFrmPrivilegios::Abrir(const QStringList& dbParams) {
  IBDados.Close();
  IBDados.Params().clear();
  IBDados.Params() << dbParams;
  dbParams_ = dbParams;
  const QString supportDatabase = SupportDatabasePath();
  IBDados.setDatabaseName(supportDatabase);
  IBDados.Open();
  eUsuarios->clear();
  eUsuarios->addItems(offeredUsers(ServerUserNames(ZelSettings::read(), supportDatabase)));
}

// Qt does not support exceptions that travel through its event handling, so they are caught here,
// at the edge of each action.
void TFrmPrivilegios::run(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Dialogs::error(messageOf(e));
  }
}

void TFrmPrivilegios::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // With no users the index is -1 and the current text is empty, which makes Gravar return without
  // saving.
  eUsuarios->setCurrentIndex(eUsuarios->count() > 0 ? 0 : -1);
  eLoja->setCurrentIndex(0);
  run([this] { Carregar(); });
}

bool TFrmPrivilegios::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace mercalis

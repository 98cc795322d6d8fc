/*
 * Builds one menu per module category and keeps the set of modules that are open. A module is
 * known by its position in modules_: the menu action passes that index to openModule, the module
 * receives it through callProc, and it comes back in moduleOpened and moduleClosed. Those two
 * calls, not openModule, change the open set, and each refreshes the status bar label and emits
 * openModulesChanged.
 */
#include "HostWindow.h"

#include "PlainWarning.h"
#include "platform/Error.h"

#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// The window that the exported C functions reach through instance(), since they have no object of
// their own; null while there is none.
HostWindow* current = nullptr;
}

HostWindow::HostWindow(std::vector<std::unique_ptr<ModuleLibrary>> modules, const Login& login)
    : modules_(std::move(modules)), login_(login) {
  current = this;
  setObjectName("HostWindow");
  setWindowTitle(QStringLiteral("ZEL - %1").arg(login_.user));
  auto* central = new QWidget(this);
  central->setObjectName("HostCentral");
  setCentralWidget(central);
  openLabel_ = new QLabel(this);
  openLabel_->setObjectName("OpenModules");
  statusBar()->addPermanentWidget(openLabel_);
  statusBar()->showMessage(login_.database);
  // The label must exist before showOpenModules writes to it, and modules_ is already filled by
  // the initializer list, which buildMenus relies on.
  buildMenus();
  showOpenModules();
}

HostWindow::~HostWindow() {
  // A window created later may have taken the place, and then it must stay.
  if (current == this) current = nullptr;
}

HostWindow* HostWindow::instance() { return current; }

void HostWindow::buildMenus() {
  QMap<QString, QMenu*> menus;
  for (size_t i = 0; i < modules_.size(); ++i) {
    const ModuleLibrary& module = *modules_[i];
    const QString category = module.category();
    // A reference into the map: an unknown category is inserted as a null pointer, and the menu
    // created next is stored through it, so later modules of that category share the menu.
    QMenu*& menu = menus[category];
    if (!menu) menu = menuBar()->addMenu(category);
    QAction* action = menu->addAction(module.description());
    action->setObjectName(QStringLiteral("Module%1").arg(i));
    action->setData(int(i));
    connect(action, &QAction::triggered, this, [this, i] { openModule(int(i)); });
  }
  QMenu* window = menuBar()->addMenu("Janela");
  window->addAction("Reposicionar", this, [this] {
    for (int index : open_) modules_[size_t(index)]->newPosition();
  });
  window->addAction("Sair", this, &QWidget::close);
}

void HostWindow::openModule(int index) {
  const ModuleLibrary& module = *modules_.at(size_t(index));
  try {
    module.callProc(module.description(), centralWidget(), index, login_.database, login_.user, login_.password);
  } catch (const mercalis::Error& e) {
    warnPlainly(this, windowTitle(), e.message());
  }
}

void HostWindow::closeEvent(QCloseEvent* event) {
  // The modules' screens are closed first, so each one tells its module and the host it is going.
  for (QWidget* screen : centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    screen->close();
  // Runs after the screens' close calls, while the window and its open set still exist to receive
  // moduleClosed.
  QMainWindow::closeEvent(event);
}

void HostWindow::moduleOpened(int index) {
  // A set, so a module that reports itself open twice is listed once and one moduleClosed removes
  // it.
  open_.insert(index);
  showOpenModules();
}

void HostWindow::moduleClosed(int index) {
  open_.remove(index);
  showOpenModules();
}

void HostWindow::showOpenModules() {
  QStringList names;
  // Goes through modules_ rather than the set, because QSet has no fixed order; the names thus
  // keep the order of loading.
  for (size_t i = 0; i < modules_.size(); ++i)
    if (open_.contains(int(i))) names << modules_[i]->description();
  openLabel_->setText(names.isEmpty() ? QStringLiteral("Nenhum módulo aberto")
                                      : QStringLiteral("Abertos: ") + names.join(", "));
  emit openModulesChanged();
}

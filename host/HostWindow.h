#pragma once
#include <QMainWindow>
#include <QSet>
#include <memory>
#include <vector>

#include "LoginDialog.h"
#include "ModuleLibrary.h"

class QLabel;

// The reference host: a main window whose menu lists the loaded modules; opening one hands it
// the central widget, the login and the module's index.
class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit HostWindow(std::vector<std::unique_ptr<ModuleLibrary>> modules, const Login& login);
  ~HostWindow() override;

  static HostWindow* instance();
  void openModule(int index);
  const std::vector<std::unique_ptr<ModuleLibrary>>& modules() const { return modules_; }
  bool isOpen(int index) const { return open_.contains(index); }

  // Called by the modules through the program's exports.
  void moduleOpened(int index);
  void moduleClosed(int index);

 signals:
  void openModulesChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void showOpenModules();

  std::vector<std::unique_ptr<ModuleLibrary>> modules_;
  Login login_;
  QSet<int> open_;
  QLabel* openLabel_;
};

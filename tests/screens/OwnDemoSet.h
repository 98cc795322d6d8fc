#pragma once
// A small demo set of its own for each test (the test writes to it), the main screen opened on
// its head office, and what those tests do alike.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <memory>

#include "fixtures/TestDatabaseSet.h"
#include "screens/MainScreenSession.h"

class QDialog;

namespace mercalis::test {

class OwnDemoSet : public ::testing::Test {
 protected:
  void SetUp() override;  // the set, and the screen for SYSDBA
  void TearDown() override;

  void openScreen(const QString& user);  // closes the one open first
  TFormPrincipal& screen() { return *session_->screen; }
  void execute(const QString& database, const QString& sql);
  // Runs `answer` on the modal dialog that `open` shows; false when none was shown.
  static bool withDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& answer);

  std::unique_ptr<TestDatabaseSet> set_;
  std::unique_ptr<MainScreenSession> session_;
};

}  // namespace mercalis::test

#pragma once
#include <QDialog>

class QLineEdit;

struct Login {
  QString database;
  QString user;
  QString password;
  bool passwordGiven = false;  // an empty password counts when it was given (the embedded engine needs none)
  bool complete() const { return !database.isEmpty() && !user.isEmpty() && passwordGiven; }
};

// Asks for the head-office database, the user and the password.
class LoginDialog : public QDialog {
  Q_OBJECT
 public:
  explicit LoginDialog(const Login& prefill, QWidget* parent = nullptr);
  Login login() const;

 private:
  QLineEdit* database_;
  QLineEdit* user_;
  QLineEdit* password_;
};

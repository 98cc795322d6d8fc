/*
 * Shows the three login fields, filled from a partial Login, and hands back what they hold when
 * asked. OK and Cancel only end the dialog with accepted or rejected, so the caller must check the
 * result of exec() before it uses login().
 */
#include "LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

LoginDialog::LoginDialog(const Login& prefill, QWidget* parent) : QDialog(parent) {
  setObjectName("LoginDialog");
  setWindowTitle("ZEL - Acesso");
  database_ = new QLineEdit(prefill.database, this);
  database_->setObjectName("eBanco");
  database_->setMinimumWidth(320);
  user_ = new QLineEdit(prefill.user, this);
  user_->setObjectName("eUsuario");
  password_ = new QLineEdit(prefill.password, this);
  password_->setObjectName("eSenha");
  password_->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow("Banco de dados:", database_);
  form->addRow("Usuário:", user_);
  form->addRow("Senha:", password_);
  form->addRow(buttons);
  (prefill.user.isEmpty() ? user_ : password_)->setFocus();
}

Login LoginDialog::login() const {
  // The names lose surrounding blanks but the password is kept as typed, since a blank may belong
  // to it. The final true marks it as given, so an empty password field is a valid answer.
  return {database_->text().trimmed(), user_->text().trimmed(), password_->text(), true};
}

#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace mercalis {
namespace {

Dialogs::Responder& responder() {
  static Dialogs::Responder instance;
  return instance;
}

// A QPointer turns null when its widget is destroyed, so a later box simply has no parent instead
// of a dangling one.
QPointer<QWidget>& parentWidget() {
  static QPointer<QWidget> instance;
  return instance;
}

QString captionOr(const QString& caption) {
  return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

// A message box whose text is shown exactly as given: server and engine messages may hold
// markup (even <img src=file:...>) that must never be rendered nor make Qt read a file.
int plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
             QMessageBox::StandardButtons buttons, const QString& details = {}) {
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDetailedText(details);  // always plain text
  return box.exec();
}

}  // namespace

void Dialogs::setResponder(Responder r) { responder() = std::move(r); }
void Dialogs::setParent(QWidget* parent) { parentWidget() = parent; }

Dialogs::Answer Dialogs::ask(const Request& request) {
  if (responder()) return responder()(request);
  QWidget* parent = parentWidget();
  Answer answer;
  switch (request.kind) {
    case Kind::Information:
      plainBox(parent, QMessageBox::Information, captionOr(request.caption), request.text, QMessageBox::Ok);
      break;
    case Kind::Error:
      plainBox(parent, QMessageBox::Critical, captionOr(request.caption), request.text, QMessageBox::Ok, request.details);
      break;
    case Kind::Confirmation:
      answer.accepted = plainBox(parent, QMessageBox::Question, captionOr(request.caption), request.text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
      break;
    case Kind::Input: {
      QInputDialog box(parent);
      box.setWindowTitle(request.caption);
      box.setLabelText(request.text);
      for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
      box.setTextValue(request.value);
      answer.accepted = box.exec() == QDialog::Accepted;
      answer.value = answer.accepted ? box.textValue() : QString();
      break;
    }
    case Kind::SaveFile: {
      QString filter;
      const QString file = QFileDialog::getSaveFileName(parent, request.caption, {}, request.value, &filter);
      answer.accepted = !file.isEmpty();
      answer.value = file.isEmpty() ? QString() : file + QStringLiteral(";;") + filter;
      break;
    }
  }
  return answer;
}

void Dialogs::information(const QString& text, const QString& caption) {
  // Request takes the caption before the text, the reverse of this method's parameters.
  ask({Kind::Information, caption, text, {}});
}

void Dialogs::error(const QString& text, const QString& caption, const QString& details) {
  ask({Kind::Error, caption.isEmpty() ? QStringLiteral("Erro") : caption, text, {}, details});
}

bool Dialogs::confirm(const QString& text, const QString& caption) {
  return ask({Kind::Confirmation, caption, text, {}}).accepted;
}

bool Dialogs::input(const QString& caption, const QString& prompt, QString& value) {
  Answer answer = ask({Kind::Input, caption, prompt, value});
  // On cancel the caller's value stays as it was.
  if (answer.accepted) value = answer.value;
  return answer.accepted;
}

QString Dialogs::saveFileName(const QString& caption, const QString& filters, QString* chosenFilter) {
  const Answer answer = ask({Kind::SaveFile, caption, {}, filters});
  if (!answer.accepted) return {};
  // An answer without ";;" leaves the chosen filter empty; a cancelled dialog leaves the caller's
  // variable untouched.
  if (chosenFilter) *chosenFilter = answer.value.section(QStringLiteral(";;"), 1);
  return answer.value.section(QStringLiteral(";;"), 0, 0);
}

}  // namespace mercalis

#include "platform/dialogs/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace mercalis {
namespace {

Dialogs::Responder& responder() {
  static Dialogs::Responder instance;
  return instance;
}

QPointer<QWidget>& parentWidget() {
  static QPointer<QWidget> instance;
  return instance;
}

QString captionOr(const QString& caption) {
  return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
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
      QMessageBox::information(parent, captionOr(request.caption), request.text, QMessageBox::Ok);
      break;
    case Kind::Error:
      QMessageBox::critical(parent, captionOr(request.caption), request.text, QMessageBox::Ok);
      break;
    case Kind::Confirmation:
      answer.accepted = QMessageBox::question(parent, captionOr(request.caption), request.text,
                                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
      break;
    case Kind::Input: {
      bool ok = false;
      answer.value = QInputDialog::getText(parent, request.caption, request.text, QLineEdit::Normal,
                                           request.value, &ok);
      answer.accepted = ok;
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
  ask({Kind::Information, caption, text, {}});
}

void Dialogs::error(const QString& text, const QString& caption) {
  ask({Kind::Error, caption.isEmpty() ? QStringLiteral("Erro") : caption, text, {}});
}

bool Dialogs::confirm(const QString& text, const QString& caption) {
  return ask({Kind::Confirmation, caption, text, {}}).accepted;
}

bool Dialogs::input(const QString& caption, const QString& prompt, QString& value) {
  Answer answer = ask({Kind::Input, caption, prompt, value});
  if (answer.accepted) value = answer.value;
  return answer.accepted;
}

QString Dialogs::saveFileName(const QString& caption, const QString& filters, QString* chosenFilter) {
  const Answer answer = ask({Kind::SaveFile, caption, {}, filters});
  if (!answer.accepted) return {};
  if (chosenFilter) *chosenFilter = answer.value.section(QStringLiteral(";;"), 1);
  return answer.value.section(QStringLiteral(";;"), 0, 0);
}

}  // namespace mercalis

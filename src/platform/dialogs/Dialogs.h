#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace mercalis {

// Every message and input box of the module goes through here. A responder installed by the
// tests receives each box instead of the user and answers it.
class Dialogs {
 public:
  enum class Kind { Information, Error, Confirmation, Input, SaveFile };
  struct Request {
    Kind kind;
    QString caption;
    QString text;   // message, or the prompt of an input box
    QString value;  // the input box's initial value; the save dialog's file filters
    QString details;  // an error's text for support, behind the box's "Mostrar detalhes..."
  };
  struct Answer {
    bool accepted = true;  // OK or Yes
    QString value;         // the input box's value; the chosen file
  };
  using Responder = std::function<Answer(const Request&)>;

  static void information(const QString& text, const QString& caption = {});
  static void error(const QString& text, const QString& caption = {}, const QString& details = {});
  static bool confirm(const QString& text, const QString& caption = {});  // Yes / No
  // OK / Cancel; on OK the value holds the typed text.
  static bool input(const QString& caption, const QString& prompt, QString& value);
  // The file to write, chosen in a save dialog; empty when cancelled. The answer may carry
  // the filter chosen after a ";;" ("Planilha (*.xlsx)").
  static QString saveFileName(const QString& caption, const QString& filters, QString* chosenFilter = nullptr);

  static void setResponder(Responder responder);  // empty: real Qt boxes
  static void setParent(QWidget* parent);         // owner of the real boxes

 private:
  static Answer ask(const Request& request);
};

// Installs a responder for the life of a scope (tests).
class ScopedResponder {
 public:
  explicit ScopedResponder(Dialogs::Responder responder) { Dialogs::setResponder(std::move(responder)); }
  ~ScopedResponder() { Dialogs::setResponder({}); }
};

}  // namespace mercalis

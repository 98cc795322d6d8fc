#pragma once
// A host window that opens the module through the CallProc export as a host does, with every
// box of the module recorded and answered with OK. The last screen opened closes with it.
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "platform/dialogs/Dialogs.h"

namespace mercalis {
class TFormPrincipal;
}

namespace mercalis::test {

class RecordingHost {
 public:
  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // Closes the screen open so far, then CallProc with these texts in Windows-1252 (a null
  // pointer for std::nullopt); the screen it opened. boxes then holds this call's boxes.
  TFormPrincipal* callProc(const std::optional<QString>& database, const std::optional<QString>& user,
                           const std::optional<QString>& password);
  void closeScreen();  // as the host closes it, and lets it go

  std::vector<Dialogs::Request> boxes;
  QWidget window;

 private:
  ScopedResponder responder_;
};

}  // namespace mercalis::test

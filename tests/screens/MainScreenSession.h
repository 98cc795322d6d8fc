#pragma once
// A host window with the module's main screen opened in it through CallProc, as a host does,
// and every message box of the module recorded and answered with OK (a Yes/No box with
// answerYes). The session starts with the whole list in and the login's check of the branches
// over, as tests of what it holds expect, unless told to begin while the list still loads.
#include <QString>
#include <QWidget>
#include <vector>

#include "platform/dialogs/Dialogs.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {

class TestDatabaseSet;

// Runs one changing statement on a database of the set, committed.
void executeOn(const TestDatabaseSet& set, const QString& database, const QString& sql);

class MainScreenSession {
 public:
  MainScreenSession(const QString& databaseName, const QString& user, const QString& password = {},
                    bool waitForList = true);
  ~MainScreenSession();  // closes the screen if it is still open

  template <typename T>
  T* control(const char* name) const {
    return screen ? screen->findChild<T*>(QLatin1String(name)) : nullptr;
  }
  void close();                      // closes the screen as the host would, and lets it go
  void waitForWholeList() const;     // the events until the list's load is over
  QList<int> listedCodes() const;    // CODIGO of every row of the whole list, in view order
  int codeAtCursor() const;

  std::vector<Dialogs::Request> boxes;
  std::vector<bool> busyCursorAtBox;  // per box: the hourglass was still up while it showed
  bool answerYes = true;
  QWidget host;
  TFormPrincipal* screen = nullptr;

 private:
  ScopedResponder responder_;
};

}  // namespace mercalis::test

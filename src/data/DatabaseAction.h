#pragma once
// One user action over databases (a list refresh, a read of every branch). A server that has
// not answered in time during the action is not called again before it ends: every later
// connect or call to it fails at once with the message of that first wait, so an action pays for
// a silent server once. Messages of waits name the action. Actions live on the thread that runs
// them (the user-interface thread); one opened inside another shares what the outer one knows.
#include <QString>
#include <map>

namespace mercalis {

class DatabaseAction {
 public:
  explicit DatabaseAction(const QString& what);  // what the user asked for: "Carregar a lista de produtos"
  ~DatabaseAction();
  DatabaseAction(const DatabaseAction&) = delete;
  DatabaseAction& operator=(const DatabaseAction&) = delete;

  // The name of the innermost open action of this thread; empty when none is open.
  static QString current();
  // The message of the wait with which the server of this connection string already failed in
  // the open action; empty when it has not (or no action is open).
  static QString timedOut(const QString& connectionString);
  // Notes that the server of this connection string did not answer in time (the data layer).
  static void noteTimeout(const QString& connectionString, const QString& message);

  // The server part of a connection string ("host", "host/port"), or the path of an embedded database.
  static QString serverOf(const QString& connectionString);

 private:
  DatabaseAction* outer_;
  QString what_;
  std::map<QString, QString> silent_;  // server -> message of its first wait
};

}  // namespace mercalis

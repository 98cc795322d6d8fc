/*
 * Links the open actions of a thread into a stack through a thread-local head, and stores in them
 * the servers that timed out. Since a timeout is noted in the whole chain, it outlives the nested
 * action that met it. Actions must close in reverse order of opening.
 */
#include "data/DatabaseAction.h"

namespace mercalis {

namespace {
thread_local DatabaseAction* innermost = nullptr;
}

DatabaseAction::DatabaseAction(const QString& what) : outer_(innermost), what_(what) { innermost = this; }

DatabaseAction::~DatabaseAction() { innermost = outer_; }

QString DatabaseAction::current() { return innermost ? innermost->what_ : QString(); }

QString DatabaseAction::serverOf(const QString& connectionString) {
  const qsizetype colon = connectionString.indexOf(u':');
  // "SRV:C:\x.fdb" gives "srv"; "C:\x.fdb" stays whole, its case kept.
  return colon > 1 ? connectionString.left(colon).toLower() : connectionString;  // a colon at 1: a drive
}

QString DatabaseAction::timedOut(const QString& connectionString) {
  const QString server = serverOf(connectionString);
  for (const DatabaseAction* a = innermost; a; a = a->outer_) {
    const auto found = a->silent_.find(server);
    if (found != a->silent_.end()) return found->second;
  }
  return {};
}

void DatabaseAction::noteTimeout(const QString& connectionString, const QString& message) {
  const QString server = serverOf(connectionString);
  // emplace leaves an existing entry alone, so the first message for a server stands.
  for (DatabaseAction* a = innermost; a; a = a->outer_) a->silent_.emplace(server, message);
}

}  // namespace mercalis

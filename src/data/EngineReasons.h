#pragma once
// The database engine's common failures in a clerk's words. The engine speaks English, names
// files and constraints ("I/O error during "open" operation for file ...", "Dynamic SQL Error"),
// and its messages reach the module as text, also through the web server; this reads that
// text. The engine's own text stays where support reads it (the pending record).
#include <QString>
#include <exception>

#include "platform/Error.h"

namespace mercalis {

enum class EngineFailure {
  DatabaseMissing,      // the database file is not there, or the server cannot open it
  DatabaseUnreachable,  // its server cannot be reached
  LinkLost,             // the connection broke during the work
  RowInUse,             // another user's transaction holds the row
  ValueRefused,         // a rule of the table refused a value (check, not null, reference, size)
  CodeTaken,            // a unique or primary key already holds the value
  StatementRefused,     // the database did not accept a statement (unknown table or column...)
  NoPermission,         // the login may not do it in that database
  LoginRefused,         // the server does not know the login or its password
  Other,
};

struct EngineReason {
  EngineFailure failure = EngineFailure::Other;
  QString reason;  // no full stop, to follow a branch's name: "o código 5 já existe nessa loja"
  QString advice;  // what the clerk can do, a sentence
};

// An unknown message gives its first line as the reason (the module's own messages are
// Portuguese already).
EngineReason engineReason(const QString& engineMessage);

// A step over several branches that stopped at one before anything was written, to raise:
// "Não foi possível <doing> na loja <branch>: <reason>.", "Nada foi gravado.", the advice; the
// failure's own message goes to the details.
Error stoppedBeforeWriting(const QString& branch, const QString& doing, const std::exception& failure);

}  // namespace mercalis

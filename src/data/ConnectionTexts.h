#pragma once
// The texts a connection is opened with, checked before the engine sees them: beyond these
// lengths the engine fails with its own internals ("Internal error when using clumplet API",
// "Firebird::string - length exceeds predefined limit") instead of saying what is too long.
#include <QString>

namespace mercalis {

constexpr int kMaxDatabaseNameLength = 1024;  // characters of a connection string
constexpr int kMaxUserNameLength = 31;        // a Firebird 3 login name
constexpr int kMaxPasswordBytes = 255;        // one item of the engine's parameter block (UTF-8)

// What is wrong with the texts in the user's words, the first problem found; empty when none.
// An empty (or blank) database name is one: no database was given.
QString connectionTextProblem(const QString& databaseName, const QString& user, const QString& password);

}  // namespace mercalis

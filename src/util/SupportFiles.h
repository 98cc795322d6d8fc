#pragma once
// Small shared operations that reach outside the product tables: a one-value query on a
// private connection, the support database's connection string, and digits of a text.
#include <QString>

namespace mercalis {

class TKestIBDatabase;

// The first column of the first row as text; empty when the result has no row. Runs on a
// private connection with the same database name and parameters; raises its errors.
QString QueryScalar(const TKestIBDatabase& connection, const QString& sql);

// DBSuporte of [General], else DatabaseServer + ":" + the default support path (mapped through
// DatabaseRoot like every catalogue path).
QString SupportDatabasePath();

// The text without every character that is not 0 to 9.
QString DigitsOnly(const QString& text);

}  // namespace mercalis

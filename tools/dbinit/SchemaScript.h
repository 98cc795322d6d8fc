#pragma once
// The DDL files of schema/ and the statements they hold.
#include <QString>
#include <QStringList>

#include "dbinit/SetLayout.h"

namespace mercalis::dbinit {

// The script's statements, in order: "--" comments dropped, one statement per ';'.
QStringList splitStatements(const QString& script);

// Every statement that builds a database of the kind, read from the schema folder.
QStringList schemaStatements(DatabaseKind kind, const QString& schemaDir = QStringLiteral(MERCALIS_SCHEMA_DIR));

}  // namespace mercalis::dbinit

#pragma once
// The DDL files of schema/ and the statements they hold.
#include <QString>
#include <QStringList>

#include "dbinit/SetLayout.h"

namespace mercalis::dbinit {

// The script's statements, in order: "--" comments dropped, one statement per ';', or per the
// terminator that "SET TERM X ;" sets until the next SET TERM.
QStringList splitStatements(const QString& script);

// The schema folder beside the running program: schema/ of a build tree (the program there or
// one folder below), or share/mercalis/ of an installed tree (the program in bin/).
QString defaultSchemaDir();

// The statements of one file of the schema folder.
QStringList scriptStatements(const QString& fileName, const QString& schemaDir = defaultSchemaDir());

// Every statement that builds a database of the kind, read from the schema folder.
QStringList schemaStatements(DatabaseKind kind, const QString& schemaDir = defaultSchemaDir());

}  // namespace mercalis::dbinit

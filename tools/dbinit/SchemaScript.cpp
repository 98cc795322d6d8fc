#include "dbinit/SchemaScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Error.h"
#include "platform/ProgramFolder.h"

namespace mercalis::dbinit {
namespace {

QStringList scriptFiles(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::Branch: return {QStringLiteral("produtos.sql"), QStringLiteral("branch.sql")};
    case DatabaseKind::Support: return {QStringLiteral("support.sql")};
    case DatabaseKind::DistributionCentre: return {QStringLiteral("produtos.sql"), QStringLiteral("cd.sql")};
  }
  return {};
}

}  // namespace

QStringList splitStatements(const QString& script) {
  QString code;
  for (const QString& line : script.split(QLatin1Char('\n'))) {
    const qsizetype comment = line.indexOf(QLatin1String("--"));
    code += (comment < 0 ? line : line.left(comment)) + QLatin1Char('\n');
  }
  QStringList statements;
  for (const QString& chunk : code.split(QLatin1Char(';'))) {
    const QString statement = chunk.trimmed();
    if (!statement.isEmpty()) statements << statement;
  }
  return statements;
}

QString defaultSchemaDir() {
  const QDir programDir(programFolder());
  const QString marker = scriptFiles(DatabaseKind::Support).first();
  for (const char* candidate : {"schema", "../schema", MERCALIS_SCHEMA_FROM_BIN}) {
    const QString folder = QDir::cleanPath(programDir.filePath(QString::fromLatin1(candidate)));
    if (QFileInfo::exists(folder + QLatin1Char('/') + marker)) return folder;
  }
  return QDir::cleanPath(programDir.filePath(QStringLiteral(MERCALIS_SCHEMA_FROM_BIN)));
}

QStringList schemaStatements(DatabaseKind kind, const QString& schemaDir) {
  QStringList statements;
  for (const QString& name : scriptFiles(kind)) {
    QFile file(schemaDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
      throw Error(QStringLiteral("Cannot read the schema file %1: %2").arg(file.fileName(), file.errorString()));
    statements << splitStatements(QString::fromUtf8(file.readAll()));
  }
  return statements;
}

}  // namespace mercalis::dbinit

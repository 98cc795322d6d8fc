#include "dbinit/SchemaScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Error.h"
#include "platform/ProgramFolder.h"

namespace mercalis::dbinit {
namespace {

QStringList scriptFiles(DatabaseKind kind) {
  switch (kind) {
    case DatabaseKind::Branch:
      return {QStringLiteral("produtos.sql"), QStringLiteral("branch.sql"), QStringLiteral("branch-operations.sql"),
              QStringLiteral("branch-history.sql"), QStringLiteral("branch-history-trigger.sql")};
    case DatabaseKind::Support:
      return {QStringLiteral("support.sql"), QStringLiteral("support-rights-history.sql"), QStringLiteral("support-rights.sql"),
              QStringLiteral("support-pending.sql"), QStringLiteral("support-pending-procedures.sql"),
              QStringLiteral("support-divergences.sql")};
    case DatabaseKind::DistributionCentre: return {QStringLiteral("produtos.sql"), QStringLiteral("cd.sql")};
  }
  return {};
}

}  // namespace

QStringList splitStatements(const QString& script) {
  QString code;
  for (const QString& line : script.split(QLatin1Char('\n'))) {
    // The cut ignores quotes, so a script must not hold "--" inside a string literal.
    const qsizetype comment = line.indexOf(QLatin1String("--"));
    code += (comment < 0 ? line : line.left(comment)) + QLatin1Char('\n');
  }
  // "SET TERM X Y": the statements that follow end with X (a procedure's body holds ';').
  static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
  QStringList statements;
  QString terminator = QStringLiteral(";");
  qsizetype from = 0;
  // For "SET TERM ^ ;" the piece before ';' is "SET TERM ^", so '^' becomes the terminator and a
  // body full of ';' stays whole up to the next '^'. "SET TERM ; ^" then restores ';'. Text after
  // the last terminator still counts as a statement.
  while (from < code.size()) {
    qsizetype end = code.indexOf(terminator, from);
    if (end < 0) end = code.size();
    const QString statement = code.mid(from, end - from).trimmed();
    // Advances by the terminator that ended this piece, so it must come before the terminator is
    // changed.
    from = end + terminator.size();
    const QRegularExpressionMatch term = setTerm.match(statement);
    if (term.hasMatch())
      terminator = term.captured(1);
    else if (!statement.isEmpty())
      statements << statement;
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
  // With no marker file found, the built-in folder is returned anyway, and the later read fails
  // with an error naming that path.
  return QDir::cleanPath(programDir.filePath(QStringLiteral(MERCALIS_SCHEMA_FROM_BIN)));
}

QStringList scriptStatements(const QString& fileName, const QString& schemaDir) {
  QFile file(schemaDir + QLatin1Char('/') + fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Cannot read the schema file %1: %2").arg(file.fileName(), file.errorString()));
  return splitStatements(QString::fromUtf8(file.readAll()));
}

QStringList schemaStatements(DatabaseKind kind, const QString& schemaDir) {
  QStringList statements;
  for (const QString& name : scriptFiles(kind)) statements << scriptStatements(name, schemaDir);
  return statements;
}

}  // namespace mercalis::dbinit

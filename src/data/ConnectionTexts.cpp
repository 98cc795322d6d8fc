/*
 * Tests the three connection texts in a fixed order, database name, then user, then password, and
 * words only the first failure for the user.
 */
#include "data/ConnectionTexts.h"

namespace mercalis {

QString connectionTextProblem(const QString& databaseName, const QString& user, const QString& password) {
  if (databaseName.trimmed().isEmpty()) return QStringLiteral("Nenhum banco de dados foi informado.");
  if (databaseName.size() > kMaxDatabaseNameLength)
    return QStringLiteral("O nome do banco de dados tem %1 caracteres; o máximo é %2.")
        .arg(databaseName.size())
        .arg(kMaxDatabaseNameLength);
  if (user.size() > kMaxUserNameLength)
    return QStringLiteral("O nome do usuário tem %1 caracteres; o máximo é %2.").arg(user.size()).arg(kMaxUserNameLength);
  // Measured in encoded bytes, not characters: 128 letters "é" make 256 bytes and are refused.
  if (password.toUtf8().size() > kMaxPasswordBytes)
    return QStringLiteral("A senha é longa demais: o máximo é %1 bytes.").arg(kMaxPasswordBytes);
  return {};
}

}  // namespace mercalis

/*
 * Repoints an existing connection at the support database with the login from the settings, then
 * opens it. A failed open is rethrown as an Error naming the settings file and its login keys.
 */
#include "data/SupportConnection.h"

#include "data/TKestIBDatabase.h"
#include "platform/Error.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis {

void pointAtSupportDatabase(TKestIBDatabase& database) {
  const ZelSettings settings = ZelSettings::read();
  // Must come first: setDatabaseName raises on a different name while connected.
  database.Close();
  database.setDatabaseName(supportConnectionString(settings));
  // paramValue returns the first matching line, so an old user_name left here would win.
  database.Params().clear();
  database.Params() << QStringLiteral("user_name=") + settings.supportUser
                    << QStringLiteral("password=") + settings.supportPassword;
}

void connectSupportDatabase(TKestIBDatabase& database) {
  pointAtSupportDatabase(database);
  try {
    database.Open();
  } catch (const std::exception& e) {
    throw Error(QStringLiteral("A conexão de suporte, com o usuário e a senha de SupportUser e SupportPassword "
                               "da seção [Mercalis] de %1, foi recusada:\n%2")
                    .arg(ZelSettings::read().filePath, messageOf(e)));
  }
}

}  // namespace mercalis

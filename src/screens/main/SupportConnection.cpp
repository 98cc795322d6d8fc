/*
 * Points a database object at the support database named in the settings, with that database's
 * user and password, and leaves it closed.
 */
#include "screens/main/SupportConnection.h"

#include "data/TKestIBDatabase.h"
#include "platform/settings/ZelSettings.h"
#include "plugin/Branch.h"

namespace mercalis {

void pointAtSupportDatabase(TKestIBDatabase& database) {
  const ZelSettings settings = ZelSettings::read();
  // Closed first, since the name and login below apply to the next connection.
  database.Close();
  database.setDatabaseName(supportConnectionString(settings));
  // Drops earlier login entries, which would otherwise stay beside the new ones.
  database.Params().clear();
  database.Params() << QStringLiteral("user_name=") + settings.supportUser
                    << QStringLiteral("password=") + settings.supportPassword;
}

}  // namespace mercalis

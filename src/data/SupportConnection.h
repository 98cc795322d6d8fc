#pragma once

namespace mercalis {

class TKestIBDatabase;

// Disconnects the connection and points it at the support database with the main screen's
// own login, both read from the settings now.
void pointAtSupportDatabase(TKestIBDatabase& database);
// The same, then connects; a refusal says it was that login, not the user's own, that failed.
void connectSupportDatabase(TKestIBDatabase& database);

}  // namespace mercalis

// The web-server transport's requests. Until the transport is built no request is sent:
// a login counts as accepted and a statement loads nothing, so an Open on the web server
// ends with "Missing data provider or data packet".
#include "data/TKestIBDatabase.h"
#include "data/TZELAppDataSet.h"

namespace mercalis {

QString TKestIBDatabase::LoginToWebServer() { return QStringLiteral("true"); }

void TZELAppDataSet::ExecuteOnWebServer(const QString& sql, bool showWait) { Close(); }

}  // namespace mercalis

#include "zel-webserver/LoginCheck.h"

#include <QRegularExpression>

#include "data/firebird/FbCore.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis::gateway {

using namespace Firebird;
using fb::guarded;
using fb::Status;
using fb::util;

std::optional<ServerDatabase> serverDatabaseOf(const QString& db) {
  // A colon at 1 is a drive letter's, so a host name has two characters at least.
  static const QRegularExpression name(
      QStringLiteral("^((?:[A-Za-z0-9._-]{2,}|\\[[0-9A-Fa-f:.]+\\])(?:/[A-Za-z0-9._-]+)?):(.+)$"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = name.match(db);
  if (!match.hasMatch()) return std::nullopt;
  return ServerDatabase{match.captured(1), match.captured(2)};
}

namespace {

IProvider* dispatcher() {
  static IProvider* instance = fb::master()->getDispatcher();
  return instance;
}

}  // namespace

void checkLogin(const QString& db, const QString& user, const QString& password) {
  const std::optional<ServerDatabase> target = serverDatabaseOf(db);
  if (!target) return;
  const int connectTimeout = ZelSettings::read().databaseConnectTimeout;
  guarded([&] {
    Status status;
    IXpbBuilder* spb = util()->getXpbBuilder(&status, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    struct Disposed {
      IXpbBuilder* builder;
      ~Disposed() { builder->dispose(); }
    } disposed{spb};
    spb->insertTag(&status, isc_spb_utf8_filename);
    // Both are always stated, empty ones too: the client fills what is left out from ISC_USER
    // and ISC_PASSWORD of the environment, which must never log anybody in.
    spb->insertString(&status, isc_spb_user_name, user.toUtf8().constData());
    spb->insertString(&status, isc_spb_password, password.toUtf8().constData());
    // The server then checks the login against the security database that db names.
    spb->insertString(&status, isc_spb_expected_db, target->path.toUtf8().constData());
    spb->insertInt(&status, isc_spb_connect_timeout, connectTimeout);
    const QByteArray service = (target->server + QStringLiteral(":service_mgr")).toUtf8();
    IService* attached = dispatcher()->attachServiceManager(
        &status, service.constData(), spb->getBufferLength(&status), spb->getBuffer(&status));
    try {
      attached->detach(&status);
    } catch (const FbException&) {
      attached->release();  // the login was accepted; the detach's failure is of no interest
    }
  });
}

bool isLoginRefusal(const QString& engineMessage) {
  return engineMessage.startsWith(QLatin1String("Your user name and password are not defined"));
}

}  // namespace mercalis::gateway

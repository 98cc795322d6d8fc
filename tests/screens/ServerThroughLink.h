#pragma once
// The test server through a simulated link (the relay of bench/relay), and a copy of a server
// set's settings that leads every connection of the module through it, for as long as the
// object lives.
#include <QString>
#include <memory>

#include "fixtures/TestDatabaseSet.h"
#include "relay/LinkRelay.h"
#include "screens/EditedSettings.h"

namespace mercalis::test {

struct ServerThroughLink {
  // `moreSettings`: lines added after DatabaseServer ("\nDatabaseTimeout=2").
  ServerThroughLink(const TestDatabaseSet& set, relay::LinkOptions options, const QString& moreSettings = {}) {
    const QString server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
    link = std::make_unique<relay::LinkRelay>(server.toStdString(), 3050, options);
    viaLink = QStringLiteral("127.0.0.1/%1").arg(link->port());
    settings = std::make_unique<EditedSettings>(set.iniPath(), "DatabaseServer=" + server,
                                                "DatabaseServer=" + viaLink + moreSettings);
  }
  // A connection string of the set through the link.
  QString through(const QString& connection) const { return viaLink + connection.mid(connection.indexOf(u':')); }

  std::unique_ptr<relay::LinkRelay> link;
  QString viaLink;
  std::unique_ptr<EditedSettings> settings;
};

}  // namespace mercalis::test

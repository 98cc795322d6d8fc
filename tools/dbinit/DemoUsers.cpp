/*
 * Turns the users named in the demo's rights rows into accounts of the embedded engine and
 * describes the outcome in one line of text. setUpDemoUsers reads the names from the support
 * database and adds them through the service; demoUsersReport later asks the service which
 * accounts exist. Both start with the same isFullDemo and server tests, so the report matches what
 * was done.
 */
#include "dbinit/DemoUsers.h"

#include <QRandomGenerator>
#include <QStringList>

#include "data/firebird/FbApi.h"
#include "dbinit/DbInit.h"
#include "platform/dataset/DataSet.h"

namespace mercalis::dbinit {
namespace {

// Collects the first column of each row as text, in the order the query returns them; no rows give
// an empty list.
QStringList queryNames(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction, const QString& sql) {
  fb::StatementHandle statement(attachment, transaction, sql);
  DataSet rows;
  statement.fetchAll({}, rows);
  QStringList names;
  for (rows.First(); !rows.Eof(); rows.Next()) names << rows.fieldAt(0).AsString();
  return names;
}

bool isFullDemo(const Options& options) { return options.demo && !options.branchesOnly; }

// The users of the demo rights.
QStringList demoRightsUsers(const Options& options, const Result& result) {
  auto attachment = fb::AttachmentHandle::attach(result.supportDatabase, options.user, options.password);
  fb::TransactionHandle transaction(*attachment);
  // A user can have several rights rows; distinct yields each name once, so addUser is not called
  // twice for it.
  const QStringList users = queryNames(
      *attachment, transaction, QStringLiteral("select distinct usuario from autoriza_produtos order by usuario"));
  transaction.commit();
  return users;
}

}  // namespace

void setUpDemoUsers(const Options& options, const Result& result) {
  if (!isFullDemo(options)) return;
  const QStringList users = demoRightsUsers(options, result);
  if (!options.server.isEmpty()) return;
  auto service = fb::ServiceHandle::attach({}, options.user, options.password);
  for (const QString& user : users) {
    // 64 random bits written in base 36; the password is neither returned nor reported.
    const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
    service->addUser(user, password, result.supportDatabase);
  }
}

QString demoUsersReport(const Options& options, const Result& result) {
  if (!isFullDemo(options)) return {};
  if (!options.server.isEmpty())
    return QStringLiteral("Demo users: no accounts created on the server %1; its privilege editor lists the "
                          "server's own accounts.\n")
        .arg(options.server);
  auto service = fb::ServiceHandle::attach({}, options.user, options.password);
  // The names are read back from the security database, not from the rights rows, so the text
  // shows the accounts really present.
  return QStringLiteral("Demo users %1 are accounts of the security database %2, where the privilege editor "
                        "lists them.\n")
      .arg(service->userNames(result.supportDatabase).join(QStringLiteral(", ")), result.supportDatabase);
}

}  // namespace mercalis::dbinit

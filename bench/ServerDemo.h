#pragma once
// What the list benchmarks share: the main screen's list statement and the bare statement of
// its texts, the demo head office made once on the test server (MERCALIS_TEST_SERVER,
// MERCALIS_TEST_SYSDBA_PASSWORD; MERCALIS_BENCH_PRODUCTS products, default 300,000), and the
// list run on a connection by the screen's own classes.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "BenchMain.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/firebird/InlineTextCursor.h"
#include "dbinit/DbInit.h"
#include "plugin/Branch.h"
#include "screens/main/ProductListSql.h"

namespace mercalis::bench {

// The screen's statement: ordinary products of the four families.
inline QString listSql() {
  PriceTypeChoice priceType;
  priceType.normal = true;
  return productListSql(priceType, {true, true, true});
}

// The floor of reading every text of the list: one statement bringing them inline as VARCHAR.
inline QString inlineTextsSql() {
  const QString sql = listSql();
  const QString where = QStringLiteral("From Produtos Where");
  return QStringLiteral("select cast(obs as varchar(%1) character set win1252) from produtos where ")
             .arg(fb::InlineTextCursor::kInlineBytes) +
         sql.mid(sql.indexOf(where) + where.size()) + QStringLiteral(" and obs is not null");
}

struct ServerSet {
  QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/mercalis-bench-XXXXXX")};
  QString server, password;
  QString path;  // the head office's path on the server
};

// The demo head office on the server, made at first use; null without a test server.
inline ServerSet* demoOnServer(std::unique_ptr<ServerSet>& slot) {
  if (slot) return slot.get();
  const QString server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
  const QString password = qEnvironmentVariable("MERCALIS_TEST_SYSDBA_PASSWORD");
  if (server.isEmpty() || password.isEmpty()) return nullptr;
  slot = std::make_unique<ServerSet>();
  slot->server = server;
  slot->password = password;
  dbinit::Options options;
  options.folder = slot->folder.path();
  options.demo = true;
  options.products = benchProducts();
  options.branchesOnly = true;
  options.server = server;
  options.password = password;
  const QString headOffice = dbinit::createDatabaseSet(options).branchDatabases[size_t(BranchId::Dorval)];
  slot->path = headOffice.mid(headOffice.indexOf(u':') + 1);
  return slot.get();
}

// The screen's connection, transaction and list query on a connection string.
struct ProductList {
  TKestIBDatabase database{QStringLiteral("AIBZEL")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery query{QStringLiteral("Qry_Produtos")};

  ProductList(const QString& connection, const QString& password) {
    database.setDatabaseName(connection);
    database.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + password;
    database.Open();
    query.Database = &database;
    query.Transaction = &transaction;
    query.SQL().setText(listSql());
  }
  void open() {
    transaction.setActive(false);
    transaction.setActive(true);
    query.Close();
    query.Open();
  }
  void readInBackground() {
    while (query.unreadCount() > 0) QCoreApplication::processEvents();
  }
};

}  // namespace mercalis::bench

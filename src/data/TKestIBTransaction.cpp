#include "data/TKestIBTransaction.h"

#include "data/TKestIBDatabase.h"
#include "data/firebird/FbApi.h"
#include "platform/Error.h"

namespace mercalis {

namespace {

const QString kNotActive = QStringLiteral("Transaction is not active");

}  // namespace

TKestIBTransaction::TKestIBTransaction(TKestIBDatabase* defaultDatabase) { setDefaultDatabase(defaultDatabase); }

TKestIBTransaction::~TKestIBTransaction() {
  handle_.reset();  // rolls back what is open
  if (database_) database_->unregisterTransaction(this);
}

void TKestIBTransaction::setDefaultDatabase(TKestIBDatabase* database) {
  if (database == database_) return;
  // The open handle belongs to the old database's attachment, so the switch has to wait until it
  // ends.
  if (handle_) throw Error(QStringLiteral("Transaction is active"));
  if (database_) database_->unregisterTransaction(this);
  database_ = database;
  if (database_) database_->registerTransaction(this);
}

bool TKestIBTransaction::webMode() const { return database_ && database_->webMode(); }

TKestIBDatabase& TKestIBTransaction::requireDatabase() const {
  if (!database_) throw Error(QStringLiteral("Database not assigned"));
  return *database_;
}

void TKestIBTransaction::StartTransaction() {
  if (webMode()) return;
  TKestIBDatabase& database = requireDatabase();
  if (handle_) throw Error(QStringLiteral("Transaction is active"));
  // attachment() raises when there is no direct connection; unlike setActive, this does not open
  // one.
  handle_ = std::make_shared<fb::TransactionHandle>(database.attachment());
}

void TKestIBTransaction::Commit() {
  if (webMode()) return;
  if (!handle_) throw Error(kNotActive);
  // If the commit raises, handle_ is kept, so setActive(false) can still roll the work back.
  handle_->commit();
  handle_.reset();
}

bool TKestIBTransaction::Active() const { return !webMode() && handle_ && handle_->isOpen(); }

void TKestIBTransaction::setActive(bool active) {
  if (webMode()) return;
  TKestIBDatabase& database = requireDatabase();
  if (!database.Connected()) database.Open();
  if (database.webMode()) return;  // the connect may have switched to the web server
  if (active) {
    if (!handle_) StartTransaction();
  } else if (handle_) {
    // Gone also when the engine refuses the roll back: its destructor releases it.
    auto ending = std::move(handle_);
    ending->rollback();
  }
}

fb::TransactionHandle& TKestIBTransaction::handle() {
  if (!handle_) throw Error(kNotActive);
  return *handle_;
}

std::shared_ptr<fb::TransactionHandle> TKestIBTransaction::sharedHandle() {
  if (!handle_) throw Error(kNotActive);
  return handle_;
}

void TKestIBTransaction::handOver() {
  if (!handle_) throw Error(kNotActive);
  handle_.reset();
}

void TKestIBTransaction::commitAndHandOver() {
  if (!handle_) throw Error(kNotActive);
  handle_->commitRetaining();
  handOver();
}

void TKestIBTransaction::databaseDisconnecting() { handle_.reset(); }

void TKestIBTransaction::databaseDestroyed() {
  handle_.reset();
  // Cleared so the destructor does not unregister from a database that no longer exists.
  database_ = nullptr;
}

}  // namespace mercalis

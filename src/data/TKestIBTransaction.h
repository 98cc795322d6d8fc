#pragma once
#include <memory>

namespace mercalis {

namespace fb {
class TransactionHandle;
}
class TKestIBDatabase;

// A transaction on its default database; every operation does nothing in web-server mode.
class TKestIBTransaction {
 public:
  explicit TKestIBTransaction(TKestIBDatabase* defaultDatabase = nullptr);
  ~TKestIBTransaction();  // rolls back what is open
  TKestIBTransaction(const TKestIBTransaction&) = delete;
  TKestIBTransaction& operator=(const TKestIBTransaction&) = delete;

  TKestIBDatabase* DefaultDatabase() const { return database_; }
  void setDefaultDatabase(TKestIBDatabase* database);

  void StartTransaction();  // raises when one is open
  void Commit();            // raises when none is open
  bool Active() const;
  void setActive(bool active);

  // Data layer only.
  fb::TransactionHandle& handle();            // raises when none is open
  std::shared_ptr<fb::TransactionHandle> sharedHandle();  // raises when none is open
  // Leaves the open transaction to those who share its handle (a query whose rows are still
  // coming, or that reads its BLOBs later); this component is then inactive. commitAndHandOver
  // commits the work first.
  void handOver();
  void commitAndHandOver();
  void databaseDisconnecting();               // the attachment is going: drop the handle
  void databaseDestroyed();                   // the default database is gone

 private:
  bool webMode() const;
  TKestIBDatabase& requireDatabase() const;
  TKestIBDatabase* database_ = nullptr;
  std::shared_ptr<fb::TransactionHandle> handle_;
};

}  // namespace mercalis

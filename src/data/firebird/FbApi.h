#pragma once
// Thin RAII layer over the Firebird OO API (firebird/Interface.h), SQL dialect 3,
// lc_ctype WIN1252. Every engine error raises mercalis::Error carrying the engine's own
// message text. Only src/data/ and tools/ include this header; screens use the TKest classes.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/DeferredText.h"

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace mercalis {
class DataSet;
}

namespace mercalis::fb {

class TransactionHandle;

// True when the connection string names a server ("server:path"); a bare path or a drive
// letter is the embedded engine.
bool throughServer(const QString& connectionString);

// One database attachment.
class AttachmentHandle {
 public:
  // connectionString is "server:path", or a path alone for the embedded engine; a role adds the
  // rights granted to it, when the user holds it. A server that
  // does not answer the connect is given up after DatabaseConnectTimeout of the settings, and
  // every later call on the attachment after DatabaseTimeout without an answer (CallWatchdog.h).
  static std::unique_ptr<AttachmentHandle> attach(const QString& connectionString, const QString& user,
                                                  const QString& password, const QString& role = {});
  // Creates the database file (WIN1252 default character set, dialect 3, page size 8192).
  static std::unique_ptr<AttachmentHandle> create(const QString& connectionString, const QString& user,
                                                  const QString& password);
  ~AttachmentHandle();  // detaches; an open transaction is rolled back first
  AttachmentHandle(const AttachmentHandle&) = delete;
  AttachmentHandle& operator=(const AttachmentHandle&) = delete;

  // Runs one statement without parameters in a transaction of its own, committed (DDL).
  void executeImmediate(const QString& sql);

  // True once a call was abandoned for want of an answer (DatabaseTimeout of the settings) or
  // the connection broke: nothing sent on this attachment can succeed any more.
  bool lost() const;

  struct Impl;
  Impl& impl() { return *d_; }

 private:
  explicit AttachmentHandle(std::unique_ptr<Impl> d);
  static std::unique_ptr<AttachmentHandle> open(const QString& connectionString, const QString& user,
                                                const QString& password, const QString& role, bool create);
  std::unique_ptr<Impl> d_;
};

// A transaction with the server's default options.
class TransactionHandle {
 public:
  explicit TransactionHandle(AttachmentHandle& attachment);  // starts it
  // A read-write snapshot transaction that waits for a row another transaction holds this many
  // seconds at most, then fails with a lock conflict.
  TransactionHandle(AttachmentHandle& attachment, int lockTimeoutSeconds);
  ~TransactionHandle();                                       // rolls back when still open
  TransactionHandle(const TransactionHandle&) = delete;
  TransactionHandle& operator=(const TransactionHandle&) = delete;
  void commit();
  void rollback();
  bool isOpen() const;
  // Commits the work done so far and goes on in the same snapshot, so the BLOBs that this
  // transaction fetched stay readable.
  void commitRetaining();
  // The bytes of a BLOB that a fetch in this transaction delivered, by its 8-byte id.
  void readBlob(uint64_t id, std::string& out);
  // Runs f on the engine's attachment and this transaction under the attachment's call limit,
  // engine failures raised as mercalis::Error: for the Firebird layer's own files.
  void callEngine(const std::function<void(Firebird::IAttachment*, Firebird::ITransaction*)>& f);

  struct Impl;
  Impl& impl() { return *d_; }

 private:
  std::unique_ptr<Impl> d_;
};

// What a prepared statement's parameter takes, as the engine described it.
struct ParameterShape {
  enum class Kind { Text, SmallInt, Integer, BigInt, Float, Date, Time, Timestamp, Blob, Other };
  Kind kind = Kind::Other;
  unsigned length = 0;  // bytes of a text (one per Windows-1252 character)
  int scale = 0;        // of an exact numeric: the digits after the point, negated
};

// A prepared statement. Parameters are bound positionally as real parameters of their
// QVariant's type: int/long long (integer), double, QString (text, refused when Windows-1252
// cannot hold it), QDate, QDateTime, QTime; a null or invalid QVariant binds NULL.
class StatementHandle {
 public:
  StatementHandle(AttachmentHandle& attachment, TransactionHandle& transaction, const QString& sql);
  ~StatementHandle();
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;

  // The rows the statement inserted, updated or deleted (0 for a SELECT).
  uint64_t execute(const QVariantList& params = {});
  // The same without asking for the count, which costs a round trip to a server.
  void executeOnly(const QVariantList& params = {});
  std::vector<ParameterShape> parameterShapes() const;
  // Reads every row of a SELECT into the dataset (fields defined from the result's metadata:
  // name, type, size, origin "RELATION.FIELD"; text BLOBs as memo text). With
  // keepDefinedFields the dataset's own data fields are kept and filled by name instead.
  // With textBlobs, text BLOBs are loaded as ids that it reads when needed (DeferredText.h).
  void fetchAll(const QVariantList& params, DataSet& into, bool keepDefinedFields = false,
                std::unique_ptr<DeferredTextSource> textBlobs = {});
  // fetchAll a part at a time, for a load that goes on after the dataset opened (RowFeed.h):
  // openInto prepares the dataset as fetchAll does and runs the statement; fetchInto appends the
  // next rows, up to `rows` of them or until the deadline has passed, and gives false once no
  // row is left; the dataset's endLoad is the caller's. A failure raises with the cursor closed,
  // the rows already appended kept (a failure of openInto closes the dataset).
  void openInto(const QVariantList& params, DataSet& into, bool keepDefinedFields = false,
                std::unique_ptr<DeferredTextSource> textBlobs = {});
  bool fetchInto(int rows, std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  // A fetch that comes to hold more than this many bytes of values stops with an error
  // (0: no bound); a server answering for others keeps one result from taking its memory.
  void limitHeldBytes(size_t bytes);

  struct Impl;

 private:
  uint64_t run(const QVariantList& params, bool count);
  std::unique_ptr<Impl> d_;
};

// The services API of an engine, for its users: "host:service_mgr" over TCP, or the embedded
// engine's service manager when the host is empty. A security database names the database that
// holds the users (one that serves as its own security database); empty: the engine's own.
class ServiceHandle {
 public:
  static std::unique_ptr<ServiceHandle> attach(const QString& host, const QString& user, const QString& password);
  ~ServiceHandle();  // detaches
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;

  QStringList userNames(const QString& securityDatabase = {});  // as the engine lists them
  void addUser(const QString& name, const QString& password, const QString& securityDatabase = {});
  void deleteUser(const QString& name, const QString& securityDatabase = {});

  struct Impl;

 private:
  explicit ServiceHandle(std::unique_ptr<Impl> d);
  std::unique_ptr<Impl> d_;
};

}  // namespace mercalis::fb

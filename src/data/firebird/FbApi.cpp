#include "data/firebird/FbApi.h"

#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <set>

#include "data/DatabaseAction.h"
#include "data/firebird/BlobIo.h"
#include "data/firebird/CallWatchdog.h"
#include "data/firebird/FbCore.h"
#include "data/firebird/InputMessage.h"
#include "data/firebird/ResultLoader.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DeferredText.h"
#include "platform/settings/ZelSettings.h"
#include "platform/text/Win1252.h"

namespace mercalis::fb {

using namespace Firebird;

// Fetched on the first call and kept for the life of the process; the static local makes that
// first call safe from several threads at once.
IMaster* master() {
  static IMaster* instance = fb_get_master_interface();
  return instance;
}

IUtil* util() {
  static IUtil* instance = master()->getUtilInterface();
  return instance;
}

// Tries the bytes as UTF-8 and takes them as Windows-1252 when they do not decode. An accented
// Windows-1252 letter followed by a plain one, such as E3 6F for "ão", is not valid UTF-8, so such
// a text falls through to the second reading.
QString engineMessage(IStatus* status) {
  char buffer[8192];
  util()->formatStatus(buffer, sizeof buffer, status);
  QByteArray bytes(buffer, qsizetype(strnlen(buffer, sizeof buffer)));
  // File names arrive as the client wrote them (UTF-8); the rest is in the connection's set.
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoder returns a lazy object; converting it to QString here is what runs the decoding, so
  // hasError() below has a result to report. With auto it would be asked too early.
  QString text = utf8(bytes);
  return utf8.hasError() ? win1252::toQString(bytes.constData(), size_t(bytes.size())) : text;
}

// The colon must stand at index 2 or later: "srv:/data/a.fdb" gives 3 and is a server, "C:\a.fdb"
// gives 1 and is a drive, and a path without a colon gives -1. A host name of one letter is
// therefore taken for a drive.
bool throughServer(const QString& connectionString) { return connectionString.indexOf(u':') > 1; }

namespace {

IProvider* dispatcher() {
  static IProvider* instance = master()->getDispatcher();
  return instance;
}

// Statement text goes out in the character set that ParameterBlock declares for the connection;
// the two must change together.
QByteArray sqlBytes(const QString& sql) { return win1252::fromQString(sql); }

// Connections through a server compress their wire protocol when the settings say so.
bool compressesWire(const QString& connectionString) {
  return throughServer(connectionString) && ZelSettings::read().wireCompression;
}

// The parameter block of an attachment: credentials, WIN1252 text, dialect 3.
class ParameterBlock {
 public:
  // The block must live until the attach call has returned, because buffer() points into memory
  // that the builder owns and the destructor disposes.
  ParameterBlock(Status& status, const QString& user, const QString& password, const QString& role, bool creating,
                 bool compressWire, int connectTimeoutSeconds)
      : builder_(util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0)) {
    // Declares the strings of this block and the database name as UTF-8, which is why open() and
    // the lines below use toUtf8() while SQL text goes as Windows-1252.
    builder_->insertTag(&status, isc_dpb_utf8_filename);
    // Both are always stated, empty ones too: the client fills what is left out from
    // ISC_USER and ISC_PASSWORD of the environment, which must never log anybody in.
    builder_->insertString(&status, isc_dpb_user_name, user.toUtf8().constData());
    builder_->insertString(&status, isc_dpb_password, password.toUtf8().constData());
    if (!role.isEmpty()) builder_->insertString(&status, isc_dpb_sql_role_name, role.toUtf8().constData());
    builder_->insertString(&status, isc_dpb_lc_ctype, "WIN1252");
    builder_->insertInt(&status, isc_dpb_sql_dialect, 3);
    if (compressWire) builder_->insertString(&status, isc_dpb_config, "WireCompression=true");
    // A server that does not answer the connect is given up after this long.
    builder_->insertInt(&status, isc_dpb_connect_timeout, connectTimeoutSeconds);
    // These two shape a new database file and have no place in a plain attach.
    if (creating) {
      builder_->insertString(&status, isc_dpb_set_db_charset, "WIN1252");
      builder_->insertInt(&status, isc_dpb_page_size, 8192);
    }
    // Read only after the last insertion, since a further one could move or lengthen the builder's
    // buffer.
    length_ = builder_->getBufferLength(&status);
    buffer_ = builder_->getBuffer(&status);
  }
  ~ParameterBlock() { builder_->dispose(); }
  unsigned length() const { return length_; }
  const unsigned char* buffer() const { return buffer_; }

 private:
  IXpbBuilder* builder_;
  unsigned length_ = 0;
  const unsigned char* buffer_ = nullptr;
};

// Ends an interface that the engine frees on success, releasing it when the engine refuses.
template <typename Interface, typename End>
void endQuietly(Interface*& object, End end) {
  // The pointer is taken by reference and left null on return, after success and after an engine
  // refusal alike, so ending the same object twice does nothing the second time.
  if (!object) return;
  try {
    Status status;
    end(object, status);
  } catch (const FbException&) {
    // A refused end leaves our reference in place, so it is dropped here. The engine's error goes
    // no further, which lets destructors use this function.
    object->release();
  }
  object = nullptr;
}

void rollbackTransaction(ITransaction* transaction, Status& status) { transaction->rollback(&status); }

QString secondsText(long long seconds) {
  return seconds == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(seconds);
}

// A wait that was given up, as the user reads it: the action it happened in comes first. The
// action then calls that server no more (DatabaseAction.h).
QString givenUp(const QString& connectionString, const QString& text) {
  // With the action "Salvar" and the text "O banco de dados...", the message reads "Salvar: o
  // banco de dados...": the first letter is lowered because it no longer opens the sentence.
  // Without an action the text stays as it is.
  const QString action = DatabaseAction::current();
  const QString message = action.isEmpty() ? text : action + QStringLiteral(": ") + text.left(1).toLower() + text.mid(1);
  DatabaseAction::noteTimeout(connectionString, message);
  return message;
}

// Walks the status vector, a list of a type followed by its value that ends with isc_arg_end. A
// counted string takes three slots (type, length, pointer) and the others two; a wrong step would
// read a value as a type. Codes further down the vector count too, not just the first.
bool hasErrorCode(IStatus* status, const std::set<intptr_t>& codes) {
  for (const intptr_t* v = status->getErrors(); *v != isc_arg_end; v += *v == isc_arg_cstring ? 3 : 2)
    if (*v == isc_arg_gds && codes.count(v[1])) return true;
  return false;
}

// Errors after which the connection is gone: nothing sent on it can succeed any more.
bool losesConnection(IStatus* status) {
  static const std::set<intptr_t> codes = {isc_network_error, isc_net_read_err,       isc_net_write_err,
                                           isc_conn_lost,     isc_lost_db_connection, isc_att_shutdown};
  return hasErrorCode(status, codes);
}

// How the client reports a server that did not answer the connect in time.
bool connectGivenUp(IStatus* status) {
  static const std::set<intptr_t> codes = {isc_connect_reject, isc_network_error, isc_net_read_err};
  return hasErrorCode(status, codes);
}

}  // namespace

// ---------------------------------------------------------------- attachment

struct AttachmentHandle::Impl {
  // Null until open() has connected; the destructor ends it and takes its place as the last thing
  // to go, after the transactions.
  IAttachment* attachment = nullptr;
  QString name;                       // the connection string, as messages name the database
  std::chrono::seconds callLimit{0};  // the longest wait for an answer; 0: no limit
  // Not set back between fetches: the watchdog looks for a change in it, not for a particular
  // value.
  std::atomic<uint64_t> answers{0};   // advanced with every row a fetch loop gets
  bool lost = false;                  // abandoned, or the connection broke
  // Holds exactly the transactions whose owner points here; the constructor of TransactionHandle
  // adds them and dropOwner removes them. The pointers are not owned.
  std::set<TransactionHandle::Impl*> openTransactions;
  ~Impl();

  // Runs f, engine calls on this attachment, under the call limit (progress: a fetch loop's
  // answers). An engine failure leaves as mercalis::Error with the engine's message, a call
  // the watchdog abandoned with one that names the database and the wait.
  template <typename F>
  decltype(auto) call(F&& f, const std::atomic<uint64_t>* progress = nullptr) {
    CNumbers cNumbers;  // as in guarded()
    CallWatch watch(attachment, callLimit, progress);
    struct LostWhenAbandoned {
      const CallWatch& watch;
      bool& lost;
      ~LostWhenAbandoned() { lost = lost || watch.fired(); }
    } note{watch, lost};
    try {
      return std::forward<F>(f)();
    } catch (const FbException& e) {
      if (watch.fired())
        throw Error(givenUp(name, QStringLiteral("O banco de dados %1 não respondeu em %2; a operação foi abandonada.")
                                      .arg(name, secondsText(callLimit.count()))));
      lost = lost || losesConnection(e.getStatus());
      throw Error(engineMessage(e.getStatus()));
    }
  }
};

namespace {

// Engine calls on the attachment of owner, or unwatched when that attachment is already gone.
template <typename F>
decltype(auto) callOn(AttachmentHandle::Impl* owner, F&& f) {
  return owner ? owner->call(std::forward<F>(f)) : guarded(std::forward<F>(f));
}

// endQuietly under the call limit of owner, so that ending never hangs on a silent server.
template <typename Interface, typename End>
void endWatched(AttachmentHandle::Impl* owner, Interface*& object, End end) {
  // Used by destructors, so an engine error is swallowed by endQuietly and a timeout is noted for
  // the current action instead of thrown. A null owner means that the transaction has ended or the
  // attachment is gone, and there is nothing to watch.
  if (!owner) return endQuietly(object, end);
  CallWatch watch(owner->attachment, owner->callLimit);
  endQuietly(object, end);
  if (watch.fired())
    givenUp(owner->name, QStringLiteral("O banco de dados %1 não respondeu em %2 ao encerrar; a operação foi abandonada.")
                             .arg(owner->name, secondsText(owner->callLimit.count())));
  owner->lost = owner->lost || watch.fired();
}

}  // namespace

struct TransactionHandle::Impl {
  // Set while the transaction is open and its attachment lives. Whoever ends either of them must
  // call dropOwner, or the attachment's set would keep a dangling pointer.
  AttachmentHandle::Impl* owner = nullptr;
  ITransaction* transaction = nullptr;
  void end(bool commit);
  void dropOwner() {
    if (owner) owner->openTransactions.erase(this);
    owner = nullptr;
  }
};

// Rolls back what is still open before detaching. Each TransactionHandle may outlive this object:
// it is left with a null transaction and a null owner, so isOpen() is false and its own destructor
// has nothing to end.
AttachmentHandle::Impl::~Impl() {
  // Copy: ending a transaction removes it from the set.
  auto open = openTransactions;
  for (TransactionHandle::Impl* t : open) {
    endWatched(this, t->transaction, rollbackTransaction);
    t->dropOwner();
  }
  // The watchdog may still cancel on the attachment while its detach returns: the interface is
  // kept until the watch is gone.
  IAttachment* kept = attachment;
  if (kept) kept->addRef();
  endWatched(this, attachment, [](IAttachment* a, Status& s) { a->detach(&s); });
  if (kept) kept->release();
}

AttachmentHandle::AttachmentHandle(std::unique_ptr<Impl> d) : d_(std::move(d)) {}
AttachmentHandle::~AttachmentHandle() = default;

std::unique_ptr<AttachmentHandle> AttachmentHandle::open(const QString& connectionString, const QString& user,
                                                         const QString& password, const QString& role, bool create) {
  // A server that did not answer earlier in the same action is not waited for again.
  if (const QString known = DatabaseAction::timedOut(connectionString); !known.isEmpty()) throw Error(known);
  const ZelSettings settings = ZelSettings::read();
  const auto start = std::chrono::steady_clock::now();
  CNumbers cNumbers;  // as in guarded()
  try {
    Status status;
    ParameterBlock dpb(status, user, password, role, create, compressesWire(connectionString),
                       settings.databaseConnectTimeout);
    auto impl = std::make_unique<Impl>();
    impl->name = connectionString;
    impl->callLimit = std::chrono::seconds(settings.databaseTimeout);
    const QByteArray name = connectionString.toUtf8();
    impl->attachment = create ? dispatcher()->createDatabase(&status, name.constData(), dpb.length(), dpb.buffer())
                              : dispatcher()->attachDatabase(&status, name.constData(), dpb.length(), dpb.buffer());
    return std::unique_ptr<AttachmentHandle>(new AttachmentHandle(std::move(impl)));
  } catch (const FbException& e) {
    // The client gives up a silent server with "connection rejected by remote interface".
    if (connectGivenUp(e.getStatus()) &&
        std::chrono::steady_clock::now() - start >= std::chrono::seconds(settings.databaseConnectTimeout))
      throw Error(givenUp(connectionString, QStringLiteral("O servidor do banco de dados %1 não respondeu em %2 ao conectar.")
                                                .arg(connectionString, secondsText(settings.databaseConnectTimeout))));
    throw Error(engineMessage(e.getStatus()));
  }
}

std::unique_ptr<AttachmentHandle> AttachmentHandle::attach(const QString& connectionString, const QString& user,
                                                           const QString& password, const QString& role) {
  return open(connectionString, user, password, role, false);
}

std::unique_ptr<AttachmentHandle> AttachmentHandle::create(const QString& connectionString, const QString& user,
                                                           const QString& password) {
  return open(connectionString, user, password, {}, true);
}

// Tells only what earlier calls found out; it sends nothing to the server.
bool AttachmentHandle::lost() const { return d_->lost; }

// Start, execution and commit run in one call and share one limit, so a long DDL statement counts
// against the same wait as its commit.
void AttachmentHandle::executeImmediate(const QString& sql) {
  QByteArray text = sqlBytes(sql);
  d_->call([&] {
    Status status;
    ITransaction* transaction = d_->attachment->startTransaction(&status, 0, nullptr);
    try {
      d_->attachment->execute(&status, transaction, unsigned(text.size()), text.constData(), 3, nullptr, nullptr,
                              nullptr, nullptr);
      transaction->commit(&status);
    } catch (...) {
      // Also reached when the commit fails, as the engine frees the transaction only on success.
      // The rollback uses a Status of its own and raises no engine error, so the rethrow below
      // still carries the first failure.
      endQuietly(transaction, rollbackTransaction);
      throw;
    }
  });
}

// ---------------------------------------------------------------- transaction

void TransactionHandle::Impl::end(bool commit) {
  // If the engine refuses, the exception leaves before the two lines at the end: the transaction
  // stays open and registered, the caller may try again, and otherwise the destructor rolls it
  // back.
  if (!transaction) throw Error(QStringLiteral("Transaction is not active"));
  callOn(owner, [&] {
    Status status;
    if (commit)
      transaction->commit(&status);
    else
      transaction->rollback(&status);
  });
  transaction = nullptr;  // the engine released it
  dropOwner();
}

TransactionHandle::TransactionHandle(AttachmentHandle& attachment) : d_(std::make_unique<Impl>()) {
  AttachmentHandle::Impl& owner = attachment.impl();
  if (!owner.attachment) throw Error(QStringLiteral("Cannot perform operation -- DB is not open"));
  d_->transaction = owner.call([&] {
    Status status;
    return owner.attachment->startTransaction(&status, 0, nullptr);
  });
  // Registered only after a successful start; when startTransaction throws, the attachment never
  // hears of this object.
  d_->owner = &owner;
  owner.openTransactions.insert(d_.get());
}

TransactionHandle::TransactionHandle(AttachmentHandle& attachment, int lockTimeoutSeconds)
    : d_(std::make_unique<Impl>()) {
  AttachmentHandle::Impl& owner = attachment.impl();
  if (!owner.attachment) throw Error(QStringLiteral("Cannot perform operation -- DB is not open"));
  d_->transaction = owner.call([&] {
    Status status;
    IXpbBuilder* tpb = util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
    try {
      for (unsigned char tag : {isc_tpb_concurrency, isc_tpb_write, isc_tpb_wait}) tpb->insertTag(&status, tag);
      tpb->insertInt(&status, isc_tpb_lock_timeout, std::max(1, lockTimeoutSeconds));
      ITransaction* t = owner.attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status));
      tpb->dispose();
      return t;
    } catch (...) {
      tpb->dispose();
      throw;
    }
  });
  d_->owner = &owner;
  owner.openTransactions.insert(d_.get());
}

// After commit(), rollback() or the end of the attachment both pointers are null and this does
// nothing.
TransactionHandle::~TransactionHandle() {
  endWatched(d_->owner, d_->transaction, rollbackTransaction);
  d_->dropOwner();
}

void TransactionHandle::commit() { d_->end(true); }
void TransactionHandle::rollback() { d_->end(false); }
bool TransactionHandle::isOpen() const { return d_->transaction != nullptr; }

// The handle and its registration stay as they are, since the engine keeps the same transaction
// interface.
void TransactionHandle::commitRetaining() {
  if (!d_->transaction) throw Error(QStringLiteral("Transaction is not active"));
  callOn(d_->owner, [&] {
    Status status;
    d_->transaction->commitRetaining(&status);
  });
}

void TransactionHandle::readBlob(uint64_t id, std::string& out) {
  if (!d_->transaction || !d_->owner) throw Error(QStringLiteral("Transaction is not active"));
  ISC_QUAD quad;
  // The id is the BLOB's ISC_QUAD carried in an integer byte for byte; copying it back the same
  // way keeps it free of byte order questions.
  std::memcpy(&quad, &id, sizeof quad);
  d_->owner->call([&] {
    Status status;
    ByteBuffer bytes;
    fb::readBlob(status, d_->owner->attachment, d_->transaction, quad, bytes);
    // Filled only after the whole BLOB has been read, so a failed read leaves out as it was.
    out.assign(bytes.data(), bytes.size());
  });
}

// f borrows both pointers for the duration of the call. It must not end the transaction or detach,
// as the handles would go on using the freed interfaces.
void TransactionHandle::callEngine(const std::function<void(IAttachment*, ITransaction*)>& f) {
  if (!d_->transaction || !d_->owner) throw Error(QStringLiteral("Transaction is not active"));
  d_->owner->call([&] { f(d_->owner->attachment, d_->transaction); });
}

// ---------------------------------------------------------------- statement

struct StatementHandle::Impl {
  IAttachment* attachment = nullptr;
  TransactionHandle& transaction;
  IStatement* statement = nullptr;
  bool hasCursor = false;
  IMessageMetadata* output = nullptr;
  unsigned outputCount = 0;
  std::unique_ptr<InputMessage> input;
  std::vector<unsigned char> outputBuffer;
  size_t heldBytesLimit = 0;
  // The rows under way (openInto): the loader with the status it reads BLOBs through, the cursor.
  Status loadStatus;
  std::unique_ptr<ResultLoader> loader;
  IResultSet* cursor = nullptr;
  DataSet* into = nullptr;

  explicit Impl(TransactionHandle& t) : transaction(t) {}
  ~Impl() {
    endWatched(owner(), cursor, [](IResultSet* r, Status& st) { r->close(&st); });
    if (output) output->release();
    endWatched(owner(), statement, [](IStatement* s, Status& st) { s->free(&st); });
  }

  // Null once the transaction has ended; callers then go through callOn or endWatched, which
  // accept that.
  AttachmentHandle::Impl* owner() { return transaction.impl().owner; }

  // Looks the pointer up anew for each use, so a statement run after a commit gets this error and
  // not a stale interface.
  ITransaction* activeTransaction() {
    ITransaction* t = transaction.impl().transaction;
    if (!t) throw Error(QStringLiteral("Transaction is not active"));
    return t;
  }
};

// A failure part way leaves some members null, and the destructor of Impl copes with that: it
// frees just what was obtained.
StatementHandle::StatementHandle(AttachmentHandle& attachment, TransactionHandle& transaction, const QString& sql)
    : d_(std::make_unique<Impl>(transaction)) {
  QByteArray text = sqlBytes(sql);
  d_->attachment = attachment.impl().attachment;
  if (!d_->attachment) throw Error(QStringLiteral("Cannot perform operation -- DB is not open"));
  ITransaction* t = d_->activeTransaction();
  callOn(d_->owner(), [&] {
    Status status;
    d_->statement = d_->attachment->prepare(&status, t, unsigned(text.size()), text.constData(), 3,
                                            IStatement::PREPARE_PREFETCH_METADATA);
    // Decides how the statement is run later: with a cursor through openCursor and fetching,
    // without one through a single execute that delivers at most one row.
    d_->hasCursor = d_->statement->getFlags(&status) & IStatement::FLAG_HAS_CURSOR;
    IMessageMetadata* described = d_->statement->getInputMetadata(&status);
    d_->input = std::make_unique<InputMessage>(described);
    described->release();
    d_->output = d_->statement->getOutputMetadata(&status);
    d_->outputCount = d_->output->getCount(&status);
    d_->outputBuffer.assign(d_->output->getMessageLength(&status), 0);
  });
}

StatementHandle::~StatementHandle() = default;

uint64_t StatementHandle::execute(const QVariantList& params) { return run(params, true); }

void StatementHandle::executeOnly(const QVariantList& params) { run(params, false); }

uint64_t StatementHandle::run(const QVariantList& params, bool count) {
  ITransaction* t = d_->activeTransaction();
  return callOn(d_->owner(), [&]() -> uint64_t {
    Status status;
    d_->input->bind(status, params, d_->attachment, t);
    if (d_->hasCursor) {
      IResultSet* rows = d_->statement->openCursor(&status, t, d_->input->metadata(), d_->input->buffer(),
                                                   d_->output, 0);
      endQuietly(rows, [](IResultSet* r, Status& s) { r->close(&s); });
    } else {
      bool returns = d_->outputCount > 0;
      d_->statement->execute(&status, t, d_->input->metadata(), d_->input->buffer(), returns ? d_->output : nullptr,
                             returns ? d_->outputBuffer.data() : nullptr);
    }
    return d_->hasCursor || !count ? 0 : d_->statement->getAffectedRecords(&status);
  });
}

// Asks the engine's description again instead of the bound input message. It runs unwatched and
// needs no open transaction; the metadata was requested along with the prepare.
std::vector<ParameterShape> StatementHandle::parameterShapes() const {
  return guarded([&] {
    Status status;
    IMessageMetadata* described = d_->statement->getInputMetadata(&status);
    std::vector<ParameterShape> shapes;
    const unsigned count = described->getCount(&status);
    for (unsigned i = 0; i < count; ++i) {
      ParameterShape shape;
      // The lowest bit of the type only says that NULL is allowed: a nullable SQL_LONG arrives as
      // 497 and becomes 496 here, so one case serves both.
      const unsigned type = described->getType(&status, i) & ~1u;
      // A NUMERIC(9,2) is stored as SQL_LONG with scale -2, so it is reported as Integer with that
      // scale; the kind alone does not tell whether decimals are taken.
      shape.scale = described->getScale(&status, i);
      switch (type) {
        case SQL_VARYING:
        case SQL_TEXT:
          shape.kind = ParameterShape::Kind::Text;
          shape.length = described->getLength(&status, i);
          break;
        case SQL_SHORT: shape.kind = ParameterShape::Kind::SmallInt; break;
        case SQL_LONG: shape.kind = ParameterShape::Kind::Integer; break;
        case SQL_INT64: shape.kind = ParameterShape::Kind::BigInt; break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: shape.kind = ParameterShape::Kind::Float; break;
        case SQL_TYPE_DATE: shape.kind = ParameterShape::Kind::Date; break;
        case SQL_TYPE_TIME: shape.kind = ParameterShape::Kind::Time; break;
        case SQL_TIMESTAMP: shape.kind = ParameterShape::Kind::Timestamp; break;
        case SQL_BLOB: shape.kind = ParameterShape::Kind::Blob; break;
        // Types not listed, such as SQL_BOOLEAN, keep Kind::Other.
        default: break;
      }
      shapes.push_back(shape);
    }
    described->release();
    return shapes;
  });
}

void StatementHandle::limitHeldBytes(size_t bytes) { d_->heldBytesLimit = bytes; }

void StatementHandle::fetchAll(const QVariantList& params, DataSet& into, bool keepDefinedFields,
                               std::unique_ptr<DeferredTextSource> textBlobs) {
  openInto(params, into, keepDefinedFields, std::move(textBlobs));
  try {
    fetchInto(std::numeric_limits<int>::max());
    into.endLoad();
  } catch (...) {
    into.Close();
    throw;
  }
}

void StatementHandle::openInto(const QVariantList& params, DataSet& into, bool keepDefinedFields,
                               std::unique_ptr<DeferredTextSource> textBlobs) {
  if (!d_->hasCursor && d_->outputCount == 0) throw Error(QStringLiteral("O comando não devolve linhas."));
  ITransaction* t = d_->activeTransaction();
  d_->owner()->call([&] {
    Status& status = d_->loadStatus;
    d_->input->bind(status, params, d_->attachment, t);
    d_->loader = std::make_unique<ResultLoader>(status, d_->output, d_->attachment, t);
    d_->loader->prepare(into, keepDefinedFields, std::move(textBlobs));
    d_->into = &into;
    try {
      unsigned char* buffer = d_->outputBuffer.data();
      if (d_->hasCursor) {
        d_->cursor = d_->statement->openCursor(&status, t, d_->input->metadata(), d_->input->buffer(), d_->output, 0);
      } else {
        d_->statement->execute(&status, t, d_->input->metadata(), d_->input->buffer(), d_->output, buffer);
        d_->loader->appendRow(buffer);
      }
    } catch (...) {
      into.Close();
      throw;
    }
  });
}

bool StatementHandle::fetchInto(int rows, std::chrono::steady_clock::time_point until) {
  if (!d_->cursor) return false;
  AttachmentHandle::Impl& owner = *d_->owner();  // there while its transaction is open
  // The limit counts from the last row that came, so a long list is never cut short.
  std::atomic<uint64_t>& answers = owner.answers;
  return owner.call([&] {
    Status& status = d_->loadStatus;
    unsigned char* buffer = d_->outputBuffer.data();
    const size_t limit = d_->heldBytesLimit;
    try {
      for (int fetched = 0; fetched < rows; ++fetched) {
        // Seldom: the clock and the shared count cost more than a row that is already here; the
        // watchdog needs no more than a sign of life now and then.
        if (fetched % 64 == 63) {
          answers.fetch_add(64, std::memory_order_relaxed);
          if (limit && fetched % 4096 == 4095 && d_->into->memoryUsage() > limit)
            throw Error(QStringLiteral("O resultado passa de %1 bytes; restrinja a consulta.").arg(limit));
          if (std::chrono::steady_clock::now() >= until) return true;
        }
        if (d_->cursor->fetchNext(&status, buffer) != IStatus::RESULT_OK) {
          d_->cursor->close(&status);
          d_->cursor = nullptr;
          return false;
        }
        d_->loader->appendRow(buffer);
      }
      return true;
    } catch (...) {
      if (d_->cursor) d_->cursor->release();
      d_->cursor = nullptr;
      throw;
    }
  }, &answers);
}

}  // namespace mercalis::fb

#pragma once
// The gateway's attachments to Firebird, kept between requests per database and login so that a
// clerk's statement costs no attach, while the server still decides every request's login:
//
// - A login is the database, the user and a keyed hash of the password (the key is random per
//   process and never leaves its memory; no password is kept). A login's attachments serve that
//   login alone.
// - Before an idle attachment serves a request, the server is asked whether it accepts the login
//   now (LoginCheck.h), and the asking begins after the request arrived: a password changed or
//   an account dropped on the server is refused at the next request. Requests of one login that
//   arrive while one asking runs share the next one, which begins after all of them arrived.
// - An attachment serves again only when its request went well and could leave nothing in its
//   session (SessionState.h), and only while the database's definitions are those it was
//   judged by; else it is closed. One that died while idle (server restarted, attachment killed)
//   is replaced by a new one before anything of the request is sent.
// - An attachment is closed at the latest `life` after it was opened: an attachment keeps the
//   rights it has read, so a right withdrawn on the server reaches the gateway within that time.
// - Only attachments through a server are kept: the embedded engine would hold its file against
//   every other process.
// Without an idle attachment the request attaches anew, which checks the login itself; so does a
// request whose asking failed otherwise than by a refusal (the server out of reach, or Firebird
// 3's own rare failure of a services attachment under load, "Invalid clumplet buffer structure").
#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "data/firebird/FbApi.h"

namespace mercalis::gateway {

struct PoolLimits {
  std::chrono::seconds life{60};  // 0: every request attaches anew
  size_t maxIdle = 256;           // idle attachments of all logins together
};

class AttachmentPool {
  using Clock = std::chrono::steady_clock;

  // A login: its attachments serve it alone.
  struct Key {
    QString db, user;
    QByteArray passwordHash;
    bool operator<(const Key& other) const {
      return std::tie(db, user, passwordHash) < std::tie(other.db, other.user, other.passwordHash);
    }
  };

  struct Idle {
    std::unique_ptr<fb::AttachmentHandle> attachment;
    Clock::time_point opened;
    QString definitions;  // the database's definitions mark at its last request
  };

  // The idle attachments of one login and its asking of the server.
  struct Login {
    std::vector<Idle> idle;
    uint64_t checksDone = 0;
    bool checking = false;
    bool refused = false;    // by the last asking
    bool undecided = false;  // the last asking failed otherwise
    QString refusal;         // the server's words when refused
    int waiting = 0, leased = 0;
  };

  // What the definitions of a database, at one mark, let a session keep.
  struct Definitions {
    QString mark;
    bool keepNoState = false;
  };

 public:
  explicit AttachmentPool(PoolLimits limits);
  ~AttachmentPool();  // closes every idle attachment
  AttachmentPool(const AttachmentPool&) = delete;
  AttachmentPool& operator=(const AttachmentPool&) = delete;

  // One request's attachment; given back to the pool when the lease ends.
  class Lease {
   public:
    Lease(Lease&& other) noexcept;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    fb::AttachmentHandle& attachment() { return *idle_.attachment; }
    // Starts the transaction in which sql is to run. An idle attachment found dead at this first
    // call, or judged by definitions that have changed since, is replaced by a new one first.
    std::unique_ptr<fb::TransactionHandle> begin(const QString& sql);
    // The request went well: the attachment may serve the login again.
    void done() { done_ = true; }

   private:
    friend class AttachmentPool;
    Lease(AttachmentPool& pool, Key key, QString password, Idle idle, bool reused);
    void replace();
    AttachmentPool* pool_;
    Key key_;
    QString password_;  // for a replacement only; gone with the lease
    Idle idle_;
    bool reused_, begun_ = false, done_ = false, mayServeAgain_ = true;
  };

  // An attachment of db for this login, as described above. Raises with the engine's message
  // when the server refuses the login or cannot be reached.
  Lease lease(const QString& db, const QString& user, const QString& password);

 private:
  Lease fresh(const Key& key, const QString& password);
  void check(const Key& key, Login& login, const QString& password, std::unique_lock<std::mutex>& lock,
             std::vector<Idle>& closing);
  bool keepNoState(const QString& db, const QString& mark, fb::AttachmentHandle& attachment,
                   fb::TransactionHandle& transaction);
  void giveBack(const Key& key, Idle idle, bool mayServeAgain);
  void forgetIfUnused(const Key& key);
  bool expired(const Idle& idle) const;
  void closeExpired();

  PoolLimits limits_;
  QByteArray hashKey_;
  std::mutex mutex_;  // guards what follows
  std::condition_variable checked_;
  std::map<Key, Login> logins_;
  std::map<QString, Definitions> definitions_;  // by database
  size_t idleCount_ = 0;
  bool stopping_ = false;
  std::condition_variable stop_;
  std::thread closer_;
};

}  // namespace mercalis::gateway

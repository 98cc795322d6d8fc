#pragma once
// The server attachments of a screen's changes, kept from one change to the next of the same
// login, so a change over a slow link pays no attach.
// Only attachments through a server are kept: embedded, an attach costs no round trip, and a
// kept one would hold the database file open. Each is lent to one thread at a time; one unused
// for the idle life is closed by closeIdle, and every one when the pool ends.
#include <QString>
#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "data/firebird/FbApi.h"

namespace mercalis {

class TKestIBDatabase;

// A database's attachment directly on the engine. Its prepared statements are not kept: one
// prepared before a rule of the table changed would go on applying the old rule.
struct DirectSession {
  explicit DirectSession(std::unique_ptr<TKestIBDatabase> connected);
  ~DirectSession();
  std::unique_ptr<TKestIBDatabase> database;
  // Kept here: a call abandoned for want of an answer closes the database's own.
  std::shared_ptr<fb::AttachmentHandle> attachment;
  bool kept = false;  // taken from the pool: its connection may be gone since
  std::chrono::steady_clock::time_point lastUsed;
};

class KeptAttachments {
 public:
  explicit KeptAttachments(std::chrono::milliseconds idleLife = std::chrono::minutes(5));
  ~KeptAttachments();  // detaches every kept attachment
  KeptAttachments(const KeptAttachments&) = delete;
  KeptAttachments& operator=(const KeptAttachments&) = delete;

  // The pool's key of a database and login.
  static QString keyOf(const QString& connection, const QStringList& login);
  // A kept session of the key, marked kept; null when there is none.
  std::unique_ptr<DirectSession> take(const QString& key);
  // Back after a change: kept, unless its connection is gone (then it is closed).
  void giveBack(const QString& key, std::unique_ptr<DirectSession> session);
  void closeIdle();  // those unused for the idle life
  void closeAll();
  std::chrono::milliseconds idleLife() const { return idleLife_; }

 private:
  const std::chrono::milliseconds idleLife_;
  std::mutex lock_;
  std::multimap<QString, std::unique_ptr<DirectSession>> sessions_;
};

}  // namespace mercalis

#include "data/branchwrite/KeptAttachments.h"

#include <vector>

#include "data/TKestIBDatabase.h"

namespace mercalis {

DirectSession::DirectSession(std::unique_ptr<TKestIBDatabase> connected)
    : database(std::move(connected)), attachment(database->sharedAttachment()), lastUsed(std::chrono::steady_clock::now()) {}

DirectSession::~DirectSession() = default;

KeptAttachments::KeptAttachments(std::chrono::milliseconds idleLife) : idleLife_(idleLife) {}

KeptAttachments::~KeptAttachments() { closeAll(); }

QString KeptAttachments::keyOf(const QString& connection, const QStringList& login) {
  return connection + u'\n' + login.join(u'\n');
}

std::unique_ptr<DirectSession> KeptAttachments::take(const QString& key) {
  std::lock_guard<std::mutex> guard(lock_);
  const auto at = sessions_.find(key);
  if (at == sessions_.end()) return nullptr;
  std::unique_ptr<DirectSession> session = std::move(at->second);
  sessions_.erase(at);
  session->kept = true;
  return session;
}

void KeptAttachments::giveBack(const QString& key, std::unique_ptr<DirectSession> session) {
  if (!session || session->attachment->lost()) return;  // closed here
  session->lastUsed = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> guard(lock_);
  sessions_.emplace(key, std::move(session));
}

void KeptAttachments::closeIdle() {
  std::vector<std::unique_ptr<DirectSession>> idle;  // detached outside the lock
  {
    std::lock_guard<std::mutex> guard(lock_);
    const auto oldest = std::chrono::steady_clock::now() - idleLife_;
    for (auto s = sessions_.begin(); s != sessions_.end();)
      if (s->second->lastUsed <= oldest) {
        idle.push_back(std::move(s->second));
        s = sessions_.erase(s);
      } else {
        ++s;
      }
  }
}

void KeptAttachments::closeAll() {
  std::multimap<QString, std::unique_ptr<DirectSession>> all;
  {
    std::lock_guard<std::mutex> guard(lock_);
    all.swap(sessions_);
  }
}

}  // namespace mercalis

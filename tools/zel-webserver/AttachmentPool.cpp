#include "zel-webserver/AttachmentPool.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <algorithm>
#include <iterator>
#include <set>

#include "platform/Error.h"
#include "zel-webserver/LoginCheck.h"
#include "zel-webserver/SessionState.h"

namespace mercalis::gateway {

AttachmentPool::AttachmentPool(PoolLimits limits) : limits_(limits) {
  hashKey_.resize(32);
  QRandomGenerator::system()->generate(hashKey_.begin(), hashKey_.end());
  closer_ = std::thread([this] { closeExpired(); });
}

AttachmentPool::~AttachmentPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  closer_.join();
}

bool AttachmentPool::expired(const Idle& idle) const {
  return limits_.life.count() == 0 || Clock::now() - idle.opened >= limits_.life;
}

AttachmentPool::Lease AttachmentPool::lease(const QString& db, const QString& user, const QString& password) {
  const Key key{db, user, QMessageAuthenticationCode::hash(password.toUtf8(), hashKey_, QCryptographicHash::Sha256)};
  std::vector<Idle> closing;  // closed once the lock is released
  std::unique_lock lock(mutex_);
  Login& login = logins_[key];
  if (login.idle.empty()) {
    lock.unlock();
    return fresh(key, password);
  }
  // Only an asking that begins after this request arrived answers for it.
  const uint64_t needed = login.checksDone + (login.checking ? 2 : 1);
  ++login.waiting;
  while (login.checksDone < needed) {
    if (login.checking)
      checked_.wait(lock);
    else
      check(key, login, password, lock, closing);
  }
  --login.waiting;
  if (login.refused) {
    const QString refusal = login.refusal;
    forgetIfUnused(key);
    throw Error(refusal);
  }
  if (login.undecided) {
    lock.unlock();
    return fresh(key, password);
  }
  while (!login.idle.empty()) {
    Idle idle = std::move(login.idle.back());  // the most recently used, warm on the server
    login.idle.pop_back();
    --idleCount_;
    if (expired(idle)) {
      closing.push_back(std::move(idle));
      continue;
    }
    ++login.leased;
    return Lease(*this, key, password, std::move(idle), true);
  }
  lock.unlock();
  return fresh(key, password);
}

AttachmentPool::Lease AttachmentPool::fresh(const Key& key, const QString& password) {
  {
    std::lock_guard lock(mutex_);
    ++logins_[key].leased;
  }
  Idle idle;
  try {
    idle.attachment = fb::AttachmentHandle::attach(key.db, key.user, password);
  } catch (...) {
    giveBack(key, Idle{}, false);
    throw;
  }
  idle.opened = Clock::now();
  return Lease(*this, key, password, std::move(idle), false);
}

void AttachmentPool::check(const Key& key, Login& login, const QString& password, std::unique_lock<std::mutex>& lock,
                           std::vector<Idle>& closing) {
  login.checking = true;
  lock.unlock();
  QString failure;
  try {
    checkLogin(key.db, key.user, password);
  } catch (const std::exception& e) {
    failure = messageOf(e);
  }
  lock.lock();
  login.refused = isLoginRefusal(failure);
  login.undecided = !failure.isEmpty() && !login.refused;
  login.refusal = login.refused ? failure : QString();
  if (login.refused) {
    // The login no longer opens anything: none of its attachments serves again.
    idleCount_ -= login.idle.size();
    std::move(login.idle.begin(), login.idle.end(), std::back_inserter(closing));
    login.idle.clear();
  }
  ++login.checksDone;
  login.checking = false;
  checked_.notify_all();
}

bool AttachmentPool::keepNoState(const QString& db, const QString& mark, fb::AttachmentHandle& attachment,
                                 fb::TransactionHandle& transaction) {
  {
    std::lock_guard lock(mutex_);
    const auto known = definitions_.find(db);
    if (known != definitions_.end() && known->second.mark == mark) return known->second.keepNoState;
  }
  const bool keepNoState = definitionsKeepNoState(attachment, transaction);
  std::lock_guard lock(mutex_);
  definitions_[db] = {mark, keepNoState};
  return keepNoState;
}

void AttachmentPool::giveBack(const Key& key, Idle idle, bool mayServeAgain) {
  std::vector<Idle> closing;
  std::lock_guard lock(mutex_);
  Login& login = logins_[key];
  --login.leased;
  // The embedded engine holds a file it opened against every other process, and attaches at
  // little cost: its attachments are not kept.
  if (mayServeAgain && idle.attachment && !idle.attachment->lost() && !expired(idle) && idleCount_ < limits_.maxIdle &&
      fb::throughServer(key.db)) {
    login.idle.push_back(std::move(idle));
    ++idleCount_;
  } else {
    closing.push_back(std::move(idle));
  }
  forgetIfUnused(key);
}

void AttachmentPool::forgetIfUnused(const Key& key) {
  const auto it = logins_.find(key);
  if (it == logins_.end()) return;
  const Login& login = it->second;
  if (login.idle.empty() && !login.checking && login.waiting == 0 && login.leased == 0) logins_.erase(it);
}

void AttachmentPool::closeExpired() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    stop_.wait_for(lock, std::chrono::seconds(1));
    std::vector<Idle> closing;
    std::set<QString> databases;
    for (auto it = logins_.begin(); it != logins_.end();) {
      std::vector<Idle>& idle = it->second.idle;
      const auto kept = std::stable_partition(idle.begin(), idle.end(), [this](const Idle& i) { return !expired(i); });
      idleCount_ -= size_t(idle.end() - kept);
      std::move(kept, idle.end(), std::back_inserter(closing));
      idle.erase(kept, idle.end());
      databases.insert(it->first.db);
      const Key key = (it++)->first;
      forgetIfUnused(key);
    }
    std::erase_if(definitions_, [&](const auto& entry) { return !databases.count(entry.first); });
    lock.unlock();
    closing.clear();
    lock.lock();
  }
}

AttachmentPool::Lease::Lease(AttachmentPool& pool, Key key, QString password, Idle idle, bool reused)
    : pool_(&pool), key_(std::move(key)), password_(std::move(password)), idle_(std::move(idle)), reused_(reused) {}

AttachmentPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)),
      key_(std::move(other.key_)),
      password_(std::move(other.password_)),
      idle_(std::move(other.idle_)),
      reused_(other.reused_),
      begun_(other.begun_),
      done_(other.done_),
      mayServeAgain_(other.mayServeAgain_) {}

AttachmentPool::Lease::~Lease() {
  if (pool_) pool_->giveBack(key_, std::move(idle_), mayServeAgain_ && (!begun_ || done_));
}

void AttachmentPool::Lease::replace() {
  Idle fresh;
  fresh.attachment = fb::AttachmentHandle::attach(key_.db, key_.user, password_);
  fresh.opened = Clock::now();
  idle_ = std::move(fresh);  // the one replaced closes here
  reused_ = false;
}

std::unique_ptr<fb::TransactionHandle> AttachmentPool::Lease::begin(const QString& sql) {
  begun_ = true;
  for (;;) {
    std::unique_ptr<fb::TransactionHandle> transaction;
    try {
      transaction = std::make_unique<fb::TransactionHandle>(*idle_.attachment);
    } catch (const Error&) {
      if (!reused_ || !idle_.attachment->lost()) throw;
      replace();
      continue;
    }
    // Definitions changed since its last statement began may have run in that statement unseen
    // by the judgement made at its start (a trigger made in between): the attachment is retired.
    const QString mark = definitionsMark(*idle_.attachment, *transaction);
    if (reused_ && !idle_.definitions.isEmpty() && mark != idle_.definitions) {
      transaction.reset();
      replace();
      continue;
    }
    idle_.definitions = mark;
    mayServeAgain_ = !statementMayLeaveState(sql) &&
                     pool_->keepNoState(key_.db, mark, *idle_.attachment, *transaction);
    return transaction;
  }
}

}  // namespace mercalis::gateway

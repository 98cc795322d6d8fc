#include "data/branchwrite/FirstConnects.h"

#include "data/DatabaseAction.h"

namespace mercalis {

void FirstConnects::connect(const QString& connection, const std::function<void()>& attach) {
  std::unique_lock<std::mutex> guard(lock_);
  auto [at, first] = servers_.try_emplace(DatabaseAction::serverOf(connection));
  Server& server = at->second;
  if (first) {
    server.connection = connection;
    guard.unlock();
    const auto answer = [&](const QString& silence) {
      {
        std::lock_guard<std::mutex> again(lock_);
        server.answered = true;
        server.silence = silence;
      }
      answered_.notify_all();
    };
    try {
      attach();
    } catch (...) {
      answer(DatabaseAction::timedOut(connection));
      throw;
    }
    answer({});
    return;
  }
  answered_.wait(guard, [&] { return server.answered; });
  const QString silence = server.silence;
  guard.unlock();
  if (!silence.isEmpty()) DatabaseAction::noteTimeout(connection, silence);  // the attach then fails at once
  attach();
}

void FirstConnects::noteSilences() const {
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& [name, server] : servers_)
    if (!server.silence.isEmpty()) DatabaseAction::noteTimeout(server.connection, server.silence);
}

}  // namespace mercalis

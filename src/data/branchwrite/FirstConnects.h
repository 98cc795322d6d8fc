#pragma once
// Databases connected at once still wait for a silent server once, as one thread's action does
// (DatabaseAction.h): the first connect to each server goes alone, and the others to that server
// follow once it answered, or, when it was given up, fail at once with the message of that wait.
#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

namespace mercalis {

class FirstConnects {
 public:
  // Runs attach, which connects to this connection string on the calling thread.
  void connect(const QString& connection, const std::function<void()>& attach);
  // The servers given up, noted on the calling thread's action: its own connects to them then
  // fail at once too.
  void noteSilences() const;

 private:
  struct Server {
    QString connection;  // the first connect's
    bool answered = false;
    QString silence;  // the message of its wait, when it was given up
  };
  mutable std::mutex lock_;
  std::condition_variable answered_;
  std::map<QString, Server> servers_;
};

}  // namespace mercalis

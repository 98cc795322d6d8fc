#pragma once
#include <QString>
#include <stdexcept>

namespace mercalis {

// The one exception type of the module: its message is what the user is shown.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  // details: what support reads behind the box's button (the engine's own text), never a secret.
  Error(const QString& message, const QString& details) : Error(message) { details_ = details; }
  const QString& message() const { return message_; }
  const QString& details() const { return details_; }

 private:
  QString message_;
  QString details_;
};

// The message of any exception, as the screens show it.
inline QString messageOf(const std::exception& e) {
  if (auto* own = dynamic_cast<const Error*>(&e)) return own->message();
  return QString::fromUtf8(e.what());
}

inline QString detailsOf(const std::exception& e) {
  auto* own = dynamic_cast<const Error*>(&e);
  return own ? own->details() : QString();
}

}  // namespace mercalis

#pragma once
#include <QString>
#include <stdexcept>

namespace mercalis {

// The one exception type of the module: its message is what the user is shown.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// The message of any exception, as the screens show it.
inline QString messageOf(const std::exception& e) {
  if (auto* own = dynamic_cast<const Error*>(&e)) return own->message();
  return QString::fromUtf8(e.what());
}

}  // namespace mercalis

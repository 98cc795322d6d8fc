#pragma once
// Answers the module's prompts and confirmations from a script, in order, and records every box;
// messages are answered with OK, and once the script is used up every confirmation with Yes and
// every prompt with Cancel.
#include <deque>
#include <vector>

#include "platform/dialogs/Dialogs.h"

namespace mercalis::test {

class DialogScript {
 public:
  DialogScript()
      : responder_([this](const Dialogs::Request& request) {
          boxes.push_back(request);
          const bool asks = request.kind == Dialogs::Kind::Input || request.kind == Dialogs::Kind::Confirmation;
          if (!asks || answers.empty()) return Dialogs::Answer{request.kind != Dialogs::Kind::Input, {}};
          Dialogs::Answer answer = answers.front();
          answers.pop_front();
          return answer;
        }) {}

  void answer(bool accepted, const QString& value = {}) { answers.push_back({accepted, value}); }
  QStringList texts() const {
    QStringList list;
    for (const auto& box : boxes) list << box.text;
    return list;
  }

  std::deque<Dialogs::Answer> answers;
  std::vector<Dialogs::Request> boxes;

 private:
  ScopedResponder responder_;
};

}  // namespace mercalis::test

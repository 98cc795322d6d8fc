#pragma once
// What the registration screens' tests share: statements on a set's databases, the boxes the
// screens show, and a screen's connection given the set's login as the main screen gives it.
#include <QApplication>
#include <QLabel>
#include <QString>
#include <QTest>
#include <QWidget>
#include <vector>

#include "data/TKestIBDatabase.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dialogs/Dialogs.h"

namespace mercalis::test {

inline void execute(const TestDatabaseSet& set, BranchId branch, const QString& sql) {
  set.attach(set.branch(branch))->executeImmediate(sql);
}

inline int countOf(const TestDatabaseSet& set, BranchId branch, const QString& sql) {
  return set.queryValue(set.branch(branch), sql).toInt();
}

// Records every box; an input box is answered with `inputAnswer` (OK) unless it is cancelled.
class RecordedBoxes {
 public:
  RecordedBoxes()
      : responder_([this](const Dialogs::Request& request) {
          boxes.push_back(request);
          return Dialogs::Answer{!cancelInput, inputAnswer};
        }) {}
  QStringList texts() const {
    QStringList list;
    for (const auto& box : boxes) list << box.text;
    return list;
  }
  std::vector<Dialogs::Request> boxes;
  QString inputAnswer;
  bool cancelInput = false;

 private:
  ScopedResponder responder_;
};

// The texts a label shows when it is painted, each change once: what the user saw meanwhile.
class PaintedTexts : public QObject {
 public:
  explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
  QStringList texts;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label_->text())) texts << label_->text();
    return false;
  }

 private:
  QLabel* label_;
};

inline void giveLogin(TKestIBDatabase& database, const TestDatabaseSet& set, BranchId branch) {
  database.Close();
  database.setDatabaseName(set.branch(branch));
  database.Params().clear();
  database.Params() << "user_name=" + set.user() << "password=" + set.password();
}

inline void showActive(QWidget& screen) {
  screen.show();
  QApplication::setActiveWindow(&screen);
  if (!QTest::qWaitForWindowActive(&screen)) qWarning("the screen did not become active");
}

}  // namespace mercalis::test

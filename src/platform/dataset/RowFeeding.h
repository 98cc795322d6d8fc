#pragma once
// A dataset's load that goes on after it opened (RowFeed.h). The rows come in slices of a few
// tens of milliseconds from a zero timer, so the user's keys, scrolls and edits are answered
// between slices; the views hear of new rows once a second. Whatever needs every row takes the
// rest at once (takeAll), with the busy cursor and, when that takes long, its progress (WaitBox.h).
// A failing feed ends the load: the rows read stay, and the failure is told once, after the
// work under way.
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

#include "platform/dataset/RowFeed.h"

namespace mercalis {

// Held by a shared pointer: its owner may drop it from anything that a slice or the wait
// notifies, and it lives on until that is over.
class RowFeeding : public std::enable_shared_from_this<RowFeeding> {
 public:
  // `take` makes the whole rows appended so far part of the dataset (told: the views are to
  // hear of them now) and gives the dataset's row count; `ended` is told once, when the feed
  // has no row left, failed (with its message) or was stopped. Neither may destroy this object;
  // once ended it holds nothing and waits for its owner to drop it.
  RowFeeding(std::unique_ptr<RowFeed> feed, std::function<int(bool tellViews)> take,
             std::function<void(const QString* failure)> ended);
  ~RowFeeding();  // stops; the feed goes with what it holds, `ended` is not told

  void startInBackground();
  // Takes every row left now; false when the feed failed (told through `ended` all the same).
  bool takeAll();
  void stop();  // ends the load where it is
  // The same without telling `ended`, its rows going; the feed is given to end when one likes.
  std::unique_ptr<RowFeed> abandon();
  bool running() const { return !done_; }
  // A context for what must wait until the work under way is over, and die with the load.
  QObject* context() { return &timer_; }

 private:
  // Appends rows for about `budget` and takes them; false once the feed is done.
  bool slice(std::chrono::milliseconds budget);
  void end(const QString* failure);

  std::unique_ptr<RowFeed> feed_;
  std::function<int(bool)> take_;
  std::function<void(const QString*)> ended_;
  QTimer timer_;
  QElapsedTimer sinceViewsTold_;
  QElapsedTimer sinceSlice_;  // since the last background slice ended
  bool inSlice_ = false;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace mercalis

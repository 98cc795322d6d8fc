#include "platform/dataset/RowFeeding.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

#include "platform/Error.h"
#include "platform/widgets/WaitBox.h"

namespace mercalis {
namespace {

using std::chrono::milliseconds;

// A background slice appends rows for about this long, then lets the events through: with the
// wait for one more batch of a remote cursor it stays well below what a user notices. Other
// work that ran since the last slice (a drawing, a statement of the screen) takes its share of
// that time, down to a slice of kLeastSlice.
constexpr milliseconds kSlice{25};
constexpr milliseconds kLeastSlice{5};
// Taking every row left, a slice may last longer; the progress then follows it.
constexpr milliseconds kWaitSlice{100};
// The views hear of new rows this often: each time they lay out and redraw.
constexpr int kTellViewsMsecs = 1000;

QString rowsReadText(int rows) {
  return QStringLiteral("Lendo a lista: %1 linhas lidas...").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rows));
}

}  // namespace

RowFeeding::RowFeeding(std::unique_ptr<RowFeed> feed, std::function<int(bool)> take,
                       std::function<void(const QString*)> ended)
    : feed_(std::move(feed)), take_(std::move(take)), ended_(std::move(ended)) {
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    auto keep = shared_from_this();
    const auto since = milliseconds(sinceSlice_.isValid() ? sinceSlice_.elapsed() : 0);
    slice(std::clamp(kSlice - since, kLeastSlice, kSlice));
    sinceSlice_.start();
    // Dropped by its owner meanwhile: it goes after this signal, not inside it.
    if (keep.use_count() == 1)
      QMetaObject::invokeMethod(QCoreApplication::instance(), [last = std::move(keep)] {}, Qt::QueuedConnection);
  });
  sinceViewsTold_.start();
}

RowFeeding::~RowFeeding() { timer_.stop(); }

void RowFeeding::startInBackground() {
  // A turn later: what the opening left for after its first screen goes first.
  QTimer::singleShot(0, &timer_, [this] {
    if (!done_) timer_.start();
  });
}

bool RowFeeding::slice(milliseconds budget) {
  if (done_ || inSlice_) return !done_;
  inSlice_ = true;
  bool more = false;
  QString failure;
  try {
    more = feed_->appendRows(budget);
  } catch (const std::exception& e) {
    failure = messageOf(e);
  }
  inSlice_ = false;
  done_ = !more;  // the views hear of the last rows with the load already over
  const bool tell = done_ || sinceViewsTold_.elapsed() >= kTellViewsMsecs;
  try {
    take_(tell);
  } catch (const std::exception& e) {  // a calculated field that fails on a new row
    if (failure.isEmpty()) failure = messageOf(e);
    done_ = true;
  }
  if (tell) sinceViewsTold_.restart();
  if (done_ && feed_) end(failure.isEmpty() ? nullptr : &failure);  // unless stopped meanwhile
  return !done_;
}

void RowFeeding::end(const QString* failure) {
  done_ = true;
  failed_ = failure != nullptr;
  timer_.stop();
  feed_.reset();  // the cursor closes now, not when the rows go
  ended_(failure);
}

void RowFeeding::stop() {
  if (!done_) end(nullptr);
}

std::unique_ptr<RowFeed> RowFeeding::abandon() {
  done_ = true;
  timer_.stop();
  return std::move(feed_);
}

bool RowFeeding::takeAll() {
  if (done_ || inSlice_) return !failed_;
  const auto keep = shared_from_this();
  const bool wasRunning = timer_.isActive();
  timer_.stop();
  WaitBox wait;
  while (slice(kWaitSlice))
    if (wait.due()) wait.show(rowsReadText(take_(false)), 0, 0);  // how many are left is not known
  if (!done_ && wasRunning) timer_.start();
  return !failed_;
}

}  // namespace mercalis

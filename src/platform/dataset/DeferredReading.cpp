#include "platform/dataset/DeferredReading.h"

#include <QElapsedTimer>

#include "platform/Error.h"
#include "platform/dataset/Column.h"
#include "platform/widgets/WaitBox.h"

namespace mercalis {
namespace {

// One background slice reads values for about this long, then lets the events through.
constexpr int kSliceMsecs = 8;

}  // namespace

DeferredReading::DeferredReading(std::vector<Column*> columns, std::unique_ptr<DeferredTextSource> source,
                                 std::function<void(const QString&)> reportFailure)
    : columns_(std::move(columns)), source_(std::move(source)), reportFailure_(std::move(reportFailure)) {
  for (Column* c : columns_) c->setReader(this);
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { slice(); });
}

// The columns must still exist here, because each is told to drop its pointer to this object.
DeferredReading::~DeferredReading() {
  timer_.stop();
  for (Column* c : columns_) c->setReader(nullptr);
}

std::unique_ptr<DeferredTextSource> DeferredReading::takeSource() {
  timer_.stop();
  failed_ = true;  // nothing is read without it
  return std::move(source_);
}

int DeferredReading::pendingCount() const {
  int count = 0;
  for (const Column* c : columns_) count += c->pendingCount();
  return count;
}

bool DeferredReading::fail(const std::exception& e) {
  // The connection is gone: say so once, after whatever is drawing now has finished.
  failed_ = true;
  following_ = false;
  waiting_.clear();
  timer_.stop();
  // timer_ is the context of the delayed call, so destroying this object first drops the message
  // instead of running the lambda on a dead this.
  QTimer::singleShot(0, &timer_, [this, message = messageOf(e)] { reportFailure_(message); });
  return false;
}

bool DeferredReading::readOne(Column& column, int row) {
  if (failed_) return false;
  try {
    source_->read(column.pendingId(row), buffer_);
  } catch (const std::exception& e) {
    return fail(e);
  }
  column.fillPending(row, buffer_.data(), buffer_.size());
  return true;
}

bool DeferredReading::takeNext() {
  if (failed_ || !following_) return false;
  uint64_t id = 0;
  bool more = false;
  try {
    more = source_->readNext(id, buffer_);
  } catch (const std::exception& e) {
    return fail(e);
  }
  if (!more) {
    following_ = false;
    waiting_ = {};
    return false;
  }
  if (!mapped_) {
    mapped_ = true;
    rowsAppended();
  }
  const auto found = waiting_.find(id);
  if (found == waiting_.end()) return true;
  const Place place = found->second;
  waiting_.erase(found);
  // A row deleted or edited since keeps what it has; one moved is read by id later.
  if (place.row < place.column->size() && place.column->isPending(place.row) &&
      place.column->pendingId(place.row) == id)
    place.column->fillPending(place.row, buffer_.data(), buffer_.size());
  return true;
}

void DeferredReading::rowsAppended() {
  if (!mapped_ || !following_ || columns_.empty()) return;
  for (Column* c : columns_)
    for (int row = c->nextPending(mappedRows_); row >= 0; row = c->nextPending(row + 1)) waiting_[c->pendingId(row)] = {c, row};
  mappedRows_ = columns_.front()->size();
}

void DeferredReading::setRowsComing(bool coming) {
  rowsComing_ = coming;
  if (!coming) finishWhenDone();
}

bool DeferredReading::resolve(Column& column, int row) {
  // If the row waits for id 7 and the source brings 5, 6, 7, then 5 and 6 are stored in their own
  // rows on the way.
  while (column.isPending(row) && takeNext()) {
  }
  if (column.isPending(row) && !readOne(column, row)) return false;
  finishWhenDone();
  return true;
}

// The scan place outlives the call, so a new slice goes on where the last one stopped. On false,
// row may be negative.
bool DeferredReading::nextPending(Column*& column, int& row) {
  for (bool restarted = false;; restarted = true) {
    while (scanColumn_ < columns_.size()) {
      row = columns_[scanColumn_]->nextPending(scanRow_);
      if (row >= 0) {
        column = columns_[scanColumn_];
        scanRow_ = row + 1;
        return true;
      }
      ++scanColumn_;
      scanRow_ = 0;
    }
    // A deleted row may have moved a pending one behind the scan: look once more from the top.
    if (restarted || pendingCount() == 0) return false;
    scanColumn_ = 0;
    scanRow_ = 0;
  }
}

void DeferredReading::startInBackground() {
  if (!failed_ && !finished_ && !rowsComing_) timer_.start();
}

void DeferredReading::slice() {
  QElapsedTimer elapsed;
  elapsed.start();
  Column* column = nullptr;
  int row = -1;
  // Time is checked between values, so one slow read can overrun the slice. The timer repeats
  // until fail or finishWhenDone stops it.
  while (elapsed.elapsed() < kSliceMsecs && pendingCount() > 0) {
    if (takeNext()) continue;
    if (!nextPending(column, row) || !readOne(*column, row)) break;
  }
  finishWhenDone();
}

void DeferredReading::readAll() {
  if (failed_ || finished_) return;
  const bool wasRunning = timer_.isActive();
  timer_.stop();
  WaitBox wait;
  const int total = pendingCount();
  Column* column = nullptr;
  int row = -1;
  while (!failed_ && pendingCount() > 0) {
    if (!takeNext() && !(nextPending(column, row) && readOne(*column, row))) break;
    if (wait.due()) wait.show(QStringLiteral("Lendo os textos da lista..."), total - pendingCount(), total);
  }
  finishWhenDone();
  if (wasRunning) startInBackground();
}

void DeferredReading::finishWhenDone() {
  if (finished_ || rowsComing_ || pendingCount() > 0) return;
  finished_ = true;
  timer_.stop();
  try {
    source_->finished();
  } catch (const std::exception&) {
    // Every value is here; a source that cannot end cleanly is dropped with the dataset.
  }
}

}  // namespace mercalis

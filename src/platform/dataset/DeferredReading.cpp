#include "platform/dataset/DeferredReading.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <optional>

#include "platform/Error.h"
#include "platform/dataset/Column.h"
#include "platform/widgets/BusyCursor.h"

namespace mercalis {
namespace {

// One background slice reads values for about this long, then lets the events through.
constexpr int kSliceMsecs = 8;
// Reading everything that is left shows its progress when it lasts longer than this.
constexpr int kProgressAfterMsecs = 500;
constexpr int kProgressStepMsecs = 100;

}  // namespace

DeferredReading::DeferredReading(std::vector<Column*> columns, std::unique_ptr<DeferredTextSource> source,
                                 std::function<void(const QString&)> reportFailure)
    : columns_(std::move(columns)), source_(std::move(source)), reportFailure_(std::move(reportFailure)) {
  for (Column* c : columns_) c->setReader(this);
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { slice(); });
}

DeferredReading::~DeferredReading() {
  timer_.stop();
  for (Column* c : columns_) c->setReader(nullptr);
}

int DeferredReading::pendingCount() const {
  int count = 0;
  for (const Column* c : columns_) count += c->pendingCount();
  return count;
}

int DeferredReading::readBlock(Column& column, int row) {
  if (failed_) return 0;
  const size_t size = std::max<size_t>(1, source_->blockSize());
  blockRows_.clear();
  blockIds_.clear();
  for (int r = row; r >= 0 && blockRows_.size() < size; r = column.nextPending(r + 1)) {
    blockRows_.push_back(r);
    blockIds_.push_back(column.pendingId(r));
  }
  try {
    source_->readMany(blockIds_, blockValues_);
  } catch (const std::exception& e) {
    // The connection is gone: say so once, after whatever is drawing now has finished.
    failed_ = true;
    timer_.stop();
    QTimer::singleShot(0, &timer_, [this, message = messageOf(e)] { reportFailure_(message); });
    return 0;
  }
  for (size_t i = 0; i < blockRows_.size(); ++i)
    column.fillPending(blockRows_[i], blockValues_[i].data(), blockValues_[i].size());
  return int(blockRows_.size());
}

bool DeferredReading::resolve(Column& column, int row) {
  if (readBlock(column, row) == 0) return false;
  finishWhenDone();
  return true;
}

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
  if (!failed_ && !finished_) timer_.start();
}

void DeferredReading::slice() {
  QElapsedTimer elapsed;
  elapsed.start();
  Column* column = nullptr;
  int row = -1;
  while (elapsed.elapsed() < kSliceMsecs) {
    if (!nextPending(column, row) || readBlock(*column, row) == 0) break;
  }
  finishWhenDone();
}

void DeferredReading::readAll() {
  if (failed_ || finished_) return;
  const bool wasRunning = timer_.isActive();
  timer_.stop();
  const bool withWidgets = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  std::optional<BusyCursor> busy;
  std::optional<QProgressDialog> progress;
  if (withWidgets) busy.emplace();
  const int total = pendingCount();
  QElapsedTimer elapsed, sinceShown;
  elapsed.start();
  Column* column = nullptr;
  int row = -1;
  int done = 0;
  while (nextPending(column, row)) {
    const int read = readBlock(*column, row);
    if (read == 0) break;
    done += read;
    if (!withWidgets || elapsed.elapsed() < kProgressAfterMsecs) continue;
    if (!progress) {
      progress.emplace(QStringLiteral("Lendo os textos da lista..."), QString(), 0, total);
      progress->setWindowModality(Qt::ApplicationModal);
      progress->setCancelButton(nullptr);
      progress->setMinimumDuration(0);
    } else if (sinceShown.elapsed() < kProgressStepMsecs) {
      continue;
    }
    progress->setValue(done);
    sinceShown.start();
  }
  finishWhenDone();
  if (wasRunning) startInBackground();
}

void DeferredReading::finishWhenDone() {
  if (finished_ || pendingCount() > 0) return;
  finished_ = true;
  timer_.stop();
  try {
    source_->finished();
  } catch (const std::exception&) {
    // Every value is here; a source that cannot end cleanly is dropped with the dataset.
  }
}

}  // namespace mercalis

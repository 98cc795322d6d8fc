#pragma once
// The reader of a dataset's deferred values (DeferredText.h): one value whenever something
// needs it, and the rest in slices of a few milliseconds from a zero timer, so the user's keys
// and scrolls are answered between slices. A source that brings the values in its own order
// is followed first (a value needed now takes what comes before it); what it leaves is read
// by id. A source that fails is reported once; the values it leaves read as empty and stay
// pending.
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dataset/DeferredText.h"

namespace mercalis {

class Column;

class DeferredReading {
 public:
  // `reportFailure` is told a failing source's message once, after the drawing under way.
  DeferredReading(std::vector<Column*> columns, std::unique_ptr<DeferredTextSource> source,
                  std::function<void(const QString&)> reportFailure);
  ~DeferredReading();  // stops; the columns forget it and the source goes unfinished
  // The source, for its owner to end when it likes; this reader then reads nothing more.
  std::unique_ptr<DeferredTextSource> takeSource();
  DeferredReading(const DeferredReading&) = delete;
  DeferredReading& operator=(const DeferredReading&) = delete;

  // Reads one pending value into its column; false when the source has failed.
  bool resolve(Column& column, int row);
  // While the dataset's load goes on (RowFeeding.h) its rows keep coming with values to read:
  // the source is not finished, nor read ahead in the background, before the last of them.
  void setRowsComing(bool coming);
  void rowsAppended();  // the new rows' values join those the source's order is followed for
  void startInBackground();
  // Reads every value left now, with the busy cursor and, when it takes long, a progress box.
  void readAll();
  int pendingCount() const;
  bool failed() const { return failed_; }

 private:
  bool readOne(Column& column, int row);
  // Takes the source's next value into its row; false when the source brings no more.
  bool takeNext();
  bool fail(const std::exception& e);  // false
  bool nextPending(Column*& column, int& row);  // from the background scan's place
  void slice();
  void finishWhenDone();

  std::vector<Column*> columns_;
  std::unique_ptr<DeferredTextSource> source_;
  std::function<void(const QString&)> reportFailure_;
  QTimer timer_;
  std::string buffer_;
  struct Place {
    Column* column;
    int row;
  };
  std::unordered_map<uint64_t, Place> waiting_;  // the pending values when the source's order began
  bool following_ = true;                        // the source may still bring values in its order
  bool mapped_ = false;                          // waiting_ filled at the source's first value
  int mappedRows_ = 0;                           // the rows whose values waiting_ took
  bool rowsComing_ = false;
  size_t scanColumn_ = 0;
  int scanRow_ = 0;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace mercalis

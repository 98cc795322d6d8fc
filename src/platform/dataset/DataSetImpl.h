#pragma once
// The dataset's private state, shared by the files that implement it.
#include <QTimer>
#include <memory>
#include <vector>

#include "platform/dataset/Column.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DeferredReading.h"
#include "platform/dataset/RowFeeding.h"

namespace mercalis {

struct SortKey {
  const Field* field;
  bool descending;
};

struct DataSet::Impl {
  explicit Impl(DataSet& owner);

  DataSet& ds;
  std::vector<std::unique_ptr<Field>> fields;
  int rowCount = 0;
  DataSetState state = DataSetState::Inactive;
  bool loading = false;
  // The size of the last load, field by field: the next load (a reload of the same list, as a
  // rule) reserves it, so its columns neither regrow nor copy on the way.
  int lastLoadRows = 0;
  std::vector<size_t> lastLoadTextBytes;

  // The view maps record indexes to physical rows; without index and filter it is the
  // identity and holds no vector.
  bool identity = true;
  std::vector<int32_t> view;
  int recIndex = -1;
  bool eof = true, bof = true;

  std::vector<SortKey> order;  // fields of the active index
  FilterPredicate filter;
  bool filtered = false;

  // Editing: the row's cells before Edit (to cancel), the cursor before Append.
  std::vector<Column::Cell> saved;
  int recIndexBeforeInsert = -1;
  bool modified = false;

  CalcFieldsHandler onCalcFields;
  int calcRow = -1;  // the row being calculated, -1 otherwise

  std::vector<DataSetObserver*> observers;
  int toldRecords = 0;  // the records of the view the observers know of

  // Close keeps the memory of a large table for the next load; this frees it when none came.
  QTimer spareRelease;

  // A load that goes on after the dataset opened (RowFeeding.h): the feed given while loading,
  // then its reader, which owns it.
  std::unique_ptr<RowFeed> feedToStart;
  std::shared_ptr<RowFeeding> feeding;
  bool feedingShown = false;  // the view is open on the rows: the observers hear of new ones
  DataSet::LoadFailureHandler loadFailed;
  bool loadingRows() const { return feeding && feeding->running(); }
  bool loadRest();  // every row of a load that goes on, now; false when its source failed
  void dropFeeding();
  int takeFedRows(bool tellViews);
  void feedEnded(const QString* failure);
  void finishColumns();  // the load is whole: columns at their size, the next load's sizes noted

  // The reader of deferred values; last, so it goes before the columns it reads into.
  std::unique_ptr<DeferredReading> deferred;
  DataSet::DeferredFailureHandler deferredFailed;
  DataSet::LetGoHandler letGoHandler;
  void letGo(std::shared_ptr<void> source) {
    if (source && letGoHandler) letGoHandler(std::move(source));
  }
  void dropDeferred() {
    if (deferred) letGo(std::shared_ptr<DeferredTextSource>(deferred->takeSource()));
    deferred.reset();
  }
  void readPendingOfRow(int row);  // before an edit saves the row

  int viewSize() const { return identity ? rowCount : int(view.size()); }
  int rowAt(int recordIndex) const { return identity ? recordIndex : view[size_t(recordIndex)]; }
  bool editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }

  void requireActive() const;
  void requireClosed() const;
  void checkBrowseMode();  // posts a modified record, cancels an untouched one
  void checkFieldWritable(const Field& field) const;
  void calculate(int row);
  void moveTo(int recordIndex);
  bool moveToEnd(bool last);  // false (cursor nowhere, at both ends) when the view is empty

  // The first record index from `from` on whose physical row matches, or -1 (DataSetLocate.cpp).
  template <typename Matches>
  int firstMatch(Matches matches, int from = 0) const {
    int size = viewSize();
    if (identity) {
      for (int i = from; i < size; ++i)
        if (matches(i)) return i;
    } else {
      const int32_t* rows = view.data();
      for (int i = from; i < size; ++i)
        if (matches(rows[i])) return i;
    }
    return -1;
  }
  int locateText(const Field& field, const QVariant& value, bool partialKey, bool caseInsensitive, int from) const;

  // Ordering and filtering (DataSetOrder.cpp).
  std::vector<SortKey> resolveOrder(const QString& fieldNames, bool descending) const;
  void applyOrderFromNames();  // resolves the index set by name or field names
  void rebuildView();
  void rebuildViewKeepingRecord();
  void reorder(std::vector<SortKey> keys);  // the view in a new order, the current record kept
  bool placeAfterPost(int row);  // true when the record moved or left the view
  void addToView(int fromRow);   // rows appended from there on, each in its place

  void notifyChanged();
  void notifyRecord(int row);
  void notifyScrolled();
  void notifyAppended(int firstRecord, int count);
  void notifyLoadEnded();
};

}  // namespace mercalis

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

#include "platform/dataset/DataSetImpl.h"
#include "platform/dialogs/Dialogs.h"

namespace mercalis {
namespace {

Error closedError() { return Error(QStringLiteral("Cannot perform this operation on a closed dataset")); }

// From this size the memory of a closed table is kept for the next load.
constexpr size_t kKeptFromBytes = size_t(1) << 20;

}  // namespace

DataSet::Impl::Impl(DataSet& owner) : ds(owner) {
  spareRelease.setSingleShot(true);
  spareRelease.setInterval(0);
  QObject::connect(&spareRelease, &QTimer::timeout, [this] {
    if (state != DataSetState::Inactive || loading) return;  // a load took it
    for (auto& f : fields) f->column().clear();
  });
}

// --- Impl helpers -------------------------------------------------------------------------

void DataSet::Impl::requireActive() const {
  // A dataset being loaded counts as neither open nor closed: this check and requireClosed both
  // refuse it, so no one navigates or redefines fields while the columns have unequal lengths.
  if (state == DataSetState::Inactive || loading) throw closedError();
}

void DataSet::Impl::requireClosed() const {
  if (state != DataSetState::Inactive || loading)
    throw Error(QStringLiteral("Cannot perform this operation on an open dataset"));
}

void DataSet::Impl::checkBrowseMode() {
  // Settles a pending edit before the record changes. An edit that changed nothing is cancelled,
  // so an untouched row from Append disappears again instead of staying as an empty record.
  if (!editing()) return;
  if (modified) ds.Post();
  else ds.Cancel();
}

void DataSet::Impl::checkFieldWritable(const Field& field) const {
  bool calculated = field.Kind() == FieldKind::Calculated;
  // While a row is being calculated, only calculated fields may be written, in any state; at other
  // times only the rest, and only in edit or insert mode.
  if (calcRow >= 0) {
    if (calculated) return;
  } else {
    if (!editing()) throw Error(QStringLiteral("Dataset not in edit or insert mode"));
    if (!calculated) return;
  }
  throw Error(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
}

void DataSet::Impl::calculate(int row) {
  if (!onCalcFields) return;
  // Cleared first, so a calculated field the handler leaves alone is null and does not keep its
  // former value.
  for (auto& f : fields)
    if (f->Kind() == FieldKind::Calculated) f->column().setNull(row);
  // Makes currentRow() answer with this row, so the handler reads and writes it through the usual
  // fields without moving the record. It must be reset on an exception too, or every later access
  // would stay on this row.
  calcRow = row;
  try {
    onCalcFields(ds);
  } catch (...) {
    calcRow = -1;
    throw;
  }
  calcRow = -1;
}

void DataSet::Impl::moveTo(int recordIndex) {
  // Cleared even when the position stays the same; First and Last set their own flag after this
  // call.
  eof = bof = false;
  if (recordIndex == recIndex) return;
  recIndex = recordIndex;
  notifyScrolled();
}

void DataSet::Impl::notifyChanged() {
  toldRecords = viewSize();
  auto snapshot = observers;
  for (DataSetObserver* o : snapshot)
    if (std::find(observers.begin(), observers.end(), o) != observers.end()) o->dataSetChanged();
}

void DataSet::Impl::notifyRecord(int row) {
  auto snapshot = observers;
  for (DataSetObserver* o : snapshot)
    if (std::find(observers.begin(), observers.end(), o) != observers.end()) o->recordChanged(row);
}

void DataSet::Impl::notifyScrolled() {
  auto snapshot = observers;
  for (DataSetObserver* o : snapshot)
    if (std::find(observers.begin(), observers.end(), o) != observers.end()) o->scrolled();
}

void DataSet::Impl::notifyAppended(int firstRecord, int count) {
  auto snapshot = observers;
  for (DataSetObserver* o : snapshot)
    if (std::find(observers.begin(), observers.end(), o) != observers.end()) o->rowsAppended(firstRecord, count);
}

void DataSet::Impl::notifyLoadEnded() {
  auto snapshot = observers;
  for (DataSetObserver* o : snapshot)
    if (std::find(observers.begin(), observers.end(), o) != observers.end()) o->loadEnded();
}

// --- Fields ---------------------------------------------------------------------------------

DataSet::DataSet(const QString& name) : name_(name), d_(std::make_unique<Impl>(*this)) {}

DataSet::~DataSet() {
  // The list is emptied before the calls, so an observer that removes itself in response finds
  // nothing to change.
  auto snapshot = d_->observers;
  d_->observers.clear();
  for (DataSetObserver* o : snapshot) o->dataSetDestroyed();
}

Field& DataSet::addField(const QString& name, FieldType type, int size, FieldKind kind) {
  d_->requireClosed();
  if (type == FieldType::Unknown) throw Error(QStringLiteral("Field '%1' is of an unknown type").arg(name));
  if (FindField(name)) throw Error(QStringLiteral("Duplicate field name '%1'").arg(name));
  // The index is the number of fields before this one. Fields are held by pointer, so references
  // to earlier ones stay valid when the vector grows.
  d_->fields.push_back(std::make_unique<Field>(*this, int(d_->fields.size()), name, type, size, kind));
  return *d_->fields.back();
}

void DataSet::clearFields() {
  d_->requireClosed();
  d_->fields.clear();
}

int DataSet::fieldCount() const { return int(d_->fields.size()); }

Field& DataSet::fieldAt(int index) const {
  if (index < 0 || index >= fieldCount()) throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
  return *d_->fields[size_t(index)];
}

Field* DataSet::FindField(const QString& name) const {
  for (auto& f : d_->fields)
    if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
  return nullptr;
}

Field& DataSet::FieldByName(const QString& name) const {
  if (Field* f = FindField(name)) return *f;
  QString prefix = name_.isEmpty() ? QString() : name_ + QStringLiteral(": ");
  throw Error(prefix + QStringLiteral("Field '%1' not found").arg(name));
}

// --- Life cycle -----------------------------------------------------------------------------

void DataSet::CreateDataSet() {
  if (d_->fields.empty()) throw Error(QStringLiteral("No fields defined. Cannot create dataset"));
  Close();
  d_->state = DataSetState::Browse;
  d_->applyOrderFromNames();
  d_->rebuildView();
  First();
  d_->notifyChanged();
}

void DataSet::beginLoad() {
  if (Active()) {
    stopLoading();
    d_->checkBrowseMode();
  } else {
    d_->dropFeeding();
    d_->dropDeferred();
    for (size_t i = 0; i < d_->fields.size(); ++i) {
      Column& c = d_->fields[i]->column();
      c.clear(true);  // into the memory the last Close kept, if any
      if (d_->fields[i]->Kind() != FieldKind::Calculated)
        c.reserve(d_->lastLoadRows, i < d_->lastLoadTextBytes.size() ? d_->lastLoadTextBytes[i] : 0);
    }
    d_->rowCount = 0;
  }
  d_->loading = true;
}

void DataSet::setDeferredSource(std::unique_ptr<DeferredTextSource> source) {
  if (!d_->loading) throw Error(QStringLiteral("A deferred source can only be set while loading"));
  std::vector<Column*> columns;
  for (auto& f : d_->fields)
    if (f->DataType() == FieldType::Memo || f->DataType() == FieldType::Blob) columns.push_back(&f->column());
  if (d_->deferred) d_->deferred->readAll();  // an earlier load's values keep their reader
  d_->dropDeferred();
  d_->deferred = std::make_unique<DeferredReading>(std::move(columns), std::move(source), [this](const QString& message) {
    // The handler is looked up when a failure happens, so one set after the source still receives
    // it.
    if (d_->deferredFailed) d_->deferredFailed(message);
    else Dialogs::error(message);
  });
}

void DataSet::setDeferredFailureHandler(DeferredFailureHandler handler) { d_->deferredFailed = std::move(handler); }

int DataSet::unreadCount() const { return d_->deferred ? d_->deferred->pendingCount() : 0; }

void DataSet::readAllDeferred() {
  d_->loadRest();  // the values of rows still to come as well
  if (d_->deferred) d_->deferred->readAll();
}

// --- A load that goes on ------------------------------------------------------------------

void DataSet::setRowFeed(std::unique_ptr<RowFeed> feed) {
  if (!d_->loading) throw Error(QStringLiteral("A row feed can only be set while loading"));
  d_->feedToStart = std::move(feed);
}

bool DataSet::loadingRows() const { return d_->loadingRows(); }

bool DataSet::loadAllRows() { return d_->loadRest(); }

void DataSet::stopLoading() {
  if (d_->loadingRows()) d_->feeding->stop();
}

void DataSet::setLoadFailureHandler(LoadFailureHandler handler) { d_->loadFailed = std::move(handler); }

bool DataSet::Impl::loadRest() {
  if (!loadingRows()) return true;
  const std::shared_ptr<RowFeeding> keep = feeding;  // whatever the wait lets through may drop it
  return keep->takeAll();
}

void DataSet::Impl::dropFeeding() {
  letGo(std::shared_ptr<RowFeed>(std::move(feedToStart)));
  if (feeding) letGo(std::shared_ptr<RowFeed>(feeding->abandon()));
  feeding.reset();
}

void DataSet::setLetGoHandler(LetGoHandler handler) { d_->letGoHandler = std::move(handler); }

int DataSet::Impl::takeFedRows(bool tellViews) {
  int rows = -1;
  for (auto& f : fields)
    if (f->Kind() != FieldKind::Calculated) rows = rows < 0 ? f->column().size() : std::min(rows, f->column().size());
  if (rows < 0) rows = rowCount;
  for (auto& f : fields) {  // a row that a failure cut short goes; calculated fields get their cells
    Column& c = f->column();
    if (f->Kind() == FieldKind::Calculated) c.padTo(rows);
    while (c.size() > rows) c.removeLast();
  }
  const int from = rowCount;
  if (rows > from) {
    rowCount = rows;
    addToView(from);
    for (int row = from; row < rows; ++row) calculate(row);
    if (deferred) deferred->rowsAppended();
  }
  if (tellViews && feedingShown && toldRecords < viewSize()) {
    const int first = toldRecords;
    toldRecords = viewSize();
    notifyAppended(first, toldRecords - first);
  }
  return rowCount;
}

void DataSet::Impl::finishColumns() {
  lastLoadRows = rowCount;
  lastLoadTextBytes.clear();
  for (auto& f : fields) {
    f->column().padTo(rowCount);
    f->column().shrinkToFit();
    lastLoadTextBytes.push_back(f->column().textBytes());
  }
}

void DataSet::Impl::feedEnded(const QString* failure) {
  finishColumns();
  if (deferred) {
    deferred->setRowsComing(false);
    // Nothing left to read: the source has ended what it held.
    if (deferred->pendingCount() == 0 && !deferred->failed()) dropDeferred();
    else deferred->startInBackground();
  }
  notifyLoadEnded();
  if (!failure) return;
  // After the work under way, and not at all when the rows go first.
  QTimer::singleShot(0, feeding->context(), [this, message = *failure, rows = rowCount] {
    if (loadFailed) {
      loadFailed(message, rows);
      return;
    }
    Dialogs::error(QStringLiteral("A leitura parou após %1 linhas, que continuam na lista: %2")
                       .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rows), message));
  });
}

void DataSet::Impl::readPendingOfRow(int row) {
  // The bytes are fetched only for the effect of reading them in; the result is not needed.
  for (auto& f : fields)
    if (f->column().isPending(row)) f->column().bytesAt(row);
}

void DataSet::endLoad() {
  if (!d_->loading) return;
  int rows = 0;
  bool first = true;
  for (auto& f : d_->fields) {
    if (f->Kind() == FieldKind::Calculated) continue;
    int size = f->column().size();
    if (!first && size != rows)
      throw Error(QStringLiteral("Loading %1: field '%2' received %3 values, the others %4.")
                      .arg(name_, f->FieldName()).arg(size).arg(rows));
    rows = size;
    first = false;
  }
  int loadedFrom = d_->rowCount;
  bool wasActive = Active();
  d_->rowCount = rows;
  if (d_->feedToStart) {
    for (auto& f : d_->fields) f->column().padTo(rows);
    Impl* impl = d_.get();
    d_->feeding = std::make_shared<RowFeeding>(
        std::move(d_->feedToStart), [impl](bool tellViews) { return impl->takeFedRows(tellViews); },
        [impl](const QString* failure) { impl->feedEnded(failure); });
    d_->feedingShown = false;
    if (d_->deferred) d_->deferred->setRowsComing(true);
  } else {
    d_->finishColumns();
    // A load that left nothing to read needs its source no longer; the owner ends what it holds.
    if (d_->deferred && d_->deferred->pendingCount() == 0 && !d_->deferred->failed()) d_->dropDeferred();
    if (d_->deferred) d_->deferred->startInBackground();
  }
  d_->loading = false;
  d_->state = DataSetState::Browse;
  auto show = [&] {
    if (!wasActive) d_->applyOrderFromNames();
    if (d_->feeding) {
      // The first rows of a sorted or filtered view are known only once every row is in.
      if (!d_->order.empty() || (d_->filtered && d_->filter)) d_->loadRest();
      else d_->feeding->startInBackground();
    }
    d_->rebuildView();
    // On the first record, told by the change that follows alone.
    const bool empty = d_->viewSize() == 0;
    d_->recIndex = empty ? -1 : 0;
    d_->eof = empty;
    d_->bof = true;
    d_->feedingShown = true;
    d_->notifyChanged();
  };
  try {
    for (int row = loadedFrom; row < rows; ++row) d_->calculate(row);
  } catch (...) {
    show();
    throw;
  }
  show();
}

void DataSet::Close() {
  if (!Active() && !d_->loading) return;
  if (d_->editing()) Cancel();
  d_->dropFeeding();
  d_->dropDeferred();
  const bool keep = memoryUsage() >= kKeptFromBytes && QCoreApplication::instance();
  for (auto& f : d_->fields) f->column().clear(keep);
  if (keep) d_->spareRelease.start();
  d_->rowCount = 0;
  d_->loading = false;
  d_->state = DataSetState::Inactive;
  d_->identity = true;
  d_->view = {};
  d_->order.clear();
  d_->recIndex = -1;
  d_->eof = d_->bof = true;
  d_->notifyChanged();
}

bool DataSet::Active() const { return d_->state != DataSetState::Inactive && !d_->loading; }

DataSetState DataSet::State() const { return d_->loading ? DataSetState::Inactive : d_->state; }

void DataSet::EmptyDataSet() {
  d_->requireActive();
  if (d_->editing()) Cancel();
  d_->dropFeeding();
  d_->dropDeferred();
  for (auto& f : d_->fields) f->column().clear();
  d_->rowCount = 0;
  d_->rebuildView();
  First();
  d_->notifyChanged();
}

// --- Navigation -----------------------------------------------------------------------------

int DataSet::RecordCount() const { return Active() ? d_->viewSize() : 0; }

int DataSet::RecNo() const { return Active() && d_->recIndex >= 0 ? d_->recIndex + 1 : 0; }

void DataSet::setRecNo(int recNo) {
  d_->requireActive();
  d_->checkBrowseMode();
  // The size is read after checkBrowseMode, which may have removed an inserted row. The number is
  // then limited to the records there are: with 10 records, 0 goes to the first and 99 to the
  // tenth.
  if (d_->viewSize() == 0) return;
  d_->moveTo(std::clamp(recNo, 1, d_->viewSize()) - 1);
}

bool DataSet::Impl::moveToEnd(bool last) {
  requireActive();
  checkBrowseMode();
  if (viewSize() == 0) {
    recIndex = -1;
    eof = bof = true;
    return false;
  }
  moveTo(last ? viewSize() - 1 : 0);
  return true;
}

void DataSet::First() {
  if (d_->moveToEnd(false)) d_->bof = true;
}

void DataSet::Last() {
  if (d_->moveToEnd(true)) d_->eof = true;
}

void DataSet::Next() {
  d_->requireActive();
  d_->checkBrowseMode();
  // On the last record the position stays and only eof is set, so a loop until Eof() handles that
  // record once and ends on it.
  if (d_->recIndex + 1 >= d_->viewSize()) {
    d_->eof = true;
    if (d_->viewSize() == 0) d_->bof = true;
    return;
  }
  d_->moveTo(d_->recIndex + 1);
}

void DataSet::Prior() {
  d_->requireActive();
  d_->checkBrowseMode();
  if (d_->recIndex <= 0) {
    d_->bof = true;
    if (d_->viewSize() == 0) d_->eof = true;
    return;
  }
  d_->moveTo(d_->recIndex - 1);
}

bool DataSet::Eof() const { return !Active() || d_->eof; }

bool DataSet::Bof() const { return !Active() || d_->bof; }

int DataSet::currentRow() const {
  // A calculation in progress takes precedence over the current record, even while the dataset is
  // not yet positioned.
  if (d_->calcRow >= 0) return d_->calcRow;
  return Active() && d_->recIndex >= 0 ? d_->rowAt(d_->recIndex) : -1;
}

int DataSet::rowAt(int recordIndex) const {
  if (!Active() || recordIndex < 0 || recordIndex >= d_->viewSize()) return -1;
  return d_->rowAt(recordIndex);
}

// --- Editing --------------------------------------------------------------------------------

namespace {

void requireWritable(const DataSet& ds) {
  if (ds.ReadOnly()) throw Error(QStringLiteral("Cannot modify a read-only dataset."));
}

}  // namespace

void DataSet::Edit() {
  d_->requireActive();
  requireWritable(*this);
  if (d_->editing()) return;
  // With no record to edit, a new one is appended, so the state becomes Insert and not Edit.
  if (d_->viewSize() == 0) {
    Append();
    return;
  }
  int row = currentRow();
  d_->readPendingOfRow(row);  // the saved cells restore read values
  d_->saved.clear();
  for (auto& f : d_->fields) d_->saved.push_back(f->column().cell(row));
  d_->state = DataSetState::Edit;
  d_->modified = false;
}

void DataSet::Append() {
  d_->requireActive();
  requireWritable(*this);
  d_->checkBrowseMode();
  d_->loadRest();  // a new row comes after every loaded one
  for (auto& f : d_->fields) f->column().appendNull();
  int row = d_->rowCount++;
  if (!d_->identity) d_->view.push_back(row);
  d_->recIndexBeforeInsert = d_->recIndex;
  d_->recIndex = d_->viewSize() - 1;
  d_->eof = d_->bof = false;
  d_->state = DataSetState::Insert;
  d_->modified = false;
  d_->notifyChanged();
}

void DataSet::Post() {
  if (!d_->editing()) throw Error(QStringLiteral("Dataset not in edit or insert mode"));
  // Taken first, as placeAfterPost may move the record in the view; the physical row stays the
  // same.
  int row = currentRow();
  d_->state = DataSetState::Browse;
  // From here the edit can no longer be undone: if the calculation throws, the new values remain.
  d_->saved.clear();
  d_->calculate(row);
  bool moved = d_->placeAfterPost(row);
  d_->notifyRecord(row);
  if (moved) d_->notifyChanged();
}

void DataSet::Cancel() {
  if (d_->state == DataSetState::Edit) {
    int row = currentRow();
    for (size_t i = 0; i < d_->fields.size(); ++i) d_->fields[i]->column().restore(row, d_->saved[i]);
    d_->saved.clear();
    d_->state = DataSetState::Browse;
    d_->notifyRecord(row);
  } else if (d_->state == DataSetState::Insert) {
    // The inserted row is the last physical row and, until posted, the current record.
    for (auto& f : d_->fields) f->column().removeLast();
    --d_->rowCount;
    if (!d_->identity) d_->view.erase(d_->view.begin() + d_->recIndex);
    d_->state = DataSetState::Browse;
    int size = d_->viewSize();
    // Returns to the record that was current before the insert; a former position of -1 becomes
    // the first record.
    d_->recIndex = size == 0 ? -1 : std::clamp(d_->recIndexBeforeInsert, 0, size - 1);
    d_->eof = d_->bof = size == 0;
    d_->notifyChanged();
  }
}

void DataSet::Delete() {
  d_->requireActive();
  requireWritable(*this);
  if (d_->state == DataSetState::Insert) {
    Cancel();
    return;
  }
  if (d_->state == DataSetState::Edit) Cancel();
  if (d_->viewSize() == 0) throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
  int row = currentRow();
  for (auto& f : d_->fields) f->column().erase(row);
  --d_->rowCount;
  if (!d_->identity) {
    d_->view.erase(d_->view.begin() + d_->recIndex);
    // Physical rows behind the erased one have moved up by one, so after row 3 is deleted an entry
    // 5 becomes 4.
    for (int32_t& r : d_->view)
      if (r > row) --r;
  }
  int size = d_->viewSize();
  d_->eof = d_->bof = false;
  if (size == 0) {
    d_->recIndex = -1;
    d_->eof = d_->bof = true;
  } else if (d_->recIndex >= size) {
    // After deleting the last record the new last one is current, with eof set. In other cases the
    // position keeps its number and shows the record that followed.
    d_->recIndex = size - 1;
    d_->eof = true;
  }
  d_->notifyChanged();
}

void DataSet::setOnCalcFields(CalcFieldsHandler handler) {
  d_->onCalcFields = std::move(handler);
  // Removing the handler leaves the values calculated so far in place. A new one is applied to all
  // physical rows, including those the view does not show.
  if (!Active() || !d_->onCalcFields) return;
  for (int row = 0; row < d_->rowCount; ++row) d_->calculate(row);
  d_->notifyChanged();
}

// --- Observers and memory -------------------------------------------------------------------

void DataSet::addObserver(DataSetObserver* observer) {
  if (std::find(d_->observers.begin(), d_->observers.end(), observer) == d_->observers.end())
    d_->observers.push_back(observer);
}

void DataSet::removeObserver(DataSetObserver* observer) {
  std::erase(d_->observers, observer);
}

size_t DataSet::memoryUsage() const {
  // Counts what is reserved for the view, not just what is used, plus the columns; names, saved
  // cells and observers are left out.
  size_t bytes = d_->view.capacity() * sizeof(int32_t);
  for (auto& f : d_->fields) bytes += f->column().memoryUsage();
  return bytes;
}

}  // namespace mercalis

// Indexes and filter: the view is a permutation of the physical rows; rows never move.
#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/dataset/DataSetImpl.h"
#include "platform/dataset/TextOrder.h"
#include "platform/widgets/BusyCursor.h"

namespace mercalis {
namespace {

// An unsigned number whose order is the value's order (nulls and the smallest value share 0;
// the full comparison tells them apart).
uint64_t orderedBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  // Negative doubles have the top bit set and their bits grow with magnitude, so inverting them
  // reverses that order; the others get the top bit set to land above. For example -1.0 gives
  // 0x400F..., 1.0 gives 0xBFF0....
  return (bits >> 63) ? ~bits : bits | (uint64_t(1) << 63);
}

uint64_t orderedBits(int64_t value) { return uint64_t(value) ^ (uint64_t(1) << 63); }

template <typename T>
int threeWay(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

// Compares one field of two physical rows. It must agree with prefixOf wherever two prefixes
// differ, or sortRows and the binary search in placeAfterPost would order the same rows
// differently.
int compareField(const Field& field, int a, int b) {
  const Column& c = field.column();
  bool nullA = c.isNull(a), nullB = c.isNull(b);
  // Nulls come before every value, and so last under a descending key.
  if (nullA || nullB) return nullA == nullB ? 0 : nullA ? -1 : 1;
  switch (c.storage()) {
    case Storage::Int32: return threeWay(c.int32At(a), c.int32At(b));
    case Storage::Int64: return threeWay(c.int64At(a), c.int64At(b));
    // Comparing the bits instead of the doubles gives even NaN a fixed place, which std::sort
    // needs for a consistent order, and matches the prefix.
    case Storage::Double: return threeWay(orderedBits(c.doubleAt(a)), orderedBits(c.doubleAt(b)));
    case Storage::Bytes:
      if (field.DataType() == FieldType::WideString) {
        QString x = field.stringAt(a), y = field.stringAt(b);
        int r = x.compare(y, Qt::CaseInsensitive);
        // Texts that differ only in case are ordered by a case-sensitive second comparison, so
        // just identical texts tie here.
        return r ? (r < 0 ? -1 : 1) : threeWay(x.compare(y), 0);
      }
      return textorder::compare(c.bytesAt(a), c.bytesAt(b));
  }
  return 0;
}

int compareRows(const std::vector<SortKey>& order, int a, int b) {
  for (const SortKey& key : order) {
    int r = compareField(*key.field, a, b);
    // The first differing field decides; descending flips that field's result, nulls included.
    if (r) return key.descending ? -r : r;
  }
  return 0;
}

// Rows that compare equal keep load order, as a stable sort would.
bool rowLess(const std::vector<SortKey>& order, int a, int b) {
  int r = compareRows(order, a, b);
  // The row number breaks ties upwards even for descending keys, so two distinct rows are never
  // equal and each has exactly one place in the view.
  return r ? r < 0 : a < b;
}

// Sixteen bytes whose order is the field's order at the first difference; equal keys leave the
// order to the full comparison.
struct SortPrefix {
  uint64_t high = 0, low = 0;
  bool operator==(const SortPrefix&) const = default;
  bool operator<(const SortPrefix& o) const { return high != o.high ? high < o.high : low < o.low; }
};

SortPrefix prefixOf(const Field& field, int row) {
  const Column& c = field.column();
  if (c.isNull(row)) return {};
  switch (c.storage()) {
    case Storage::Int32: return {orderedBits(int64_t(c.int32At(row))), 0};
    case Storage::Int64: return {orderedBits(c.int64At(row)), 0};
    case Storage::Double: return {orderedBits(c.doubleAt(row)), 0};
    case Storage::Bytes:
      // An empty prefix makes all rows of a wide text field tie, leaving their whole order to
      // compareField.
      if (field.DataType() == FieldType::WideString) return {};
      return {textorder::prefixKey(c.bytesAt(row)), textorder::prefixKey(c.bytesAt(row), 8)};
  }
  return {};
}

// From this many rows a sort or a filter may pass the 0.4 s that a user notices (a sort of
// 234,453 names takes 0.15 s here, of a million 1.3 s, more on a slower machine): the
// hourglass says it is at work. Below, it would only flicker.
constexpr int kBusyFromRows = 50000;

// Sorts on a prefix of the first field first, so most comparisons are integer compares.
void sortRows(std::vector<int32_t>& rows, const std::vector<SortKey>& order) {
  // The prefix is kept beside its row so that the sort reads the columns only when two prefixes
  // tie. The order must have at least one key, as front() is used unchecked; rebuildView checks
  // that.
  struct Entry {
    SortPrefix key;
    int32_t row;
  };
  const Field& first = *order.front().field;
  bool descending = order.front().descending;
  std::vector<Entry> entries;
  entries.reserve(rows.size());
  for (int32_t row : rows) entries.push_back({prefixOf(first, row), row});
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    // Descending swaps the operands here, while rowLess applies the direction itself, so ties go
    // to it unswapped.
    if (!(a.key == b.key)) return descending ? b.key < a.key : a.key < b.key;
    return rowLess(order, a.row, b.row);
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = entries[i].row;
}

// Gives the message for a field that can't be ordered, or an empty string when it can. The kind is
// tested first, so a calculated memo is reported as calculated.
QString whyNotIndexable(const Field& field) {
  if (field.Kind() == FieldKind::Calculated)
    return QStringLiteral("Field '%1' is a calculated field and cannot be indexed").arg(field.FieldName());
  if (field.DataType() == FieldType::Memo)
    return QStringLiteral("Field '%1' is a memo field and cannot be indexed").arg(field.FieldName());
  if (field.DataType() == FieldType::Blob)
    return QStringLiteral("Field '%1' is a blob field and cannot be indexed").arg(field.FieldName());
  return {};
}

}  // namespace

// Turns "A; B" into one key per field, in order of significance, skipping empty parts and trimming
// spaces. An unknown or unorderable field raises before the caller has changed anything. The keys
// point at the dataset's Field objects and are valid only while those exist.
std::vector<SortKey> DataSet::Impl::resolveOrder(const QString& fieldNames, bool descending) const {
  std::vector<SortKey> keys;
  for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const Field& field = ds.FieldByName(name.trimmed());
    QString reason = whyNotIndexable(field);
    if (!reason.isEmpty()) throw Error(reason);
    keys.push_back({&field, descending});
  }
  return keys;
}

namespace {

// The first definition with the name wins, ignoring case.
const IndexDef& findIndex(const std::vector<IndexDef>& defs, const QString& name) {
  for (const IndexDef& def : defs)
    if (def.name.compare(name, Qt::CaseInsensitive) == 0) return def;
  throw Error(QStringLiteral("Index '%1' not found").arg(name));
}

}  // namespace

// Resolves the stored names into fresh keys. Field names take precedence over an index name, and
// with neither set the order stays empty, which means load order.
void DataSet::Impl::applyOrderFromNames() {
  order.clear();
  if (!ds.indexFieldNames_.isEmpty()) {
    order = resolveOrder(ds.indexFieldNames_, false);
  } else if (!ds.indexName_.isEmpty()) {
    const IndexDef& def = findIndex(ds.indexDefs_, ds.indexName_);
    order = resolveOrder(def.fields, def.descending);
  }
}

void DataSet::Impl::rebuildView() {
  bool filtering = filtered && filter;
  view.clear();
  if (!filtering && order.empty()) {
    identity = true;
    view.shrink_to_fit();
    return;
  }
  std::optional<BusyCursor> busy;
  if (rowCount >= kBusyFromRows && qobject_cast<QApplication*>(QCoreApplication::instance())) busy.emplace();
  view.reserve(size_t(rowCount));
  for (int row = 0; row < rowCount; ++row)
    if (!filtering || filter(ds, row)) view.push_back(row);
  if (filtering) view.shrink_to_fit();
  if (!order.empty() && !view.empty()) sortRows(view, order);
  identity = false;
}

void DataSet::Impl::rebuildViewKeepingRecord() {
  // The physical row is taken before the rebuild, because it is the only identity of the record
  // that survives a new permutation.
  int row = recIndex >= 0 ? rowAt(recIndex) : -1;
  rebuildView();
  int size = viewSize();
  int found = -1;
  if (row >= 0) {
    if (identity) found = row;
    else if (auto it = std::find(view.begin(), view.end(), row); it != view.end()) found = int(it - view.begin());
  }
  recIndex = found >= 0 ? found : (size ? 0 : -1);
  eof = bof = size == 0;
  // When the previous record is no longer in the view, the cursor falls back to the first record,
  // as at the beginning.
  if (found < 0 && size) bof = true;
}

// Moves only the posted row instead of sorting again. The view must still be sorted by the current
// order apart from that row, and recIndex must point at it.
bool DataSet::Impl::placeAfterPost(int row) {
  if (identity) return false;
  bool visible = !(filtered && filter) || filter(ds, row);
  if (visible && order.empty()) return false;
  int from = recIndex;
  // The row is taken out before the search, since its changed values could break the sorting that
  // lower_bound relies on.
  view.erase(view.begin() + from);
  if (!visible) {
    int size = viewSize();
    // The following record slides into the freed index and becomes current. If the last of three
    // leaves (from is 2), the size becomes 2 and the cursor steps back to index 1.
    recIndex = size == 0 ? -1 : std::min(from, size - 1);
    eof = bof = size == 0;
    return true;
  }
  auto it = std::lower_bound(view.begin(), view.end(), row,
                             [this](int32_t a, int32_t b) { return rowLess(order, a, b); });
  recIndex = int(it - view.begin());
  view.insert(it, row);
  return recIndex != from;
}

void DataSet::Impl::addToView(int fromRow) {
  if (identity) return;
  const bool filtering = filtered && filter;
  for (int row = fromRow; row < rowCount; ++row) {
    if (filtering && !filter(ds, row)) continue;
    if (order.empty()) {
      view.push_back(row);
      continue;
    }
    auto it = std::lower_bound(view.begin(), view.end(), row, [this](int32_t a, int32_t b) { return rowLess(order, a, b); });
    if (recIndex >= 0 && it - view.begin() <= recIndex) ++recIndex;  // the current record stays
    view.insert(it, row);
  }
}

void DataSet::addIndex(const QString& name, const QString& fields, bool descending) {
  indexDefs_.push_back({name, fields, descending});
}

// Everything that can raise runs before the members change, so an unknown index leaves the
// previous one active. An empty name returns to load order. Without fields only the name is kept,
// and applyOrderFromNames can resolve it later.
void DataSet::setIndexName(const QString& name) {
  std::vector<SortKey> keys;
  QString chosen;
  if (!name.isEmpty()) {
    const IndexDef& def = findIndex(indexDefs_, name);
    if (!d_->fields.empty()) keys = d_->resolveOrder(def.fields, def.descending);
    chosen = def.name;
  }
  indexName_ = chosen;
  indexFieldNames_.clear();
  if (Active()) d_->reorder(std::move(keys));
}

void DataSet::setIndexFieldNames(const QString& fields) {
  std::vector<SortKey> keys;
  if (!fields.isEmpty() && !d_->fields.empty()) keys = d_->resolveOrder(fields, false);
  indexFieldNames_ = fields;
  // The index name and the field names exclude each other; setting either clears the other.
  indexName_.clear();
  if (Active()) d_->reorder(std::move(keys));
}

void DataSet::Impl::reorder(std::vector<SortKey> keys) {
  checkBrowseMode();
  loadRest();  // an order of the rows so far would not be the list's
  order = std::move(keys);
  rebuildViewKeepingRecord();
  notifyChanged();
}

void DataSet::setFilter(FilterPredicate predicate) {
  d_->filter = std::move(predicate);
  if (!d_->filtered || !Active()) return;
  d_->checkBrowseMode();
  d_->loadRest();
  d_->rebuildView();
  First();
  d_->notifyChanged();
}

bool DataSet::Filtered() const { return d_->filtered; }

void DataSet::setFiltered(bool filtered) {
  if (d_->filtered == filtered) return;
  d_->filtered = filtered;
  if (!Active()) return;
  d_->checkBrowseMode();
  if (filtered) d_->loadRest();
  d_->rebuildView();
  First();
  d_->notifyChanged();
}

}  // namespace mercalis

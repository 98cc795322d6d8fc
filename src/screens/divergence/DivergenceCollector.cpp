#include "screens/divergence/DivergenceCollector.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/dataset/Column.h"
#include "platform/dataset/DataSet.h"
#include "platform/text/Win1252.h"
#include "util/SharedProductFields.h"

namespace mercalis {
namespace {

constexpr uint16_t kNull = 0xFFFF;

// One value: its length in two bytes (kNull for none), then its bytes as the column stores them.
void appendValue(std::string& out, const Column& column, int row) {
  if (column.isNull(row)) {
    out.append(reinterpret_cast<const char*>(&kNull), 2);
    return;
  }
  const auto put = [&out](const void* bytes, size_t length) {
    const uint16_t size = uint16_t(length);
    out.append(reinterpret_cast<const char*>(&size), 2);
    out.append(static_cast<const char*>(bytes), length);
  };
  switch (column.storage()) {
    case Storage::Int32: {
      const int32_t v = column.int32At(row);
      put(&v, sizeof v);
      return;
    }
    case Storage::Int64: {
      const int64_t v = column.int64At(row);
      put(&v, sizeof v);
      return;
    }
    case Storage::Double: {
      const double v = column.doubleAt(row);
      put(&v, sizeof v);
      return;
    }
    case Storage::Bytes: {
      const std::string_view v = column.bytesAt(row);
      put(v.data(), v.size());
      return;
    }
  }
}

// The values of a row, one per shared field.
std::vector<std::string_view> splitValues(const std::string& values) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at + 2 <= values.size()) {
    uint16_t length;
    std::memcpy(&length, values.data() + at, 2);
    at += 2;
    if (length == kNull) {
      fields.emplace_back();  // a null: no data pointer
      continue;
    }
    fields.emplace_back(values.data() + at, length);
    at += length;
  }
  return fields;
}

bool sameValue(std::string_view a, std::string_view b) {
  return (a.data() == nullptr) == (b.data() == nullptr) && a == b;
}

int fieldIndex(const char* name) {
  const auto& fields = sharedProductFields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (std::string_view(fields[i].name) == name) return int(i);
  return -1;
}

}  // namespace

QString divergenceColumns() {
  QStringList columns{QStringLiteral("CODIGO")};
  for (const SharedProductField& f : sharedProductFields()) columns << QString::fromLatin1(f.name);
  return columns.join(QStringLiteral(", "));
}

DivergenceCollector::DivergenceCollector(QStringList branchNames) : branchNames_(std::move(branchNames)) {}

void DivergenceCollector::addBranch(int branch, const DataSet& rows) {
  const int fieldCount = int(sharedProductFields().size());
  const Column& code = rows.fieldAt(0).column();
  std::vector<const Column*> columns;
  for (int i = 1; i <= fieldCount; ++i) columns.push_back(&rows.fieldAt(i).column());
  const Column& reference = *columns[size_t(fieldIndex("CODIGO_REFERENCIA"))];
  const uint32_t bit = 1u << branch;
  if (seen_.empty()) seen_.reserve(size_t(code.size()) + size_t(code.size()) / 4);
  for (int row = 0; row < code.size(); ++row) {
    row_.clear();
    for (const Column* column : columns) appendValue(row_, *column, row);
    const qint64 key = code.storage() == Storage::Int64 ? code.int64At(row) : code.int32At(row);
    if (auto differing = differing_.find(key); differing != differing_.end()) {
      differing->second.values.emplace_back(branch, row_);
      continue;
    }
    auto [found, added] = seen_.try_emplace(key, Seen{row_, bit});
    if (added) continue;
    Seen& first = found->second;
    if (first.values == row_) {
      first.branches |= bit;
      continue;
    }
    Differing& d = differing_[key];
    d.reference = reference.isNull(row) ? key : reference.int32At(row);
    for (int b = 0; b < branchNames_.size(); ++b)
      if (first.branches & (1u << b)) d.values.emplace_back(b, first.values);
    d.values.emplace_back(branch, row_);
    // The first database's reference names the family.
    const std::vector<std::string_view> firstValues = splitValues(first.values);
    const std::string_view firstReference = firstValues[size_t(fieldIndex("CODIGO_REFERENCIA"))];
    if (firstReference.size() == 4) {
      int32_t r;
      std::memcpy(&r, firstReference.data(), 4);
      d.reference = r;
    }
  }
}

std::vector<DivergentFamily> DivergenceCollector::families() const {
  const auto& shared = sharedProductFields();
  const size_t nameField = size_t(fieldIndex("NOME"));
  std::map<qint64, DivergentFamily> byReference;
  std::map<qint64, std::vector<bool>> fieldsOf;
  std::map<qint64, uint32_t> branchesOf;
  for (const auto& [code, d] : differing_) {
    std::vector<std::vector<std::string_view>> values;
    for (const auto& [branch, text] : d.values) values.push_back(splitValues(text));
    DivergentFamily& family = byReference[d.reference];
    family.reference = d.reference;
    if (family.name.isEmpty() && !values.empty() && values.front().size() > nameField)
      family.name = win1252::toQString(values.front()[nameField]);
    std::vector<bool>& fields = fieldsOf[d.reference];
    fields.resize(shared.size());
    for (size_t f = 0; f < shared.size(); ++f) {
      // The value most branches hold; the others differ.
      size_t best = 0, bestCount = 0;
      for (size_t i = 0; i < values.size(); ++i) {
        size_t count = 0;
        for (const auto& other : values) count += sameValue(values[i][f], other[f]);
        if (count > bestCount) best = i, bestCount = count;
      }
      if (bestCount == values.size()) continue;
      fields[f] = true;
      for (size_t i = 0; i < values.size(); ++i)
        if (!sameValue(values[i][f], values[best][f])) branchesOf[d.reference] |= 1u << d.values[i].first;
    }
  }
  std::vector<DivergentFamily> result;
  for (auto& [reference, family] : byReference) {
    const std::vector<bool>& fields = fieldsOf[reference];
    for (size_t f = 0; f < fields.size(); ++f)
      if (fields[f]) family.fields << QString::fromUtf8(shared[f].label);
    for (int b = 0; b < branchNames_.size(); ++b)
      if (branchesOf[reference] & (1u << b)) family.branches << branchNames_[b];
    result.push_back(std::move(family));
  }
  return result;
}

}  // namespace mercalis

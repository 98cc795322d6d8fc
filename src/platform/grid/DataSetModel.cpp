#include "platform/grid/DataSetModel.h"

#include <QBrush>

#include "platform/dataset/Column.h"
#include "platform/text/Win1252.h"

namespace mercalis {

namespace {

// Picks the default alignment in data(); a type not listed here goes to the left like text.
bool isNumeric(FieldType type) {
  switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
      return true;
    default:
      return false;
  }
}

}  // namespace

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() {
  // Unregisters so that the dataset does not notify a dead model; dataSetDestroyed has already
  // nulled the pointer if the dataset went first.
  if (dataSet_) dataSet_->removeObserver(this);
}

void DataSetModel::setDataSet(DataSet* dataSet) {
  if (dataSet == dataSet_) return;
  beginResetModel();
  if (dataSet_) dataSet_->removeObserver(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->addObserver(this);
  readShape();
  endResetModel();
}

void DataSetModel::dataSetDestroyed() {
  beginResetModel();
  // Cleared before readShape, which would otherwise call FindField on the dying dataset; the
  // fields become null and the row count 0.
  dataSet_ = nullptr;
  readShape();
  endResetModel();
}

void DataSetModel::setColumns(std::vector<GridColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  readShape();
  endResetModel();
}

void DataSetModel::setColumn(int index, GridColumn column) {
  // at() throws on a bad index before fields_ is touched. The numbers of rows and columns stay the
  // same, so repaint signals are enough and the view needs no reset.
  columns_.at(size_t(index)) = std::move(column);
  fields_[size_t(index)] = dataSet_ ? dataSet_->FindField(columns_[size_t(index)].fieldName) : nullptr;
  emit headerDataChanged(Qt::Horizontal, index, index);
  // With 0 rows the bottom corner would be row -1, an invalid index.
  if (hasRows()) emit dataChanged(this->index(0, index), this->index(rowCount() - 1, index));
}

void DataSetModel::setColumnWidth(int index, int width) { columns_.at(size_t(index)).width = width; }

Field* DataSetModel::fieldOf(int column) const {
  return column >= 0 && size_t(column) < fields_.size() ? fields_[size_t(column)] : nullptr;
}

QString DataSetModel::titleOf(int column) const {
  const GridColumn& c = columns_.at(size_t(column));
  if (!c.title.isEmpty()) return c.title;
  // Looked up each time: the dataset may have redefined its fields since the last reset.
  Field* field = dataSet_ ? dataSet_->FindField(c.fieldName) : nullptr;
  return field ? field->DisplayLabel() : c.fieldName;
}

int DataSetModel::physicalRow(int record) const { return dataSet_ ? dataSet_->rowAt(record) : -1; }

QString DataSetModel::cellText(const Field& field, int row, int maxChars) {
  const auto cut = [maxChars](QString text) {
    if (text.size() <= maxChars) return text;
    text.truncate(maxChars);
    return text + QChar(0x2026);
  };
  switch (field.DataType()) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: {  // one byte a character: only the part that can show is decoded
      if (field.isNullAt(row)) return {};
      const std::string_view bytes = field.column().bytesAt(row);
      // One character beyond the limit is decoded so that cut can tell a longer text from one that
      // just fits: with maxChars 5, six bytes of ABCDEFGH are read and ABCDE… comes out.
      return cut(win1252::toQString(bytes.substr(0, size_t(maxChars) + 1)));
    }
    case FieldType::WideString: {  // UTF-8: at most four bytes a character
      if (field.isNullAt(row)) return {};
      // With maxChars 5 this reads up to 24 bytes. A character split at byte 24 does no harm: the
      // bytes before it hold at least six characters, so cut drops the broken one.
      const std::string_view bytes = field.column().bytesAt(row).substr(0, (size_t(maxChars) + 1) * 4);
      return cut(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    }
    default:
      return cut(field.displayTextAt(row));
  }
}

QString DataSetModel::cellText(const QModelIndex& index, int maxChars) const {
  Field* field = fieldOf(index.column());
  const int row = physicalRow(index.row());
  return field && row >= 0 ? cellText(*field, row, maxChars) : QString();
}

bool DataSetModel::hasRows() const { return rows_ > 0; }

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  Field* field = fieldOf(index.column());
  switch (role) {
    case Qt::DisplayRole: {
      const int row = physicalRow(index.row());
      return field && row >= 0 ? field->displayTextAt(row) : QString();
    }
    case Qt::TextAlignmentRole: {
      Qt::Alignment alignment = columns_[size_t(index.column())].alignment;
      if (!alignment) alignment = field && isNumeric(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
      // A declared AlignRight carries no vertical part, so it becomes AlignRight with
      // AlignVCenter; a declared vertical part is kept.
      if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
      return QVariant::fromValue(alignment);
    }
    default:
      return {};
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size()) return {};
  const GridColumn& c = columns_[size_t(section)];
  switch (role) {
    case Qt::DisplayRole:
      return titleOf(section);
    case Qt::FontRole:
      return c.titleFont ? QVariant(*c.titleFont) : QVariant();
    case Qt::BackgroundRole:
      return c.titleColor.isValid() ? QVariant(QBrush(c.titleColor)) : QVariant();
    case Qt::ForegroundRole:
      return c.titleFontColor.isValid() ? QVariant(QBrush(c.titleFontColor)) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void DataSetModel::readShape() {
  // Nulls come first, so that without a dataset each column still has an entry, which fieldOf
  // returns as null and the cells show as empty.
  fields_.assign(columns_.size(), nullptr);
  rows_ = dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0;
  if (!dataSet_) return;
  for (size_t i = 0; i < columns_.size(); ++i) fields_[i] = dataSet_->FindField(columns_[i].fieldName);
}

void DataSetModel::dataSetChanged() {
  beginResetModel();
  readShape();
  endResetModel();
}

void DataSetModel::recordChanged(int) {
  // The record's position in the view is not known here; repainting the visible rows is cheap.
  if (hasRows() && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DataSetModel::rowsAppended(int, int) { catchUp(); }

void DataSetModel::catchUp() {
  const int records = dataSet_ && dataSet_->Active() ? dataSet_->RecordCount() : 0;
  if (records <= rows_) return;
  beginInsertRows({}, rows_, records - 1);
  rows_ = records;
  endInsertRows();
}

void DataSetModel::scrolled() {
  catchUp();
  emit cursorMoved();
}

}  // namespace mercalis

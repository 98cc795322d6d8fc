#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QProxyStyle>
#include <algorithm>

#include "platform/dataset/Column.h"
#include "platform/grid/ColumnShare.h"
#include "platform/grid/GridCellDelegate.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridHeader.h"

namespace mercalis {

namespace {

bool isNavigationKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

// Per column the widest candidates are always weighed (the longest texts, the lowest and the
// highest number), and this many rows spread over the list besides (numbers, whose extremes
// are the widest as a rule, fewer); the few that weigh most are measured.
constexpr int kLongestTexts = 64;
constexpr int kSampledRows = 400;
constexpr int kSampledNumbers = 32;
constexpr size_t kMeasuredRows = 4;

// The physical rows whose text is the longest (in characters), the widest candidates. A value
// not read yet counts as empty: measuring never reads one.
std::vector<int> longestTextRows(const Field& field, int rows) {
  std::vector<std::pair<size_t, int>> longest;  // (length, row), a min-heap of kLongestTexts
  const Column& column = field.column();
  const int first = std::min(rows, kLongestTexts);
  for (int row = 0; row < first; ++row) longest.emplace_back(column.storedLength(row), row);
  std::make_heap(longest.begin(), longest.end(), std::greater<>());
  size_t shortest = longest.empty() ? 0 : longest.front().first;
  for (int row = first; row < rows; ++row) {
    const size_t length = column.storedLength(row);
    if (length <= shortest) continue;
    std::pop_heap(longest.begin(), longest.end(), std::greater<>());
    longest.back() = {length, row};
    std::push_heap(longest.begin(), longest.end(), std::greater<>());
    shortest = longest.front().first;
  }
  std::vector<int> result;
  for (const auto& entry : longest) result.push_back(entry.second);
  return result;
}

template <typename ValueAt>
std::vector<int> extremesOf(const Column& column, int rows, ValueAt valueAt) {
  int lowest = -1, highest = -1;
  decltype(valueAt(0)) low{}, high{};
  for (int row = 0; row < rows; ++row) {
    if (column.isNull(row)) continue;
    const auto value = valueAt(row);
    if (lowest < 0) {
      low = high = value;
      lowest = highest = row;
    } else if (value < low) {
      low = value;
      lowest = row;
    } else if (value > high) {
      high = value;
      highest = row;
    }
  }
  if (lowest < 0) return {};
  return {lowest, highest};
}

// The physical rows of the lowest and the highest number, the widest candidates.
std::vector<int> extremeRows(const Field& field, int rows) {
  const Column& column = field.column();
  switch (column.storage()) {
    case Storage::Int32: return extremesOf(column, rows, [&](int row) { return column.int32At(row); });
    case Storage::Int64: return extremesOf(column, rows, [&](int row) { return column.int64At(row); });
    case Storage::Double: return extremesOf(column, rows, [&](int row) { return column.doubleAt(row); });
    case Storage::Bytes: break;
  }
  return {};
}

// The cell delegate fills every cell itself: the style's row panel under each cell (for which
// the Fusion style works out its palette's shades anew) would be drawn for nothing.
class WithoutRowPanels : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_PanelItemViewRow) QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(this) {
  setHorizontalHeader(new GridHeader(this));
  setModel(&model_);
  setItemDelegate(new GridCellDelegate(*this));
  auto* style = new WithoutRowPanels;
  style->setParent(this);
  setStyle(style);
  setEditTriggers(NoEditTriggers);
  setSelectionMode(SingleSelection);
  setSelectionBehavior(SelectItems);
  setShowGrid(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  // Uniform rows: positions are computed, never measured per row.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setMinimumSectionSize(1);  // screens set narrow columns (a 20-pixel mark)

  // Every list of the module can be taken to a spreadsheet.
  auto* exportList = new QAction(QStringLiteral("Exportar lista..."), this);
  exportList->setObjectName(QStringLiteral("ExportarLista"));
  exportList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  exportList->setShortcutContext(Qt::WidgetShortcut);
  connect(exportList, &QAction::triggered, this, [this] { exportGridInteractively(*this); });
  addAction(exportList);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { emit titleClicked(column, model_.column(column).fieldName); });
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit cellClicked(index.column(), model_.column(index.column()).fieldName); });
  connect(&model_, &DataSetModel::cursorMoved, this, &DataGrid::followCursor);
  connect(&model_, &QAbstractItemModel::modelReset, this, &DataGrid::followCursor);
  connect(&model_, &QAbstractItemModel::modelReset, this, &DataGrid::showSortMark);
  // Remembered here because a hidden section reports no size.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (size <= 0) return;
    model_.setColumnWidth(column, size);
    if (static_cast<GridHeader*>(horizontalHeader())->userIsActing() && size_t(column) < sizedByUser_.size())
      sizedByUser_[size_t(column)] = true;
  });
}

void DataGrid::setDataSet(DataSet* dataSet) { model_.setDataSet(dataSet); }

void DataGrid::setColumns(std::vector<GridColumn> columns) {
  // The model comes first because columnCount() depends on it. The vectors are filled before the
  // loop below, since its resizes already fire the sectionResized handler that reads sizedByUser_.
  model_.setColumns(std::move(columns));
  sizedByUser_.assign(size_t(columnCount()), false);
  contentWidths_.assign(size_t(columnCount()), 0);
  widthDeclared_.clear();
  // A negative width means the screen declared none, and such a column may be fitted. This is
  // noted before the loop, whose resizes pass a width for every column on to the model.
  for (const GridColumn& c : model_.columns()) widthDeclared_.push_back(c.width >= 0);
  lastColumn_ = -1;
  QHeaderView* header = horizontalHeader();
  for (int i = 0; i < columnCount(); ++i) {
    // Columns 0 to i-1 are already in place, so each move brings column i to position i without
    // disturbing them.
    header->moveSection(header->visualIndex(i), i);  // a new column set starts in declared order
    const GridColumn c = model_.column(i);
    // Shown before its width is set, because a hidden section reports no size and the width would
    // not reach the model; it is hidden again afterwards if declared so.
    setColumnHidden(i, false);
    QTableView::setColumnWidth(i, c.width >= 0 ? c.width : header->defaultSectionSize());
    setColumnHidden(i, !c.visible);
  }
}

GridColumn DataGrid::column(int index) const {
  GridColumn c = model_.column(index);
  // The view's state replaces the model's flag, as a column may have been hidden directly in the
  // view.
  c.visible = !isColumnHidden(index);
  return c;
}

int DataGrid::findColumn(const QString& fieldName) const {
  for (int i = 0; i < columnCount(); ++i)
    if (model_.column(i).fieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString DataGrid::columnTitle(int index) const { return model_.titleOf(index); }

void DataGrid::setColumnTitle(int index, const QString& title) {
  // Changes a copy and writes it back, which keeps the column's other settings.
  GridColumn c = model_.column(index);
  c.title = title;
  model_.setColumn(index, std::move(c));
  refitColumn(index);
}

void DataGrid::setColumnTitleStyle(int index, const QColor& background, const QColor& fontColor, const QFont& font) {
  GridColumn c = model_.column(index);
  c.titleColor = background;
  c.titleFontColor = fontColor;
  c.titleFont = font;
  model_.setColumn(index, std::move(c));
  refitColumn(index);
  horizontalHeader()->viewport()->update();
}

void DataGrid::setColumnAlignment(int index, Qt::Alignment alignment) {
  GridColumn c = model_.column(index);
  c.alignment = alignment;
  model_.setColumn(index, std::move(c));
}

Field* DataGrid::columnField(int index) const { return model_.fieldOf(index); }

void DataGrid::setStartColumn(int index) { startColumn_ = index; }

int DataGrid::cellTextWidth(const QString& text) const {
  // The grid line takes a pixel of the cell; the rest is slack for the text's fractional width.
  return fontMetrics().horizontalAdvance(text) + 2 * GridCellDelegate::kTextMargin + 4;
}

int DataGrid::titleTextWidth(int index) const {
  const QVariant font = model_.headerData(index, Qt::Horizontal, Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : horizontalHeader()->font());
  const auto* header = static_cast<const GridHeader*>(horizontalHeader());
  // Only the sorted column needs room for the arrow.
  const int mark = header->sortMarkSection() == index ? header->sortMarkWidth() : 0;
  // A styled title is drawn by the grid's header, a plain one by the style, with its own margins.
  return std::max(metrics.horizontalAdvance(columnTitle(index)) + 2 * GridHeader::kTextMargin + 1,
                  horizontalHeader()->sectionSizeHint(index)) + mark;
}

int DataGrid::sortedColumn() const { return static_cast<const GridHeader*>(horizontalHeader())->sortMarkSection(); }

Qt::SortOrder DataGrid::sortOrder() const { return static_cast<const GridHeader*>(horizontalHeader())->sortMarkOrder(); }

void DataGrid::showSortMark() {
  QString fields;
  bool descending = false;
  if (DataSet* ds = dataSet(); ds && ds->Active()) {
    // A named index takes precedence over a field list; the list is shown as ascending.
    if (!ds->IndexName().isEmpty()) {
      for (const IndexDef& def : ds->IndexDefs())
        if (def.name.compare(ds->IndexName(), Qt::CaseInsensitive) == 0) {
          fields = def.fields;
          descending = def.descending;
        }
    } else {
      fields = ds->IndexFieldNames();
    }
  }
  // The arrow marks a single column, so an order over several fields, such as "A;B", shows none.
  // Neither does a field without a column.
  const int column = fields.isEmpty() || fields.contains(QLatin1Char(';')) ? -1 : findColumn(fields.trimmed());
  auto* header = static_cast<GridHeader*>(horizontalHeader());
  const int before = header->sortMarkSection();
  header->setSortMark(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  // The column that lost the arrow is refitted too and gives back its room. The range test drops a
  // column number left from an earlier, longer column set.
  for (int changed : {before, column})  // room for the arrow, on the column that has it
    if (changed >= 0 && changed < columnCount()) refitColumn(changed);
}

int DataGrid::estimatedTextWidth(const QString& text) const {
  if (advancesFont_ != font()) {
    advancesFont_ = font();
    const QFontMetrics metrics(*advancesFont_);
    for (size_t c = 0; c < charAdvances_.size(); ++c) charAdvances_[c] = metrics.horizontalAdvance(QChar(char16_t(c)));
  }
  int width = 0;
  for (const QChar c : text)
    width += c.unicode() < charAdvances_.size() ? charAdvances_[c.unicode()] : fontMetrics().horizontalAdvance(c);
  return width;
}

int DataGrid::widestValue(int index) const {
  const Field* field = model_.fieldOf(index);
  DataSet* ds = dataSet();
  if (!field || !ds || !ds->Active()) return 0;
  const int rows = field->column().size();
  std::vector<int> candidates;
  if (field->isText())
    candidates = longestTextRows(*field, rows);
  else if (field->column().storage() != Storage::Bytes)
    candidates = extremeRows(*field, rows);
  const int step = std::max(1, rows / (field->isText() ? kSampledRows : kSampledNumbers));
  for (int row = 0; row < rows; row += step) candidates.push_back(row);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // Shaping a text costs far more than adding up its characters' advances, which kerning only
  // narrows: the sum picks the widest candidates, and those are measured.
  std::vector<std::pair<int, QString>> weighed;
  weighed.reserve(candidates.size());
  for (int row : candidates) {
    QString text = model_.cellText(*field, row, kFittedWidthCap);
    weighed.emplace_back(estimatedTextWidth(text), std::move(text));
  }
  const size_t measured = std::min(kMeasuredRows, weighed.size());
  std::partial_sort(weighed.begin(), weighed.begin() + ptrdiff_t(measured), weighed.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  int widest = 0;
  for (size_t i = 0; i < measured; ++i) widest = std::max(widest, cellTextWidth(weighed[i].second));
  return widest;
}

void DataGrid::fitColumnsToContents() {
  // Stays set from here on, so later changes of title or sort mark refit their columns through
  // refitColumn.
  fitting_ = true;
  for (int i = 0; i < columnCount(); ++i) {
    // Kept so that refitting and sharing need not read the rows again. A column with a declared
    // width is not fitted, so it is not measured either.
    contentWidths_[size_t(i)] = widthDeclared_[size_t(i)] ? 0 : widestValue(i);
    fitColumn(i);
  }
  if (withinWidth_) shareTheWidth();
}

void DataGrid::fitColumnsWithinWidth() {
  withinWidth_ = true;
  // UniqueConnection keeps repeated calls from adding connections, which would measure all columns
  // several times on each reset.
  connect(&model_, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumnsToContents, Qt::UniqueConnection);
  fitColumnsToContents();
}

int DataGrid::fittedWidth(int index) const {
  // A content width of 0, as for a closed dataset, leaves the title to decide. The cap limits long
  // titles as well.
  return std::min(std::max(contentWidths_[size_t(index)], titleTextWidth(index)), kFittedWidthCap);
}

void DataGrid::fitColumn(int index) {
  if (widthDeclared_[size_t(index)] || sizedByUser_[size_t(index)]) return;  // the screen's or the user's
  QTableView::setColumnWidth(index, fittedWidth(index));
}

void DataGrid::refitColumn(int index) {
  if (!fitting_) return;
  fitColumn(index);
  // One column's new width changes what is left for the others.
  if (withinWidth_) shareTheWidth();
}

void DataGrid::shareTheWidth() {
  // The screen's and the user's widths stay; the fitted columns share what is left.
  int room = viewport()->width();
  std::vector<int> fitted, wanted;
  for (int i = 0; i < columnCount(); ++i) {
    if (isColumnHidden(i)) continue;
    if (widthDeclared_[size_t(i)] || sizedByUser_[size_t(i)]) {
      room -= columnWidth(i);
      continue;
    }
    fitted.push_back(i);
    // Starts from the fitted width, not the present one, so columns that were squeezed grow again
    // when the grid gets wider.
    wanted.push_back(fittedWidth(i));
  }
  // With 400 pixels and 100 taken by a declared column, columns wanting 50, 200 and 300 get 50,
  // 125 and 125. When fixed columns use up everything, room is cut to 0, the others fall to the
  // minimum of shareWidths and the grid scrolls.
  const std::vector<int> widths = shareWidths(wanted, std::max(0, room));
  for (size_t k = 0; k < fitted.size(); ++k) QTableView::setColumnWidth(fitted[k], widths[k]);
}

void DataGrid::resizeEvent(QResizeEvent* event) {
  // The base class goes first so that the viewport has its new size when the widths are shared.
  QTableView::resizeEvent(event);
  if (withinWidth_ && fitting_) shareTheWidth();
}

// A position counts from the left as displayed, with hidden columns included; it differs from the
// column number once a header section has been moved.
int DataGrid::columnAtPosition(int visualPosition) const {
  if (visualPosition < 0 || visualPosition >= columnCount()) return -1;
  return horizontalHeader()->logicalIndex(visualPosition);
}

int DataGrid::positionOfColumn(int index) const { return horizontalHeader()->visualIndex(index); }

std::vector<int> DataGrid::columnOrder() const {
  std::vector<int> order;
  for (int position = 0; position < columnCount(); ++position) order.push_back(columnAtPosition(position));
  return order;
}

int DataGrid::currentColumn() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.column() : -1;
}

int DataGrid::currentPosition() const {
  const int column = currentColumn();
  return column < 0 ? -1 : positionOfColumn(column);
}

Field* DataGrid::currentField() const { return model_.fieldOf(currentColumn()); }

QRect DataGrid::currentCellRect() const {
  const QRect rect = visualRect(currentIndex());
  // visualRect is relative to the viewport; the shift past the header gives coordinates within the
  // grid.
  return rect.translated(viewport()->geometry().topLeft());
}

CellParams DataGrid::cellParams(const QModelIndex& index, const QFont& font, bool highlighted) const {
  CellParams params;
  params.column = index.column();
  params.field = model_.fieldOf(index.column());
  // Record numbers start at 1 and follow the view, so the top row is record 1 whatever its
  // physical row.
  params.recNo = index.row() + 1;
  params.row = model_.physicalRow(index.row());
  params.highlighted = highlighted;
  params.font = font;
  params.fontColor = highlighted ? QColor(Qt::white) : QColor(Qt::black);
  params.background = highlighted ? QColor(Qt::blue) : QColor(Qt::white);
  // Runs last, so the screen sees the defaults and its changes are what gets drawn.
  if (OnGetCellParams) OnGetCellParams(params);
  return params;
}

QColor DataGrid::currentRowShade(const QColor& background) {
  // A fifth of a light blue over the row's own colour: marked, and its colour still tells.
  const QColor tint(0, 120, 215);
  // Four parts own colour to one part tint, in whole numbers: white (255, 255, 255) becomes (204,
  // 228, 247).
  const auto mix = [](int own, int over) { return (own * 4 + over) / 5; };
  return QColor(mix(background.red(), tint.red()), mix(background.green(), tint.green()),
                mix(background.blue(), tint.blue()));
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  if (isNavigationKey(event->key())) {
    QTableView::keyPressEvent(event);
    return;
  }
  // An ignored event goes on to the parent widget. It also skips the base class, so typed letters
  // do not start the view's keyboard search.
  event->ignore();  // the screen decides
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (previous.row() != current.row()) {  // the shade moves with the row
    updateRow(previous.row());
    updateRow(current.row());
  }
  // Remembered even while following the cursor, so that cursorColumn can return to this column
  // after a reset has cleared the current cell.
  if (current.isValid()) lastColumn_ = current.column();
  DataSet* ds = dataSet();
  // While followCursor runs, the move came from the dataset and must not be sent back to it.
  if (followingCursor_ || !current.isValid() || !ds || !ds->Active()) return;
  // Row 4 is record 5. The test leaves the dataset alone when only the column changed.
  if (ds->RecNo() != current.row() + 1) ds->setRecNo(current.row() + 1);
}

void DataGrid::updateRow(int record) {
  // An invalid index brings -1 here, and after a reset the previous row may no longer exist.
  if (record < 0 || record >= model_.rowCount()) return;
  viewport()->update(QRect(0, rowViewportPosition(record), viewport()->width(), rowHeight(record)));
}

int DataGrid::cursorColumn() const {
  // The column last used wins, then the screen's start column, then the leftmost visible one; -1
  // remains when no column is visible.
  for (int column : {lastColumn_, startColumn_})
    if (column >= 0 && column < columnCount() && !isColumnHidden(column)) return column;
  for (int column : columnOrder())
    if (!isColumnHidden(column)) return column;
  return -1;
}

void DataGrid::followCursor() {
  DataSet* ds = dataSet();
  // A closed dataset, or a record number of 0, gives -1 and clears the current cell below.
  const int record = ds && ds->Active() ? ds->RecNo() - 1 : -1;
  if (record < 0 || record >= model_.rowCount()) {
    if (currentIndex().isValid()) selectionModel()->clearCurrentIndex();
    return;
  }
  // Returning here leaves the scroll position alone when the record is already current.
  if (currentIndex().row() == record) return;
  int column = currentColumn();
  if (column < 0 || isColumnHidden(column)) column = cursorColumn();
  if (column < 0) return;
  // setCurrentIndex calls currentChanged before it returns, so the flag must be set around it.
  followingCursor_ = true;
  const QModelIndex index = model_.index(record, column);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
  followingCursor_ = false;
}

}  // namespace mercalis

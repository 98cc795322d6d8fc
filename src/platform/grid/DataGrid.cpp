#include "platform/grid/DataGrid.h"

#include <QAction>
#include <QKeyEvent>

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

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(this) {
  setHorizontalHeader(new GridHeader(this));
  setModel(&model_);
  setItemDelegate(new GridCellDelegate(*this));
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
  // Remembered here because a hidden section reports no size.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (size > 0) model_.setColumnWidth(column, size);
  });
}

void DataGrid::setDataSet(DataSet* dataSet) { model_.setDataSet(dataSet); }

void DataGrid::setColumns(std::vector<GridColumn> columns) {
  model_.setColumns(std::move(columns));
  QHeaderView* header = horizontalHeader();
  for (int i = 0; i < columnCount(); ++i) {
    header->moveSection(header->visualIndex(i), i);  // a new column set starts in declared order
    const GridColumn c = model_.column(i);
    setColumnHidden(i, false);
    QTableView::setColumnWidth(i, c.width >= 0 ? c.width : header->defaultSectionSize());
    setColumnHidden(i, !c.visible);
  }
}

GridColumn DataGrid::column(int index) const {
  GridColumn c = model_.column(index);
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
  GridColumn c = model_.column(index);
  c.title = title;
  model_.setColumn(index, std::move(c));
}

void DataGrid::setColumnTitleStyle(int index, const QColor& background, const QColor& fontColor, const QFont& font) {
  GridColumn c = model_.column(index);
  c.titleColor = background;
  c.titleFontColor = fontColor;
  c.titleFont = font;
  model_.setColumn(index, std::move(c));
  horizontalHeader()->viewport()->update();
}

void DataGrid::setColumnAlignment(int index, Qt::Alignment alignment) {
  GridColumn c = model_.column(index);
  c.alignment = alignment;
  model_.setColumn(index, std::move(c));
}

Field* DataGrid::columnField(int index) const { return model_.fieldOf(index); }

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
  return rect.translated(viewport()->geometry().topLeft());
}

CellParams DataGrid::cellParams(const QModelIndex& index, const QFont& font, bool highlighted) const {
  CellParams params;
  params.column = index.column();
  params.field = model_.fieldOf(index.column());
  params.recNo = index.row() + 1;
  params.row = model_.physicalRow(index.row());
  params.highlighted = highlighted;
  params.font = font;
  params.fontColor = highlighted ? QColor(Qt::white) : QColor(Qt::black);
  params.background = highlighted ? QColor(Qt::blue) : QColor(Qt::white);
  if (OnGetCellParams) OnGetCellParams(params);
  return params;
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  if (isNavigationKey(event->key())) {
    QTableView::keyPressEvent(event);
    return;
  }
  event->ignore();  // the screen decides
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  DataSet* ds = dataSet();
  if (followingCursor_ || !current.isValid() || !ds || !ds->Active()) return;
  if (ds->RecNo() != current.row() + 1) ds->setRecNo(current.row() + 1);
}

int DataGrid::firstVisibleColumn() const {
  for (int column : columnOrder())
    if (!isColumnHidden(column)) return column;
  return -1;
}

void DataGrid::followCursor() {
  DataSet* ds = dataSet();
  const int record = ds && ds->Active() ? ds->RecNo() - 1 : -1;
  if (record < 0 || record >= model_.rowCount()) {
    if (currentIndex().isValid()) selectionModel()->clearCurrentIndex();
    return;
  }
  if (currentIndex().row() == record) return;
  int column = currentColumn();
  if (column < 0 || isColumnHidden(column)) column = firstVisibleColumn();
  if (column < 0) return;
  followingCursor_ = true;
  const QModelIndex index = model_.index(record, column);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
  followingCursor_ = false;
}

}  // namespace mercalis

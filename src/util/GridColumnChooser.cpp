/*
 * Shows a grid's columns in a modal check list, lets each tick act on the grid at once, and writes
 * the final state of the columns to the settings when the list closes. The column order is
 * captured once, before the list is filled, so a row number in the list is also an index into that
 * order. Both the live handler and the closing loop depend on this.
 */
#include "util/GridColumnChooser.h"

#include <QListWidget>
#include <QSettings>

#include "platform/grid/DataGrid.h"
#include "util/TFormCampos.h"

namespace mercalis {

QString OwnerFormName(const QWidget& widget) {
  // The walk starts at the parent, so a widget that is itself named like a form does not count as
  // its own owner.
  for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget()) {
    const QString name = w->objectName();
    if (name.startsWith(QLatin1String("Form")) || name.startsWith(QLatin1String("Frm"))) return name;
  }
  return widget.window()->objectName();
}

QString ShowGridColumnsGroup(const DataGrid& grid) {
  return QStringLiteral("Grids/ShowGridColumns.") + OwnerFormName(grid) + QLatin1Char('.') + grid.objectName();
}

void ChooseGridColumns(DataGrid& grid, bool useFieldNames) {
  QSettings settings(QStringLiteral("ZEL"), QStringLiteral("Config"));

  TFormCampos form(grid.window());
  QListWidget& list = *form.CCampos();
  list.clear();
  const std::vector<int> order = grid.columnOrder();
  for (int column : order) {
    auto* line = new QListWidgetItem(useFieldNames ? grid.column(column).fieldName : grid.columnTitle(column), &list);
    // The chooser ticks on a click anywhere on the line; the box alone would tick it twice.
    line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    line->setCheckState(grid.isColumnHidden(column) ? Qt::Unchecked : Qt::Checked);
  }
  // A tick shows or hides its column while the chooser is open.
  QObject::connect(&list, &QListWidget::itemChanged, &form, [&](QListWidgetItem* line) {
    // With order {2, 0, 1}, a tick on row 0 acts on column 2. Connecting after the fill keeps the
    // initial check states from reaching the grid.
    grid.setColumnHidden(order[size_t(list.row(line))], line->checkState() != Qt::Checked);
  });

  form.exec();

  const QString group = ShowGridColumnsGroup(grid);
  for (int i = 0; i < list.count(); ++i) {
    const bool shown = list.item(i)->checkState() == Qt::Checked;
    const int column = order[size_t(i)];
    grid.setColumnHidden(column, !shown);
    // The key uses the field name even when the list shows captions, so both modes write the same
    // record.
    settings.setValue(group + QLatin1Char('/') + grid.column(column).fieldName,
                      shown ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

}  // namespace mercalis

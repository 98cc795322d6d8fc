#pragma once
#include <QString>

namespace mercalis {

class DataSet;

// Field name of the column last sorted ascending by a title click; one value for every grid
// that sorts by title click, so a click on another grid's column of the same name sorts it
// descending.
extern QString LastSortColumn;

// "IDX_" + the first 26 characters of the field name.
QString SortIndexName(const QString& fieldName);

// Sorts the dataset's rows by one field (drops every index first) and goes to the first row.
// A field that cannot be sorted on is reported in an information box; the rows are then in
// their loaded order.
void SortByColumn(DataSet& dataSet, const QString& fieldName, bool descending);

// The title-click rule: a field other than LastSortColumn sorts ascending and is remembered;
// the remembered one sorts descending and is forgotten, so a third click sorts ascending again.
void SortByTitleClick(DataSet& dataSet, const QString& fieldName);

}  // namespace mercalis

#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace mercalis {

class TKestIBQuery;

// The statement the query had when the last filter was applied (one for the whole process).
extern QString SavedFilterSql;

// The "Filtrar" command on an open query. With no filter active (Tag 0) it asks for a field,
// a comparison and the value(s), puts the condition first into the statement's WHERE clause
// and reopens the query (Tag 1). With a filter active (Tag not 0) it reopens the saved
// statement without asking (Tag 0). A condition the database rejects leaves the query on its
// statement before the filter, unfiltered and without a message; so does a value refused before
// any statement (not a number for a number field, a text that Windows-1252 cannot hold), which
// then says why in an information box. A value that cannot be read as a date or time raises the
// conversion error, with the query closed and its statement unchanged.
// fieldTitle names the fields in the dialog as a clerk reads them (an empty name keeps the
// field's label); the condition always names the field's column.
void ApplyFilter(TKestIBQuery& query, QWidget* parent = nullptr,
                 const std::function<QString(const QString& fieldName)>& fieldTitle = {});

}  // namespace mercalis

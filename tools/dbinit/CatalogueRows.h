#pragma once
// Reading a database's own tables (rdb$...) and small results, for the upgrade and purge steps.
#include <QList>
#include <QString>
#include <QStringList>

#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

// Every row of a query without parameters, in a transaction of its own, each column as text.
QList<QStringList> rowsOf(fb::AttachmentHandle& attachment, const QString& sql);
bool hasRows(fb::AttachmentHandle& attachment, const QString& sql);
bool hasTable(fb::AttachmentHandle& attachment, const QString& table);  // table: upper case

// A name as an SQL identifier in double quotes.
QString quotedName(const QString& name);

}  // namespace mercalis::dbinit

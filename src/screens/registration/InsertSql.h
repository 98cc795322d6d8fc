#pragma once
#include <QString>
#include <QStringList>

namespace mercalis {

// "insert into <table> (A, B) values (:A, :B)": every column from the parameter of its name.
QString insertSql(const QString& table, const QStringList& columns);

}  // namespace mercalis

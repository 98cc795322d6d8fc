#pragma once
#include <QString>
#include <QStringList>

namespace mercalis {

// "insert into <table> (A, B) values (:A, :B)": every column from the parameter of its name.
QString insertSql(const QString& table, const QStringList& columns);

// The same row written again without meeting itself: "merge into <table> t using rdb$database
// on t.K = :K ... when matched then update set U = :U ... when not matched then insert ...".
// Without updated columns a row that is there is left as it is.
QString rewriteSql(const QString& table, const QStringList& columns, const QStringList& keys,
                   const QStringList& updated);

}  // namespace mercalis

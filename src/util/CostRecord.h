#pragma once
// The zeroed cost row of a product code in CALCULO, under the store VENTOSA, as a new product,
// a promotional copy and a repaired branch get it.
#include <QDate>
#include <QString>
#include <QStringList>

#include "data/branchwrite/WritePlan.h"

namespace mercalis {

QStringList costRecordColumns();  // the 32 columns, from parameters of the same names
QString costRecordInsertSql();    // "insert into calculo (...) values (...)"
// The same where the code has no cost row under VENTOSA yet: never a second one, and one that is
// there keeps its data.
QString costRecordRewriteSql();
// Loja "VENTOSA", the code, today in Data and Dt_Entrada, Lancado "SIM", Cat 0, every other 0.0.
void bindCostRecord(PlannedStatement& statement, int64_t code, const QDate& today);

}  // namespace mercalis

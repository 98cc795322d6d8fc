#pragma once
// The typed values of a change's intent as its plan builder reads them: a record may have been
// written by anyone, so every value is checked for its type and range before it is bound, and a
// value that cannot be used raises with a message the clerk can read. Codes travel as their
// digits, dates as ISO text, PRODUTOS columns by the type of the column.
#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "data/branchwrite/WritePlan.h"
#include "plugin/Branch.h"

namespace mercalis {

// A product code (its digits) from 1 to 9,999,999.
QJsonValue codeJson(int64_t code);
int32_t intentCode(const QJsonValue& value, const QString& what);
// A text of at most maxLength characters; a missing value is an empty text.
QString intentText(const QJsonValue& value, const QString& what, int maxLength);
QDate intentDate(const QJsonValue& value, const QString& what);
// A branch by its catalogue name ("QUIRAMÇA").
BranchId intentBranch(const QString& name);
// The screens' own connection of a target: the catalogue path of the branch of that name.
QString catalogueConnection(const QString& branchName);

// A PRODUTOS column's value as an intent keeps it: INTEGER as a whole number, DOUBLE PRECISION
// as a number, VARCHAR as text, NULL as null. Raises for a column it does not know.
QJsonValue productColumnJson(const QString& column, const QVariant& value);
// Binds the value kept for the column to the parameter; raises for a value of the wrong type,
// out of the column's range or longer than the column.
void bindProductColumn(PlannedStatement& statement, const QString& param, const QString& column, const QJsonValue& value);
bool knownProductColumn(const QString& column);
// The value kept, as the clerk reads it: "PNEU", "3", "(vazio)".
QString intentValueText(const QJsonValue& value);

}  // namespace mercalis

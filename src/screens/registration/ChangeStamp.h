#pragma once
#include <QDateTime>
#include <QString>

namespace mercalis {

// ALTERADO_POR holds 50 characters.
constexpr int kChangeStampLength = 50;

// "ALTERADO POR " + user + " EM " + date and time (dd/MM/yyyy hh:mm:ss). A stamp that would not
// fit shortens the user name, so the date and time stay whole.
QString changeStamp(const QString& user, const QDateTime& when);

}  // namespace mercalis

#pragma once
// Values as text, the way Brazilian users read and type them: decimal comma, dd/mm/yyyy dates.
#include <QString>
#include <cstdint>
#include <optional>

namespace mercalis::valuetext {

constexpr int64_t kMsecsPerDay = 86'400'000;

// A date-time stored as one number: julian day * kMsecsPerDay + msecs of the day.
int64_t encodeDateTime(int64_t julianDay, int32_t msecsOfDay);
int64_t julianDayOf(int64_t dateTime);
int32_t msecsOf(int64_t dateTime);

QString formatFloat(double value);         // up to 15 significant digits: "12,5", "-0,25", "1e+20"
QString formatDate(int64_t julianDay);     // "07/03/2024"
QString formatTime(int32_t msecsOfDay);    // "15:30:00"
QString formatDateTime(int64_t dateTime);  // "07/03/2024 15:30:00"

// Typed text (surrounding blanks ignored); nothing when the text is no such value.
std::optional<int64_t> parseInteger(const QString& text);
std::optional<double> parseFloat(const QString& text);      // "12,5", "1.234,5", "12.5"
std::optional<int64_t> parseDate(const QString& text);      // "7/3/2024", "2024-03-07": julian day
std::optional<int32_t> parseTime(const QString& text);      // "15:30", "15:30:05", "15:30:05.250"
std::optional<int64_t> parseDateTime(const QString& text);  // a date, optionally a blank and a time
std::optional<bool> parseBoolean(const QString& text);      // True/T/Sim/S/1, False/F/Não/N/0

}  // namespace mercalis::valuetext

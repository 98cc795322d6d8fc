#pragma once
#include <QByteArray>
#include <QString>
#include <string_view>

namespace mercalis::win1252 {

// Windows-1252 is the databases' character set; the program converts it itself.
QString toQString(std::string_view bytes);
QString toQString(const char* bytes, size_t length);

// True when every character of the text has a Windows-1252 byte.
bool canEncode(const QString& text);

// The text as Windows-1252 bytes; throws mercalis::Error naming the first
// character that Windows-1252 cannot hold, so nothing is ever stored as "?".
QByteArray fromQString(const QString& text);

}  // namespace mercalis::win1252

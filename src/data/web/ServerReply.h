#pragma once
// How the web server's replies are read: error pages, their message, and which statements
// bring rows back.
#include <QByteArray>
#include <QString>

namespace mercalis {

// The reply is an error page of the web server: it holds "<TITLE>ZEL.Net</TITLE>" (exact capitals).
bool isServerErrorPage(const QByteArray& reply);

// The message of an error page: the text between its two markers (see the .cpp for the exact
// cut, also for pages that lack them).
QString ExtractServerError(const QString& reply);

// The same cut made on the reply's bytes (UTF-8): only the page up to its end marker becomes
// text, so a large reply costs little more than itself. A message beyond 64 KiB is shortened,
// with a note of its size.
QString ExtractServerError(const QByteArray& reply);

// The statement text, without leading and trailing blanks and in small letters, starts with
// "select " (with the blank).
bool isSelectStatement(const QString& q);

// The text without leading and trailing blanks and control characters.
QString trimBlanksAndControls(const QString& text);

}  // namespace mercalis

#pragma once
// What a clerk may type into a text that is stored: no control characters (NUL among them), which
// the databases would keep and the web server's packets cannot carry.
#include <QString>

namespace mercalis {

// Empty when the text may be stored; otherwise the message that names the refused character.
// Line breaks (CR, LF) and tabs are accepted only in a field of several lines (multiLine).
QString typedTextProblem(const QString& text, bool multiLine);

}  // namespace mercalis

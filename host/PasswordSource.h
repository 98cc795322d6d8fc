#pragma once
// A password that never stands on the command line (where ps shows it to everyone).
#include <QString>
#include <optional>

// The first line of the file, or of standard input for "-" (typed without echo on a terminal);
// nothing, and why in error, when it cannot be read.
std::optional<QString> readPasswordFrom(const QString& file, QString* error);

#pragma once
// Internals shared by the files of the Firebird layer: the master interface, the status
// wrapper and the translation of engine errors into mercalis::Error.
#include <firebird/Interface.h>

#include <QString>
#include <utility>

#include "platform/Error.h"
#include "platform/text/CNumbers.h"

namespace mercalis::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// The engine's own message text of a failed call.
QString engineMessage(Firebird::IStatus* status);

// A status that raises Firebird::FbException on every failed call; disposed with its scope.
class Status : public Firebird::ThrowStatusWrapper {
 public:
  Status() : ThrowStatusWrapper(master()->getStatus()) {}
  ~Status() { dispose(); }
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;
};

// Runs f; an engine failure leaves as mercalis::Error with the engine's message. The embedded
// engine runs in this thread and writes a number it turns into text by the locale.
template <typename F>
decltype(auto) guarded(F&& f) {
  CNumbers cNumbers;
  try {
    return std::forward<F>(f)();
  } catch (const Firebird::FbException& e) {
    throw Error(engineMessage(e.getStatus()));
  }
}

// Character set ids of the engine.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetWin1252 = 53;

// ISC_DATE counts days from 17 November 1858, whose Julian day number is 2400001.
constexpr int64_t kIscDateEpochJulianDay = 2400001;
// ISC_TIME counts units of 1/10000 s.
constexpr int kIscTimeUnitsPerMsec = 10;

// BLOB segments are read and written in chunks below the 16-bit segment length limit.
constexpr unsigned kBlobChunk = 32 * 1024;

}  // namespace mercalis::fb

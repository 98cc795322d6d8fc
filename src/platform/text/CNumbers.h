#pragma once
// C libraries (the spreadsheet writer, the embedded database engine) format and parse numbers by
// the locale, which Qt sets from the environment: under a clerk's pt_BR.UTF-8 they write
// "118,9" where a file format or a peer wants "118.9". Wherever such a library is called, this
// thread uses the C way for numbers for the life of a CNumbers; every other category (text,
// dates, messages) stays as it was.
//
// Per thread and scoped rather than setlocale(LC_NUMERIC, "C") for the whole process: the module
// runs inside a host's process, whose locale is the host's to keep (and which it may set again at
// any time), setlocale is not safe while other threads run, and the engine is called from threads
// of the module's own (one per branch database written at once).
#include <locale.h>

namespace mercalis {

class CNumbers {
 public:
  CNumbers();
  ~CNumbers();
  CNumbers(const CNumbers&) = delete;
  CNumbers& operator=(const CNumbers&) = delete;

 private:
  locale_t own_ = nullptr;       // this thread's locale with C numbers; null: unchanged
  locale_t previous_ = nullptr;  // the locale this thread used before
};

}  // namespace mercalis

#include "platform/text/CNumbers.h"

namespace mercalis {

CNumbers::CNumbers() {
  previous_ = uselocale(nullptr);
  locale_t copy = duplocale(previous_);
  if (!copy) return;  // out of memory: numbers stay as they were, nothing worse
  own_ = newlocale(LC_NUMERIC_MASK, "C", copy);
  if (!own_) {
    freelocale(copy);
    return;
  }
  uselocale(own_);
}

CNumbers::~CNumbers() {
  if (!own_) return;
  uselocale(previous_);
  freelocale(own_);
}

}  // namespace mercalis

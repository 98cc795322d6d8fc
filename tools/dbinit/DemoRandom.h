#pragma once
// A small fixed-seed generator (splitmix64), so every demo set is the same on every machine.
#include <QStringList>
#include <cstdint>

namespace mercalis::dbinit {

class DemoRandom {
 public:
  explicit DemoRandom(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
  int between(int low, int high) { return low + below(high - low + 1); }  // both inclusive
  double real(double low, double high) { return low + (high - low) * double(next() >> 11) / double(1ull << 53); }
  bool percent(int chance) { return below(100) < chance; }
  const QString& pick(const QStringList& list) { return list[below(int(list.size()))]; }

 private:
  uint64_t state_;
};

// A value that depends only on its inputs: the same product gets the same stock in a database
// whatever else the run generates.
inline DemoRandom derivedRandom(uint64_t a, uint64_t b) { return DemoRandom(a * 0x100000001B3ull ^ (b + 0x51ED27ull)); }

}  // namespace mercalis::dbinit

#pragma once
// A program against its floor, round after round with the order turning: each round's ratio is
// kept, and the median with the lowest and highest goes to the benchmark's counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mercalis::bench {

class RoundRatios {
 public:
  // True when the measured program goes first this round.
  bool measuredFirst() const { return values_.size() % 2 == 0; }
  void add(double measured, double floor) { values_.push_back(measured / floor); }
  void report(benchmark::State& state, const std::string& name) {
    if (values_.empty()) return;
    std::sort(values_.begin(), values_.end());
    state.counters[name] = values_[values_.size() / 2];
    state.counters[name + "_min"] = values_.front();
    state.counters[name + "_max"] = values_.back();
  }

 private:
  std::vector<double> values_;
};

}  // namespace mercalis::bench

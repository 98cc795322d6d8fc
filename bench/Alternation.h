#pragma once
// A program and its floor (the plainest program doing the same work) timed in turns over
// several rounds, the floor first in even rounds and second in odd ones, so neither always
// meets a warm or a cold cache. Each round gives one ratio program/floor; the benchmark shows
// their median and spread (lowest, highest) and the median seconds of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace mercalis::bench {

class Alternation {
 public:
  // Runs both once in this round's order; the program's seconds (for manual time).
  template <typename Floor, typename Program>
  double round(Floor&& floor, Program&& program) {
    double floorSeconds = 0, programSeconds = 0;
    if (rounds_++ % 2 == 0) {
      floorSeconds = timed(floor);
      programSeconds = timed(program);
    } else {
      programSeconds = timed(program);
      floorSeconds = timed(floor);
    }
    floors_.push_back(floorSeconds);
    programs_.push_back(programSeconds);
    ratios_.push_back(floorSeconds > 0 ? programSeconds / floorSeconds : 0);
    return programSeconds;
  }

  // Counters <name> (median ratio), <name>_min, <name>_max, and the median seconds of each.
  void report(benchmark::State& state, const std::string& name, const std::string& floorName = "floor") const {
    if (ratios_.empty()) return;
    std::vector<double> sorted = ratios_;
    std::sort(sorted.begin(), sorted.end());
    state.counters[name] = median(ratios_);
    state.counters[name + "_min"] = sorted.front();
    state.counters[name + "_max"] = sorted.back();
    state.counters[floorName + "_s"] = median(floors_);
    state.counters["program_s"] = median(programs_);
  }

 private:
  template <typename Work>
  static double timed(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  int rounds_ = 0;
  std::vector<double> floors_, programs_, ratios_;
};

}  // namespace mercalis::bench

#pragma once
// A program and its floors (the plainest programs doing the same work) timed in turns over
// several rounds: the floors first in even rounds, the program first in odd ones, so none of
// them always meets a warm or a cold cache. Each round gives one ratio program/floor per floor;
// the benchmark shows their median and spread (lowest, highest) and the median seconds of all,
// and the median ratio of the process's CPU seconds (less disturbed on a shared machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace mercalis::bench {

class Alternation {
 public:
  // The names that the counters carry: the program's and its floors', in the order the rounds
  // are given them.
  Alternation(std::string program, std::vector<std::string> floors)
      : program_(std::move(program)), floorNames_(std::move(floors)), floors_(floorNames_.size()),
        ratios_(floorNames_.size()), cpuRatios_(floorNames_.size()) {}

  // Runs the program and each floor once in this round's order; the program's seconds (for
  // manual time).
  double round(const std::function<void()>& program, const std::vector<std::function<void()>>& floors) {
    std::vector<Time> floorTimes(floors.size());
    Time programTime;
    const bool programFirst = rounds_++ % 2 == 1;
    if (programFirst) programTime = timed(program);
    for (size_t i = 0; i < floors.size(); ++i) floorTimes[i] = timed(floors[i]);
    if (!programFirst) programTime = timed(program);
    programs_.push_back(programTime.wall);
    for (size_t i = 0; i < floors.size() && i < floors_.size(); ++i) {
      floors_[i].push_back(floorTimes[i].wall);
      ratios_[i].push_back(floorTimes[i].wall > 0 ? programTime.wall / floorTimes[i].wall : 0);
      cpuRatios_[i].push_back(floorTimes[i].cpu > 0 ? programTime.cpu / floorTimes[i].cpu : 0);
    }
    return programTime.wall;
  }

  // A round that the caller timed itself, alternating the order as round() does (a program one
  // run of which gives several figures, each with floors of its own): wall seconds only.
  void record(double program, const std::vector<double>& floors) {
    ++rounds_;
    programs_.push_back(program);
    for (size_t i = 0; i < floors.size() && i < floors_.size(); ++i) {
      floors_[i].push_back(floors[i]);
      ratios_[i].push_back(floors[i] > 0 ? program / floors[i] : 0);
    }
  }

  // Per floor: <program>_over_<floor> (median ratio), its _min and _max, the median ratio of CPU
  // seconds _cpu (rounds that round() timed); and the median seconds <program>_s and <floor>_s.
  void report(benchmark::State& state) const {
    if (programs_.empty()) return;
    state.counters[program_ + "_s"] = median(programs_);
    for (size_t i = 0; i < floorNames_.size(); ++i) {
      if (ratios_[i].empty()) continue;
      const std::string name = program_ + "_over_" + floorNames_[i];
      const auto [low, high] = std::minmax_element(ratios_[i].begin(), ratios_[i].end());
      state.counters[name] = median(ratios_[i]);
      state.counters[name + "_min"] = *low;
      state.counters[name + "_max"] = *high;
      if (!cpuRatios_[i].empty()) state.counters[name + "_cpu"] = median(cpuRatios_[i]);
      state.counters[floorNames_[i] + "_s"] = median(floors_[i]);
    }
  }

 private:
  struct Time {
    double wall = 0, cpu = 0;
  };
  static double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  }
  static Time timed(const std::function<void()>& work) {
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpuSeconds() - cpu};
  }
  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  std::string program_;
  std::vector<std::string> floorNames_;
  int rounds_ = 0;
  std::vector<double> programs_;
  std::vector<std::vector<double>> floors_, ratios_, cpuRatios_;
};

}  // namespace mercalis::bench

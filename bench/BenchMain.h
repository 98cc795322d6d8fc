#pragma once
// The main of a benchmark program on the data layer: Google Benchmark inside Qt's core
// application; release() drops the program's databases while the engine still runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "fixtures/EngineLockFolder.h"

namespace mercalis::bench {

// The demo size of the benchmarks: MERCALIS_BENCH_PRODUCTS, default 300,000.
inline int benchProducts() {
  const int products = qEnvironmentVariableIntValue("MERCALIS_BENCH_PRODUCTS");
  return products > 0 ? products : 300000;
}

template <typename Release>
int runBenchmarks(int argc, char** argv, Release release) {
  const auto lockFolder = test::useOwnEngineLockFolder();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  release();
  return 0;
}

}  // namespace mercalis::bench

#pragma once
// The main of a benchmark program on the data layer: Google Benchmark inside Qt's core
// application; release() drops the program's databases while the engine still runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "fixtures/EngineLockFolder.h"

namespace mercalis::bench {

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

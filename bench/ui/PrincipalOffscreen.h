#pragma once
// The main() of a window benchmark: the windows drawn offscreen unless QT_QPA_PLATFORM says
// otherwise, one application for the whole run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>

namespace ledra::bench {

inline int ExecutaOffscreen(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace ledra::bench

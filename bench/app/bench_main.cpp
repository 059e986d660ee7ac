// The program's own entry point for the window benchmarks: the application object lives on
// main's stack and ends before the exit handlers run. Qt parents objects it makes on demand (the
// primary pointing device of a synthesised mouse event) to the application, and unregisters
// them from lists that are themselves torn down at exit: an application held in a static would
// delete them after those lists are gone.

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    // The views run offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The gradation dialogs' benchmarks run with the application on main's stack, offscreen unless
// a platform is asked for, and with an Env folder of their own so no palette file is read or
// left behind.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path env =
        std::filesystem::temp_directory_path() / ("lc_grad_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(env);
    setenv("LUMICRAFT_ENV", env.c_str(), 1);
    int status = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(env, ignored);
    return status;
}

// Start-up with a hostile plug-in folder setting (the root folder, and /proc/self as the second
// folder): from InitInstance to the main window shown and painted, and on to the end of the
// plug-in search, against the same start with no plug-in folder. Start-up must not grow with
// the folders (the search runs beside the window and is bounded); counters give the search's
// own time after the window showed and the end of the program after it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/docview/mdi_frame_wnd.h"
#include "ui/app/zud_app.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double startupMs(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Private Env, settings and runtime folders with the plug-in folders given in the settings.
struct StartupBenchFolders {
    explicit StartupBenchFolders(const std::string& status) {
        folder = fs::temp_directory_path() / ("startup_plugin_bench_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        for (const char* sub : {"env", "config/Corvane", "runtime"})
            fs::create_directories(folder / sub);
        fs::permissions(folder / "runtime", fs::perms::owner_all);
        ::setenv("LUMICRAFT_ENV", (folder / "env").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        ::setenv("IMGCORE_TWAIN_DIR", (folder / "no-scanner").c_str(), 1);
        std::ofstream(folder / "config/Corvane/Lumicraft.ini") << "[Status]\n" << status;
    }
    ~StartupBenchFolders() { fs::remove_all(folder); }
    fs::path folder;
};

void runStartup(benchmark::State& state, const std::string& status) {
    StartupBenchFolders folders(status);
    double shownMs = 0, scanMs = 0, exitMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto app = std::make_unique<CZudApp>();
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        // Modules are not loaded: the search itself is what is measured.
        AppDialogs dialogs;
        dialogs.readPluginEntries = [](const fs::path&) { return std::vector<PluginEntryText>{}; };
        app->setDialogs(dialogs);
        if (!app->InitInstance() || !app->m_pMainWnd) {
            state.SkipWithError("the program did not start");
            break;
        }
        app->m_pMainWnd->grab();  // the first paint
        const auto shown = Clock::now();
        state.PauseTiming();
        while (app->pluginScanRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const auto searched = Clock::now();
        app->ExitInstance();
        const auto ended = Clock::now();
        app.reset();
        state.ResumeTiming();
        shownMs += startupMs(start, shown);
        scanMs += startupMs(shown, searched);
        exitMs += startupMs(searched, ended);
    }
    const double runs = std::max<double>(1, double(state.iterations()));
    state.counters["shownMs"] = shownMs / runs;
    state.counters["searchAfterShownMs"] = scanMs / runs;
    state.counters["exitMs"] = exitMs / runs;
}

void BM_StartupWithoutPluginFolders(benchmark::State& state) {
    runStartup(state, "");
}
BENCHMARK(BM_StartupWithoutPluginFolders)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartupWithRootAndProcAsPluginFolders(benchmark::State& state) {
    runStartup(
        state,
        "PluginDirName1=/\nPluginDirEnable1=1\nPluginDirName2=/proc/self\nPluginDirEnable2=1\n");
}
BENCHMARK(BM_StartupWithRootAndProcAsPluginFolders)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The ICC settings' OK with a monitor and a CMYK profile (sRGB and ghostscript's default CMYK
// profile of the system's colour folder): the tables built over Env/defaultCMM.ycm, installed and
// written to userCMM.ycm (target under 3 s).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "engine/color/matching/cmm_install.h"
#include "engine/display/display_settings.h"
#include "ui/colour/icc/icc_settings_apply.h"

namespace {

void BM_IccOkMonitorAndCmyk(benchmark::State& state) {
    const std::filesystem::path monitor = "/usr/share/color/icc/sRGB.icc";
    const std::filesystem::path cmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!std::filesystem::exists(monitor) || !std::filesystem::exists(cmyk)) {
        state.SkipWithError("no sRGB or CMYK profile in /usr/share/color/icc");
        return;
    }
    QTemporaryDir env;
    const std::filesystem::path folder = env.path().toStdString();
    std::filesystem::copy_file(std::filesystem::path(LUMICRAFT_BENCH_ENV_DIR) / "defaultCMM.ycm",
                               folder / "defaultCMM.ycm");
    JQ::installColorMatchServices();
    IccSettingsBlock block;
    block.monitorMode = 2;
    block.paths[IccSettingsBlock::monitor] = monitor.string();
    block.paths[IccSettingsBlock::cmyk] = cmyk.string();
    block.intent = 0;
    for (auto _ : state)
        if (!applyIccSettings(block, folder)) {
            state.SkipWithError("the tables could not be built");
            break;
        }
    JQ::setDisplayColorMode(0);
}
BENCHMARK(BM_IccOkMonitorAndCmyk)->Unit(benchmark::kMillisecond);

}  // namespace

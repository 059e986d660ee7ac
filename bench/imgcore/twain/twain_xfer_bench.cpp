// A 16-bit RGB memory transfer of a large scan from SANE's test backend through
// TwainLIB::open/xfer into a sink that drops the rows, against scanimage writing the
// same scan to /dev/null. Both include the backend's start-up and the scan itself.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "imgcore/core/pixio.h"
#include "imgcore/twain/twain_lib.h"

namespace {

// The same mode, depth, resolution and picture as in the scanimage command below; change both
// together or the two times stop being comparable.
constexpr const char* kOptions = "mode=Color,depth=16,resolution=600,test-picture=Color pattern";

class NullSink : public iPIXIO {
  public:
    using iPIXIO::putPix;
    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = 65536;
        caps.maxBitsPerSample = 16;
        // Clears the model bits that were set before, leaving RGB as the one model on offer.
        caps.flags &= ~CAPS_MODEL_BITS;
        caps.flags |= capsModelBit(PIXMODEL_RGB);
        return 1;
    }
    // Asks for four 16-bit samples, 64 bits per pixel, to match the RGB64_t rows that putPix
    // takes.
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t&, int) override {
        dst.model = PIXMODEL_RGB;
        dst.bitsPerSample = 16;
        dst.samplesPerPixel = 4;
        dst.bitsPerPixel = 64;
        return 1;
    }
    int putPix(int, int, int count, const RGB64_t* px, int) override {
        benchmark::DoNotOptimize(px);
        pixels += count;
        return count;
    }
    int64_t pixels = 0;
};

// Has to run before SANE starts, and scanimage inherits the variable too. The final 1 replaces a
// value that is already set.
void useTestBackend() {
    setenv("SANE_CONFIG_DIR", SANE_TEST_CONFIG, 1);
}

void BM_TwainMemoryXfer16(benchmark::State& state) {
    useTestBackend();
    setenv("IMGCORE_TWAIN_SANE", kOptions, 1);
    int64_t pixels = 0;
    for (auto _ : state) {
        setenv("IMGCORE_TWAIN_AUTO", "scan,close", 1);
        // Declared before lib, which is given its address, so that lib is destroyed first.
        NullSink sink;
        TwainLIB lib(&sink);
        lib.setAppName(nullptr, 0x100, "Corvane", "bench");
        // If open fails, xfer is not tried; either failure ends the benchmark with an error.
        if (lib.open(nullptr, 1, TwainLIB::XFER_MEMORY, ImageLIB::METHOD_DEFAULT) != 1 ||
            lib.xfer(nullptr, sink) != 1) {
            state.SkipWithError("no scan");
            break;
        }
        lib.close(nullptr);
        // Assigned and not summed, so the counter shows the pixels of one scan.
        pixels = sink.pixels;
    }
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_TwainMemoryXfer16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScanimageToNull(benchmark::State& state) {
    useTestBackend();
    const std::string cmd =
        "scanimage -d test:0 --format=pnm --mode Color --depth 16 --resolution 600 "
        "--test-picture 'Color pattern' > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("scanimage failed");
            break;
        }
    }
}
// The scan runs in a child process, whose work this process's own CPU time would miss; hence the
// wall clock.
BENCHMARK(BM_ScanimageToNull)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

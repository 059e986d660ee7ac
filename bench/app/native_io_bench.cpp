// The native document against the bare stream of its tree: a compound file adds the summary,
// the information block and libgsf's storage, which should cost little beside the pixels
// (target: at most 1.1 times the flat stream, for saving and for loading).

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/native/fbitmap_file_io.h"
#include "app/native/file_io.h"
#include "app/native/native_file.h"
#include "app/native/stdio_arc.h"
#include "app/native/zjx_io.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/core/pixio.h"

namespace {

constexpr int32_t kBenchWidth = 4000;
constexpr int32_t kBenchHeight = 3000;
// The stream settings the native writer and reader use.
constexpr int32_t kBenchStreamVersion = 2;
constexpr int32_t kBenchSaveLevel = 14;
constexpr int32_t kBenchInfoBlockSize = 644;

// Saves and loads are compared warm and over a fixed count. The first load of a process takes its
// tiles' memory fresh from the system, and on a machine where page faults are slow (measured here:
// about 1.3 s for 96 MB of fresh tiles against 0.08 s for the load itself) that one load
// outweighs the rest; whichever benchmark ran first paid it, and the library then timed a single
// iteration per repetition. One untimed load before timing gives both readers the same warm
// heap, as a running program has after its first document; the heap policy of
// ensureEngineServices (app/env/heap_policy.h) keeps that memory between loads.
constexpr int kLoadRuns = 4;
constexpr int kLoadRepetitions = 5;

void comparedWarm(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(kLoadRuns)
        ->Repetitions(kLoadRepetitions)
        ->ReportAggregatesOnly(true);
}

// A 16-bit document of one opaque layer with smooth gradients and a little noise, so that tiles
// are neither uniform nor incompressible.
std::unique_ptr<JQ::FBitmapRoot> nativeBenchTree() {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(kBenchWidth, kBenchHeight);
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(kBenchWidth, kBenchHeight, true, false, 16);
    std::vector<uint16_t> r(kBenchWidth), g(kBenchWidth), b(kBenchWidth), a(kBenchWidth, 0xFFFF);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < kBenchHeight; ++y) {
        for (int32_t x = 0; x < kBenchWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto noise = static_cast<uint16_t>((seed >> 16) & 0xFF);
            r[x] = static_cast<uint16_t>(x * 16 + noise);
            g[x] = static_cast<uint16_t>(y * 20 + noise);
            b[x] = static_cast<uint16_t>((x + y) * 8);
        }
        uint16_t* rows[] = {r.data(), g.data(), b.data(), a.data()};
        layer->putRow({0, y}, kBenchWidth, rows, false);
    }
    dataGroupOf(*root)->appendChild(layer.release(), false);
    return root;
}

JQ::FBitmapRoot& sharedBenchTree() {
    static std::unique_ptr<JQ::FBitmapRoot> tree = nativeBenchTree();
    return *tree;
}

std::filesystem::path benchFile(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

void writeFlatStream(JQ::FBitmap& tree, const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    {
        StdioWriteArc arc(file);
        std::vector<uint8_t> block(kBenchInfoBlockSize);
        JQ::writeZJX(tree, arc, nullptr, block.data(), kBenchInfoBlockSize, JQ::zjxChunkSettings,
                     kBenchStreamVersion, kBenchSaveLevel);
    }
    std::fclose(file);
}

std::unique_ptr<JQ::FBitmap> readFlatStream(const std::filesystem::path& path) {
    JQ::FileArchive file;
    if (!file.open(path, JQ::FileArchive::Mode::load)) return nullptr;
    JQ::WARC arc(file);
    std::vector<uint8_t> block(kBenchInfoBlockSize);
    int32_t length = kBenchInfoBlockSize;
    return JQ::readZJX(arc, false, nullptr, block.data(), &length, JQ::zjxChunkSettings,
                       kBenchStreamVersion, -1);
}

void fillBenchRecord(FBitmapFileIO& record, JQ::FBitmap& tree) {
    record.tree = &tree;
    record.info.width = kBenchWidth;
    record.info.height = kBenchHeight;
    record.info.resolution = 72;
    record.info.bitsPerChannel = 16;
}

void BM_NativeSave16(benchmark::State& state) {
    JQ::FBitmapRoot& tree = sharedBenchTree();
    const std::filesystem::path path = benchFile("lumicraft_bench_native.zjx");
    const auto save = [&] {
        FBitmapFileIO record;
        fillBenchRecord(record, tree);
        benchmark::DoNotOptimize(writeNativeFile(path, record));
    };
    save();  // untimed, as for the loads
    for (auto _ : state) save();
}
BENCHMARK(BM_NativeSave16)->Apply(comparedWarm);

void BM_FlatStreamSave16(benchmark::State& state) {
    JQ::FBitmapRoot& tree = sharedBenchTree();
    const std::filesystem::path path = benchFile("lumicraft_bench_flat.zjs");
    writeFlatStream(tree, path);
    for (auto _ : state) writeFlatStream(tree, path);
}
BENCHMARK(BM_FlatStreamSave16)->Apply(comparedWarm);

void BM_NativeLoad16(benchmark::State& state) {
    const std::filesystem::path path = benchFile("lumicraft_bench_native.zjx");
    FBitmapFileIO written;
    fillBenchRecord(written, sharedBenchTree());
    writeNativeFile(path, written);
    const auto load = [&] {
        FBitmapFileIO record;
        if (!openNativeFile(path, record)) state.SkipWithError("the native file did not open");
        benchmark::DoNotOptimize(record.takeTree());
    };
    load();  // untimed: see kLoadRuns
    for (auto _ : state) load();
}
BENCHMARK(BM_NativeLoad16)->Apply(comparedWarm);

void BM_FlatStreamLoad16(benchmark::State& state) {
    const std::filesystem::path path = benchFile("lumicraft_bench_flat.zjs");
    writeFlatStream(sharedBenchTree(), path);
    const auto load = [&] {
        std::unique_ptr<JQ::FBitmap> tree = readFlatStream(path);
        if (!tree) state.SkipWithError("the flat stream did not read");
        benchmark::DoNotOptimize(tree);
    };
    load();  // untimed: see kLoadRuns
    for (auto _ : state) load();
}
BENCHMARK(BM_FlatStreamLoad16)->Apply(comparedWarm);

}  // namespace

// --- a PNG through the document's pixel sink against the library's plain decode ---
// (target: the sink's load at most 1.3 times a decode into a bare row buffer, the work of
// imgcore_probe decode without its file output)

namespace {

// An 8-bit RGB PNG of the benchmark size: gradients with a little noise.
std::filesystem::path benchPng() {
    const std::filesystem::path path = benchFile("lumicraft_bench.png");
    if (std::filesystem::exists(path)) return path;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(kBenchHeight) * (kBenchWidth * 3 + 1));
    uint32_t seed = 777;
    for (int32_t y = 0; y < kBenchHeight; ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < kBenchWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            raw.push_back(static_cast<uint8_t>((x * 255 / kBenchWidth) ^ ((seed >> 16) & 15)));
            raw.push_back(static_cast<uint8_t>(y * 255 / kBenchHeight));
            raw.push_back(static_cast<uint8_t>((x + y) >> 4));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    };
    const auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(png, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        be32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> header;
    be32(header, kBenchWidth);
    be32(header, kBenchHeight);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
    return path;
}

bool benchLibraryStarted() {
    static const bool started =
        JQW32LIB::Init("bench_app", "bench_app", JQW32LIB::INTERFACE_VERSION) != 0;
    return started;
}

// The decode's own sink: RGB rows of 8 or 16 bits copied into one row buffer, as a writer
// would take them.
class BenchRowSink : public iPIXIO {
  public:
    using iPIXIO::putPix;
    int getCaps(PixCaps_t& caps) override {
        caps.maxWidth = caps.maxHeight = 65536;
        caps.maxBitsPerSample = 16;
        caps.maxColors = 0;
        caps.flags &= ~CAPS_MODEL_BITS;
        caps.flags |= capsModelBit(PIXMODEL_RGB);
        return 1;
    }
    int setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) override {
        const bool wide = src.bitsPerSample == 16;
        dst.model = PIXMODEL_RGB;
        dst.bitsPerSample = wide ? 16 : 8;
        dst.samplesPerPixel = 4;
        dst.bitsPerPixel = wide ? 64 : 32;
        dst.paletteSize = 0;
        dst.palette = nullptr;
        dst.orientation = 0;
        row_.resize(static_cast<size_t>(dst.width) * 8);
        return 1;
    }
    int putPix(int, int, int count, const RGB32_t* px, int) override {
        std::memcpy(row_.data(), px, static_cast<size_t>(count) * sizeof(RGB32_t));
        return 1;
    }
    int putPix(int, int, int count, const RGB64_t* px, int) override {
        std::memcpy(row_.data(), px, static_cast<size_t>(count) * sizeof(RGB64_t));
        return 1;
    }

  private:
    std::vector<uint8_t> row_;
};

void BM_LibraryDecodePng(benchmark::State& state) {
    const std::filesystem::path path = benchPng();
    if (!benchLibraryStarted()) state.SkipWithError("the image library did not start");
    ImageLIB::FileIO io;
    ImageLIB::initFileDLGOPT(io, true);
    const auto load = [&] {
        BenchRowSink sink;
        if (!ImageLIB().load(path.c_str(), sink, io, 1)) state.SkipWithError("no handler");
    };
    load();
    for (auto _ : state) load();
}
BENCHMARK(BM_LibraryDecodePng)->Apply(comparedWarm);

void BM_FileIOLoadPng(benchmark::State& state) {
    const std::filesystem::path path = benchPng();
    if (!benchLibraryStarted()) state.SkipWithError("the image library did not start");
    ensureEngineServices();
    const auto load = [&] {
        ZJXxIO native;
        FBitmapFileIO record;
        ImageLIB::FileIO handlers;
        handlers.count = 1;
        handlers.io[0] = &native;
        handlers.target = &record;
        ImageLIB::initFileDLGOPT(handlers, true);
        FileIO sink(record);
        if (!ImageLIB().load(path.c_str(), sink, handlers, 1)) state.SkipWithError("no handler");
        benchmark::DoNotOptimize(record.takeTree());
    };
    load();  // untimed: the first load's fresh tile memory, as for the native loads above
    for (auto _ : state) load();
}
BENCHMARK(BM_FileIOLoadPng)->Apply(comparedWarm);

}  // namespace

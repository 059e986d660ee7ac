// The native document against the bare stream of its tree: a compound file adds the summary,
// the information block and libgsf's storage, which should cost little beside the pixels
// (target: at most 1.1 times the flat stream, for saving and for loading).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/native/fbitmap_file_io.h"
#include "app/native/native_file.h"
#include "app/native/stdio_arc.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

constexpr int32_t kBenchWidth = 4000;
constexpr int32_t kBenchHeight = 3000;
// The stream settings the native writer and reader use.
constexpr int32_t kBenchStreamVersion = 2;
constexpr int32_t kBenchSaveLevel = 14;
constexpr int32_t kBenchInfoBlockSize = 644;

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
    for (auto _ : state) {
        FBitmapFileIO record;
        fillBenchRecord(record, tree);
        benchmark::DoNotOptimize(writeNativeFile(path, record));
    }
}
BENCHMARK(BM_NativeSave16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlatStreamSave16(benchmark::State& state) {
    JQ::FBitmapRoot& tree = sharedBenchTree();
    const std::filesystem::path path = benchFile("lumicraft_bench_flat.zjs");
    for (auto _ : state) writeFlatStream(tree, path);
}
BENCHMARK(BM_FlatStreamSave16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NativeLoad16(benchmark::State& state) {
    const std::filesystem::path path = benchFile("lumicraft_bench_native.zjx");
    FBitmapFileIO written;
    fillBenchRecord(written, sharedBenchTree());
    writeNativeFile(path, written);
    for (auto _ : state) {
        FBitmapFileIO record;
        if (!openNativeFile(path, record)) state.SkipWithError("the native file did not open");
        benchmark::DoNotOptimize(record.takeTree());
    }
}
BENCHMARK(BM_NativeLoad16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlatStreamLoad16(benchmark::State& state) {
    const std::filesystem::path path = benchFile("lumicraft_bench_flat.zjs");
    writeFlatStream(sharedBenchTree(), path);
    for (auto _ : state) {
        std::unique_ptr<JQ::FBitmap> tree = readFlatStream(path);
        if (!tree) state.SkipWithError("the flat stream did not read");
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_FlatStreamLoad16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The native stream of a 4000 x 3000 16-bit RGB tree written and read through a MemArc, against
// libtiff writing and reading the same samples with Deflate at level 1 (the peer: a stream may
// take at most 1.5 times as long).
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"

namespace {

using namespace JQ;

// Compares a round trip through the native stream, held in memory, with a Deflate TIFF round trip
// through a temporary file. Both sides draw their rows from photoRow with the same seed and the
// same channel order, which makes the samples identical. Preparing them is left out of the timing;
// each timed pass writes the complete image and then reads it back.
constexpr int32_t kBenchWidth = 4000;
constexpr int32_t kBenchHeight = 3000;

// Smooth colour with some noise, like a photograph's samples.
std::vector<uint16_t> photoRow(int32_t y, int channel, std::mt19937& rng) {
    // The result is at most 59999 + 255 = 60254, so it fits 16 bits. At x = 3999, y = 2999,
    // channel 2 the sum is 90980, which wraps to 30980 before noise. Each sample takes one number
    // from rng, so the order of calls decides the noise.
    std::vector<uint16_t> row(static_cast<size_t>(kBenchWidth));
    for (int32_t x = 0; x < kBenchWidth; ++x)
        row[static_cast<size_t>(x)] =
            static_cast<uint16_t>((x * 13 + y * 7 + channel * 9000) % 60000 + (rng() & 255));
    return row;
}

std::unique_ptr<FBitmap> photoTree() {
    auto tree = std::make_unique<FBitmapRGB>(kBenchWidth, kBenchHeight, 0, 16, true);
    std::mt19937 rng(7);
    for (int32_t y = 0; y < kBenchHeight; ++y) {
        // Channels are drawn in the order 0, 1, 2 for every row. BM_TiffDeflate1WriteRead repeats
        // this order; changing it in one place would give the two sides different noise.
        std::vector<uint16_t> r = photoRow(y, 0, rng), g = photoRow(y, 1, rng),
                              b = photoRow(y, 2, rng);
        uint16_t* rows[3] = {r.data(), g.data(), b.data()};
        tree->putRow({0, y}, kBenchWidth, rows, false);
    }
    return tree;
}

// The resampler is installed by another part of the library; the preview's final resampling of
// a 128-pixel image is small beside the tree, so a blank stand-in is measured here.
FBitmap* blankResizedForBench(FBitmap&, int32_t width, int32_t height, bool, int32_t,
                              FBitmap::Progress*) {
    return new FBitmapRGB(width, height, 0, 8, true);
}

void BM_ZJXWriteRead(benchmark::State& state) {
    installTreeServices();
    installArchiveServices();
    // Checked after the installers have run, so a resampler that is already set is kept and the
    // blank one only fills an empty slot.
    if (!FBitmap::services().createResized)
        FBitmap::services().createResized = blankResizedForBench;
    const std::unique_ptr<FBitmap> tree = photoTree();
    // Eight bytes a pixel against six of raw samples: 96,000,000 bytes for 72,000,000, which still
    // fits the int32_t length passed to MemArc.
    std::vector<uint8_t> bytes(size_t{kBenchWidth} * kBenchHeight * 8);
    int64_t written = 0;
    for (auto _ : state) {
        MemArc out(bytes.data(), static_cast<int32_t>(bytes.size()));
        writeZJX(*tree, out, nullptr, nullptr, 0, zjxChunkSettings, 2, 14);
        written = out.position;
        // The reader is given only the bytes just written, not the whole buffer, whose tail may be
        // unused.
        MemArc in(bytes.data(), out.position);
        std::unique_ptr<FBitmap> back =
            readZJX(in, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1);
        benchmark::DoNotOptimize(back.get());
    }
    // The stream size of the last pass, reported beside the time so that speed can be weighed
    // against compression.
    state.counters["bytes"] = static_cast<double>(written);
}
// A fixed count of three passes replaces the library's own search for a suitable number.
BENCHMARK(BM_ZJXWriteRead)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TiffDeflate1WriteRead(benchmark::State& state) {
    // Rows are interleaved ahead of the loop, 12,000 samples each, because PLANARCONFIG_CONTIG
    // scanlines hold the three channels of a pixel side by side.
    std::vector<std::vector<uint16_t>> rows(static_cast<size_t>(kBenchHeight));
    std::mt19937 rng(7);
    for (int32_t y = 0; y < kBenchHeight; ++y) {
        std::vector<uint16_t> r = photoRow(y, 0, rng), g = photoRow(y, 1, rng),
                              b = photoRow(y, 2, rng);
        auto& row = rows[static_cast<size_t>(y)];
        row.resize(size_t{kBenchWidth} * 3);
        for (size_t x = 0; x < size_t{kBenchWidth}; ++x) {
            row[x * 3] = r[x];
            row[x * 3 + 1] = g[x];
            row[x * 3 + 2] = b[x];
        }
    }
    const char* path = "/tmp/lumicraft_zjx_bench_peer.tif";
    std::vector<uint16_t> scan(size_t{kBenchWidth} * 3);
    for (auto _ : state) {
        // Mode "w" truncates the file left by the previous pass, so every pass writes from
        // nothing.
        TIFF* out = TIFFOpen(path, "w");
        TIFFSetField(out, TIFFTAG_IMAGEWIDTH, kBenchWidth);
        TIFFSetField(out, TIFFTAG_IMAGELENGTH, kBenchHeight);
        TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        // Must follow the compression tag: the quality setting belongs to the Deflate codec and is
        // unknown to libtiff until that codec is chosen.
        TIFFSetField(out, TIFFTAG_ZIPQUALITY, 1);
        // 3000 rows make 188 strips, the last holding 8 rows; each full strip is 384,000 bytes
        // before compression.
        TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 16);
        for (int32_t y = 0; y < kBenchHeight; ++y)
            TIFFWriteScanline(out, rows[static_cast<size_t>(y)].data(), static_cast<uint32_t>(y));
        // Closing flushes the last strip and writes the directory, without which the file could
        // not be reopened for reading.
        TIFFClose(out);
        TIFF* in = TIFFOpen(path, "r");
        // Rows are read in ascending order, as compressed strips decode sequentially. Each
        // overwrites the one before in scan.
        for (int32_t y = 0; y < kBenchHeight; ++y)
            TIFFReadScanline(in, scan.data(), static_cast<uint32_t>(y));
        TIFFClose(in);
        benchmark::DoNotOptimize(scan.data());
    }
    std::remove(path);
}
BENCHMARK(BM_TiffDeflate1WriteRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The document's path list at 65,536 paths: adding them to a root one by one, and opening a
// native stream that holds them (read, then added), as a large .zjx opens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/stroke/path_record.h"
#include "engine/stroke/unit_bez.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace {

using namespace JQ;
using namespace JQ::FStroke;

// Checks how the cost of a root's path list grows with its length, once for plain insertion and
// once for opening a stream that contains the list. Both build their paths with linePath and run
// at 4096 and 65,536 paths. The insertion benchmark pauses the clock around setup and teardown,
// while the opening benchmark prepares its stream once and times complete reads.
constexpr int kPaths = 65536;
// Passed to both writeZJX and readZJX, which have to agree on it.
constexpr int32_t kStreamVersion = 2;

// A path of one straight segment.
FStroke::Basis* linePath(float x) {
    // Each control point coincides with its nearer end, so the curve is a straight line from (x,
    // 0) to (x + 10, 10). The four points are still separate objects.
    auto* path = new Basis();
    Pt* a = new Pt(TmpPoint{x, 0});
    Pt* c0 = new Pt(TmpPoint{x, 0});
    Pt* c1 = new Pt(TmpPoint{x + 10, 10});
    Pt* b = new Pt(TmpPoint{x + 10, 10});
    for (Pt* p : {a, c0, c1, b}) path->insert(p);
    path->insert(new UnitBez(a, c0, c1, b));
    return path;
}

void BM_AddPaths(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Making the paths costs allocations that would otherwise be mixed with the time of
        // addPath.
        state.PauseTiming();
        auto root = std::make_unique<FBitmapRoot>(64, 64);
        std::vector<Basis*> made;
        made.reserve(size_t(count));
        for (int i = 0; i < count; ++i) made.push_back(linePath(float(i % 1000)));
        state.ResumeTiming();
        for (Basis* p : made) root->addPath(p);
        benchmark::DoNotOptimize(root->paths.count);
        state.PauseTiming();
        // The root is destroyed while the clock is stopped; left to the end of the scope, its
        // teardown would be timed.
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// The second size is 16 times the first, so a falling item rate shows that adding a path gets
// dearer as the list grows.
BENCHMARK(BM_AddPaths)->Arg(4096)->Arg(kPaths)->Unit(benchmark::kMillisecond);

// The native stream of a 64 x 64 document whose path list holds `count` one-segment paths.
std::vector<uint8_t> streamWithPaths(int count) {
    // BM_OpenPathList relies on these installations too: it calls this function before its first
    // read.
    installTreeServices();
    installArchiveServices();
    installPathRecordReader();
    FBitmapRoot root(64, 64);
    for (int i = 0; i < count; ++i) root.addPath(linePath(float(i % 1000)));
    // Room for 512 bytes a path plus 1 MiB: 34,603,008 bytes for 65,536 paths, within the int32_t
    // length of MemArc.
    std::vector<uint8_t> bytes(size_t(count) * 512 + (1u << 20));
    MemArc out(bytes.data(), static_cast<int32_t>(bytes.size()));
    writeZJX(root, out, nullptr, nullptr, 0, zjxChunkSettings, kStreamVersion, -1);
    // Cut to the written length, which the reader takes as its input size and the stream_bytes
    // counter reports.
    bytes.resize(static_cast<size_t>(out.position));
    return bytes;
}

void BM_OpenPathList(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const std::vector<uint8_t> bytes = streamWithPaths(count);
    for (auto _ : state) {
        MemArc in(bytes.data(), static_cast<int32_t>(bytes.size()));
        // The tree is released at the end of each pass with the clock running, unlike the root in
        // BM_AddPaths.
        std::unique_ptr<FBitmap> tree =
            readZJX(in, false, nullptr, nullptr, nullptr, zjxChunkSettings, kStreamVersion, -1);
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["stream_bytes"] = double(bytes.size());
}
BENCHMARK(BM_OpenPathList)->Arg(4096)->Arg(kPaths)->Unit(benchmark::kMillisecond);

}  // namespace

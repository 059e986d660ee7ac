// The driver's memory block: buffers carved apart and aligned, a finished run's block serving
// the next run, and kernels that see the same buffers whatever the block held before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/buffered/filter_buff.h"
#include "engine/filter/buffered/filter_buff_memory.h"
#include "engine/pinsel/engine_support.h"

namespace {

using JQ::FColor16;
using JQ::Pinsel::Engine;
using JQ::Pinsel::FilterBuff;
using JQ::Pinsel::FilterBuffBlock;
using JQ::Pinsel::FilterMargins;
using JQ::Pinsel::FilterRows;
using JQ::Pinsel::FilterWhole;

TEST(BufferedMemory, BuffersAreAlignedApartAndInsideTheBlock) {
    const std::vector<std::vector<size_t>> cases = {
        {1}, {64, 64}, {7, 130, 3, 1}, {size_t{3} << 20, 5, size_t{1} << 20}};
    for (const auto& sizes : cases) {
        JQ::Pinsel::releaseFilterBuffMemory();
        FilterBuffBlock block(FilterBuffBlock::bytesFor(sizes));
        std::vector<std::pair<const std::byte*, size_t>> taken;
        for (size_t i = 0; i < sizes.size(); ++i) {
            // Alternate the element kinds: a 16-bit buffer takes twice the bytes.
            const bool wide = i % 2 == 1 && sizes[i] % 2 == 0;
            const auto* at =
                wide ? reinterpret_cast<const std::byte*>(block.take16(sizes[i] / 2).data())
                     : reinterpret_cast<const std::byte*>(block.take8(sizes[i]).data());
            EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % 64, 0u);
            EXPECT_GE(at, block.data());
            EXPECT_LE(at + sizes[i], block.data() + block.size());
            // Writable end to end.
            std::memset(const_cast<std::byte*>(at), 0x5A, sizes[i]);
            for (const auto& [other, size] : taken)
                EXPECT_TRUE(at >= other + size || at + sizes[i] <= other);
            taken.emplace_back(at, sizes[i]);
        }
    }
}

TEST(BufferedMemory, TakingPastTheBlockRaisesOutOfMemory) {
    FilterBuffBlock block(64);
    int32_t code = 0;
    try {
        block.take8(block.size() + 1);
    } catch (JQ::Err err) {
        code = err;
    }
    EXPECT_EQ(code, JQ::errMemory);
}

TEST(BufferedMemory, AFinishedBlockServesTheNextRunThatFits) {
    JQ::Pinsel::releaseFilterBuffMemory();
    EXPECT_EQ(JQ::Pinsel::keptFilterBuffBytes(), 0u);
    const std::byte* first = nullptr;
    size_t firstSize = 0;
    {
        FilterBuffBlock a(size_t{5} << 20);
        first = a.data();
        firstSize = a.size();
        EXPECT_GE(firstSize, size_t{5} << 20);
    }
    EXPECT_EQ(JQ::Pinsel::keptFilterBuffBytes(), firstSize);
    {
        // A smaller run takes the kept block; while it holds it nothing is kept.
        FilterBuffBlock b(1000);
        EXPECT_EQ(b.data(), first);
        EXPECT_EQ(JQ::Pinsel::keptFilterBuffBytes(), 0u);
        // A second run at the same time gets its own memory.
        FilterBuffBlock c(1000);
        EXPECT_NE(c.data(), first);
    }
    // Of two finished blocks the larger stays.
    EXPECT_EQ(JQ::Pinsel::keptFilterBuffBytes(), firstSize);
    {
        FilterBuffBlock d(firstSize + 1);
        EXPECT_GT(d.size(), firstSize);
    }
    EXPECT_GT(JQ::Pinsel::keptFilterBuffBytes(), firstSize);
    JQ::Pinsel::releaseFilterBuffMemory();
    EXPECT_EQ(JQ::Pinsel::keptFilterBuffBytes(), 0u);
}

// A layer with random colour and opacity (no transparent pixel) under a selection of random
// on/off cells, 150 x 100: partial tiles at the right and bottom.
struct MemoryScene {
    static constexpr int32_t kWidth = 150, kHeight = 100;
    pinseltest::Doc doc{kWidth, kHeight};
    std::unique_ptr<JQ::FBitmap16Bit> selection = pinseltest::coverage(kWidth, kHeight, 0);
    std::vector<uint16_t> colour, opacity, selected;

    MemoryScene() {
        std::mt19937 rng(23);
        doc.layer->newOpeque(0xFFFF, 16);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint16_t r = static_cast<uint16_t>(rng()), g = static_cast<uint16_t>(rng()),
                               b = static_cast<uint16_t>(rng());
                const auto a = static_cast<uint16_t>(1 + rng() % 0xFFFF);
                const uint16_t s = (x / 7 + y / 5) % 3 == 0 ? 0 : 0xFFFF;
                doc.layer->setColor({x, y}, JQ::PixVec(FColor16(r, g, b, 0xFFFF)), false);
                doc.layer->opequePlane->setPixel({x, y}, a, false);
                selection->setPixel({x, y}, s, false);
                colour.insert(colour.end(), {r, g, b});
                opacity.push_back(a);
                selected.push_back(s);
            }
    }
};

// Reads every buffer sample the kernel may reach (the work rows and columns with the margins)
// and checks it against the scene: colour and opacity as loaded, results starting as the
// sources, the selection as coverage and no coverage outside the layer.
struct MemoryChecker {
    const MemoryScene& scene;
    FilterMargins margins;
    int64_t checked = 0;
    std::vector<std::string> faults;

    MemoryChecker(const MemoryScene& s, const FilterMargins& m) : scene(s), margins(m) {}

    void fault(const std::string& what, int32_t x, int32_t y) {
        if (faults.size() < 10)
            faults.push_back(what + " at " + std::to_string(x) + "," + std::to_string(y));
    }

    void rows(const BoundRect& work, const FilterRows& r, int32_t lastRow) {
        for (int32_t y = r.y - margins.top; y <= lastRow + margins.bottom; ++y)
            for (int32_t x = work.left - margins.left; x <= work.right + margins.right; ++x) {
                const int64_t at = (int64_t{y} - r.y) * r.stride + (x - r.x);
                const bool inside =
                    x >= 0 && y >= 0 && x < MemoryScene::kWidth && y < MemoryScene::kHeight;
                ++checked;
                if (r.resultOpacity[at] != r.sourceOpacity[at]) fault("result opacity", x, y);
                for (size_t c = 0; c < 3; ++c)
                    if (r.result[c][at] != r.source[c][at]) fault("result", x, y);
                if (!inside) {
                    if (r.coverage[at] != 0) fault("coverage outside", x, y);
                    continue;
                }
                const auto i = static_cast<size_t>(y * MemoryScene::kWidth + x);
                if (r.coverage[at] != scene.selected[i]) fault("coverage", x, y);
                if (r.sourceOpacity[at] != scene.opacity[i]) fault("opacity", x, y);
                for (size_t c = 0; c < 3; ++c)
                    if (r.source[c][at] != scene.colour[i * 3 + c]) fault("colour", x, y);
            }
    }
};

class MemoryRowsKernel : public FilterBuff {
  public:
    explicit MemoryRowsKernel(MemoryChecker& checker) : checker_(checker) {}
    void margins(FilterMargins& m) override { m = checker_.margins; }
    bool processRows(Engine&, const BoundRect& work, const FilterRows& r) override {
        checker_.rows(work, r, r.y);
        return true;
    }

  private:
    MemoryChecker& checker_;
};

class MemoryWholeKernel : public FilterWhole {
  public:
    explicit MemoryWholeKernel(MemoryChecker& checker) : checker_(checker) {}
    bool processWhole(Engine&, const BoundRect& work, const FilterRows& r) override {
        checker_.rows(work, r, work.bottom);
        // The samples past the planes' end read as zero.
        const int64_t start = (int64_t{r.y} - r.bufferY) * r.stride + (r.x - r.bufferX);
        const int64_t planeRows = ((int64_t{work.bottom} - r.bufferY) / 64 + 1) * 64;
        const int64_t end = planeRows * r.stride - start;
        for (int64_t k = 0; k < 8; ++k) {
            if (r.coverage[end + k] != 0 || r.sourceOpacity[end + k] != 0 ||
                r.resultOpacity[end + k] != 0 || r.source[0][end + k] != 0 ||
                r.result[2][end + k] != 0)
                checker_.fault("slack", static_cast<int32_t>(k), 0);
        }
        return true;
    }

  private:
    MemoryChecker& checker_;
};

// Leaves a kept block full of a pattern no load writes.
void memoryScribble() {
    JQ::Pinsel::releaseFilterBuffMemory();
    FilterBuffBlock block(size_t{4} << 20);
    const std::span<uint8_t> all = block.take8(block.size());
    std::fill(all.begin(), all.end(), uint8_t{0xA5});
}

TEST(BufferedMemory, KernelsSeeTheLoadedBuffersOverAScribbledBlock) {
    struct Case {
        const char* name;
        bool whole;
        FilterMargins margins;
        int64_t samples;  // what the checker visits
    };
    // Band mode visits each row's window: 100 rows x (150 + 2 x 10) columns x 21 rows.
    const Case cases[] = {
        {"whole image", true, {}, int64_t{100} * 150},
        {"bands, margins 10", false, {10, 10, 10, 10, 1, 1}, int64_t{100} * 170 * 21},
        {"bands, margins 70 and 3", false, {70, 3, 3, 70, 1, 1}, int64_t{100} * 223 * 74},
    };
    for (const Case& c : cases) {
        for (bool scribbled : {false, true}) {
            if (scribbled)
                memoryScribble();
            else
                JQ::Pinsel::releaseFilterBuffMemory();
            MemoryScene scene;
            MemoryChecker checker(scene, c.margins);
            std::unique_ptr<FilterBuff> f;
            if (c.whole)
                f = std::make_unique<MemoryWholeKernel>(checker);
            else
                f = std::make_unique<MemoryRowsKernel>(checker);
            pinseltest::TestEngine e;
            scene.doc.aim(e);
            JQ::FBitmap* masks[] = {scene.selection.get()};
            f->begin(nullptr, e);
            f->run(e, masks, nullptr);
            EXPECT_EQ(checker.checked, c.samples) << c.name;
            EXPECT_TRUE(checker.faults.empty())
                << c.name << (scribbled ? " scribbled: " : ": ") << checker.faults.front();
        }
    }
}

}  // namespace

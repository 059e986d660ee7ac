// Whole trees through the native stream with the real records: what readZJX returns equals what
// writeZJX was given, and the preview-only read returns the fitted preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/engine/storage/archive/archive_test_support.h"

namespace JQ {
namespace {

// The resampler belongs to another part: a blank RGB node of the asked size is enough here.
FBitmap* blankResizedForTree(FBitmap&, int32_t width, int32_t height, bool, int32_t,
                             FBitmap::Progress*) {
    return new FBitmapRGB(width, height, 0, 8, true);
}

// A group of groupW x groupH holding one RGB layer, as stream bytes.
std::vector<uint8_t> groupStream(int32_t groupW, int32_t groupH, int32_t layerW, int32_t layerH) {
    FBitmapGroup group(groupW, groupH, 0);
    group.appendChild(new FBitmapRGB(layerW, layerH, 0, 8, true), false);
    std::vector<uint8_t> bytes(4u << 20);
    MemArc out(bytes.data(), static_cast<int32_t>(bytes.size()));
    writeZJX(group, out, nullptr, nullptr, 0, zjxChunkSettings, 2, -1);
    bytes.resize(static_cast<size_t>(out.position));
    return bytes;
}

// Rewrites the little-endian (w, h) pairs of the bytes (only the one-based occurrence `only` when
// it is not 0), returning how many there were.
int replaceSides(std::vector<uint8_t>& b, int32_t w, int32_t h, int32_t newW, int32_t newH,
                 int only = 0) {
    auto le = [](int32_t v) {
        std::array<uint8_t, 4> a{};
        for (int i = 0; i < 4; ++i)
            a[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return a;
    };
    const auto fw = le(w), fh = le(h), nw = le(newW), nh = le(newH);
    int n = 0;
    for (size_t i = 0; i + 8 <= b.size(); ++i) {
        if (std::equal(fw.begin(), fw.end(), b.begin() + i) &&
            std::equal(fh.begin(), fh.end(), b.begin() + i + 4)) {
            if (++n == only || only == 0) {
                std::copy(nw.begin(), nw.end(), b.begin() + i);
                std::copy(nh.begin(), nh.end(), b.begin() + i + 4);
            }
        }
    }
    return n;
}

int32_t readError(const std::vector<uint8_t>& bytes, int32_t maxSide) {
    MemArc in(bytes.data(), static_cast<int32_t>(bytes.size()));
    try {
        readZJX(in, false, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1, maxSide);
    } catch (const Err& e) {
        return e;
    }
    return 0;
}

TEST(ZJXTree, ACanvasOrLayerBeyondTheCallersLimitIsRefused) {
    installTreeServices();
    installArchiveServices();
    FBitmapServices& services = FBitmap::services();
    const auto savedResize = services.createResized;
    services.createResized = blankResizedForTree;
    constexpr int32_t kLimit = 15000;
    EXPECT_EQ(readError(groupStream(1234, 567, 64, 48), kLimit), 0);
    EXPECT_EQ(readError(groupStream(kLimit, kLimit, 64, 48), kLimit), 0);

    // The canvas of a 13 KB file declared 10^8 a side: the chunk head and the group's record.
    std::vector<uint8_t> huge = groupStream(1234, 567, 64, 48);
    ASSERT_EQ(replaceSides(huge, 1234, 567, 100000000, 100000000), 2);
    EXPECT_EQ(readError(huge, kLimit), errMalformed);
    // Only the group's record says so; the chunk head (the first pair) stays small.
    std::vector<uint8_t> recordOnly = groupStream(1234, 567, 64, 48);
    ASSERT_EQ(replaceSides(recordOnly, 1234, 567, 100000000, 100000000, 2), 2);
    EXPECT_EQ(readError(recordOnly, kLimit), errMalformed);
    // A layer wider than the limit inside a small canvas.
    EXPECT_EQ(readError(groupStream(1234, 567, kLimit + 1, 2), kLimit), errMalformed);
    // Without a limit the record reader's own bound, the program's largest side, still applies.
    EXPECT_EQ(readError(groupStream(1234, 567, kLimit, 2), kZJXAnySide), 0);
    EXPECT_EQ(readError(groupStream(1234, 567, kLimit + 1, 2), kZJXAnySide), errMalformed);
    services.createResized = savedResize;
}

TEST(ZJXTree, RandomTreesComeBackWhole) {
    installTreeServices();
    installArchiveServices();
    FBitmapServices& services = FBitmap::services();
    const auto savedResize = services.createResized;
    services.createResized = blankResizedForTree;
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        std::unique_ptr<FBitmap> tree = archivetest::randomTree(seed);
        std::vector<uint8_t> bytes(64u << 20);
        MemArc out(bytes.data(), static_cast<int32_t>(bytes.size()));
        const uint8_t settings[4] = {1, 2, 3, 4};
        writeZJX(*tree, out, nullptr, settings, 4, zjxChunkSettings, 2, -1);
        bytes.resize(static_cast<size_t>(out.position));

        MemArc in(bytes.data(), static_cast<int32_t>(bytes.size()));
        uint8_t back[4] = {};
        int32_t length = 4;
        std::unique_ptr<FBitmap> got =
            readZJX(in, false, nullptr, back, &length, zjxChunkSettings, 2, -1);
        if (!got) {
            ADD_FAILURE() << "no tree";
            continue;
        }
        archivetest::expectSameTree(*tree, *got, false);
        EXPECT_EQ(length, 4);
        EXPECT_EQ(back[3], 4);

        MemArc previewArc(bytes.data(), static_cast<int32_t>(bytes.size()));
        std::unique_ptr<FBitmap> preview =
            readZJX(previewArc, true, nullptr, nullptr, nullptr, zjxChunkSettings, 2, -1);
        if (!preview) {
            ADD_FAILURE() << "no preview";
            continue;
        }
        EXPECT_EQ(preview->kind(), kindRGB);
        EXPECT_LE(std::max(preview->width, preview->height), kZJXPreviewSide);
        EXPECT_GE(std::max(preview->width, preview->height), kZJXPreviewSide - 1);
    }
    services.createResized = savedResize;
}

}  // namespace
}  // namespace JQ

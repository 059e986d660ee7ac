// Whole trees through the native stream with the real records: what readZJX returns equals what
// writeZJX was given, and the preview-only read returns the fitted preview.
#include <gtest/gtest.h>

#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/engine/storage/archive/archive_test_support.h"

namespace JQ {
namespace {

// The resampler belongs to another part: a blank RGB node of the asked size is enough here.
FBitmap* blankResizedForTree(FBitmap&, int32_t width, int32_t height, bool, int32_t,
                             FBitmap::Progress*) {
    return new FBitmapRGB(width, height, 0, 8, true);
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

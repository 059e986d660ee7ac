// Round trips of whole trees through the layer records at every level.

#include <gtest/gtest.h>

#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/storage/archive/archive_test_support.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

using namespace JQ;
using namespace archivetest;

namespace {

class LayerRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        installTreeServices();
        installArchiveServices();
    }
};

// The tree is built anew from its seed for each level, so no level starts from a tree that an
// earlier save has touched. The byte comparison has to come before expectSameTree, which looks at
// the samples.
TEST_F(LayerRoundTrip, RandomTreesKeepSamplesAndAttributesAtLevels1And2) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        for (int32_t level : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " level " << level);
            std::unique_ptr<FBitmap> tree = randomTree(seed);
            const std::vector<uint8_t> bytes = savedRecord(*tree, level);
            std::unique_ptr<FBitmap> back = readRecord(bytes, level);
            ASSERT_NE(back, nullptr);
            // Written again before any sample is read, the tree gives the same bytes.
            expectSameBytes(savedRecord(*back, level), bytes);
            expectSameTree(*tree, *back, false);
        }
    }
}

// The last argument of expectSameTree is true here, and false at levels 1 and 2, because 16-bit
// samples lose their low part when stored as 8-bit and cannot be compared exactly.
TEST_F(LayerRoundTrip, Level0StoresSixteenBitPlanesAsEightBit) {
    std::unique_ptr<FBitmap> tree = randomTree(7);
    std::unique_ptr<FBitmap> back = readRecord(savedRecord(*tree, 0), 0);
    ASSERT_NE(back, nullptr);
    expectSameTree(*tree, *back, true);
}

// Converting CMYK for the archive needs colour-matching tables: any pattern serves.
class KindMaskConversion : public LayerRoundTrip {
  protected:
    // The base SetUp has to be called by name, since this override replaces it and the tree and
    // archive services would otherwise not be installed.
    void SetUp() override {
        LayerRoundTrip::SetUp();
        colortest::fillPattern(tables_, 5);
        cmm::initColorMatchTables(tables_);
        setCmykMethod(8);
    }
    // Runs before the fixture and its tables_ are destroyed, so the converters are cleared while
    // the tables still exist and none stays set for later tests.
    void TearDown() override { setColorConverters(nullptr, nullptr); }
    ColorMatchTables tables_;
};

// The masks differ in the bit of value 8: 6 is binary 0110 and lacks it, so the node comes back as
// RGB with 3 planes; 14 is 1110 and -1 has every bit set, so CMYK keeps its 4 planes. The name
// must survive the conversion too.
TEST_F(KindMaskConversion, CmykIsStoredAsRgbUnlessTheMaskAllowsIt) {
    struct Case {
        int32_t kindMask;
        int32_t wantKind;
    };
    for (const Case& c : {Case{6, kindRGB}, Case{14, kindCMYK}, Case{-1, kindCMYK}}) {
        std::unique_ptr<FBitmap> cmyk(FBitmapCMYK::withPlanes(70, 40, 0, 8));
        cmyk->name = "ink";
        std::unique_ptr<FBitmap> back = readRecord(savedRecord(*cmyk, 2, c.kindMask), 2);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->kind(), c.wantKind) << "mask " << c.kindMask;
        EXPECT_EQ(back->planeCount(), c.wantKind == kindRGB ? 3 : 4);
        EXPECT_STREQ(back->name.c_str(), "ink");
    }
}

}  // namespace

namespace {

TEST_F(LayerRoundTrip, ColourNamesAreNotStored) {
    FBitmapGroup group(3, 3, 0);
    group.colorValue = FColorValue(FColor16(0x1000, 0x2000, 0x3000, 0xFFFF));
    group.colorValue.name = "red";
    group.colorValue.name2 = "second";
    std::unique_ptr<FBitmap> back = readRecord(savedRecord(group, 2), 2);
    ASSERT_NE(back, nullptr);
    // sameColor has to hold although one side has names and the other has none, so it compares the
    // colour without them.
    EXPECT_TRUE(back->colorValue.sameColor(group.colorValue));
    EXPECT_TRUE(back->colorValue.name.empty());
    EXPECT_TRUE(back->colorValue.name2.empty());
}

}  // namespace

// Conversion of multi-plane nodes between grey, RGB and CMYK and between depths, against a
// per-pixel reference built from the colour library's scalar conversions.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/grid_reference.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/multi_test_support.h"

namespace mlt_convert_test {

using JQ::FBitmap;
using JQ::FBitmapCMYK;
using JQ::FBitmapMLT;
using JQ::FBitmapRGB;

constexpr int32_t kW = 70, kH = 66;  // a partial tile at the right and at the bottom

using Pixel = std::vector<uint16_t>;

// What a plane of the depth stores for a written value.
uint16_t stored(uint16_t v, int32_t bits) {
    // The high byte is kept and repeated: 0x1234 is stored as 0x12 and reads back as 0x1212. One
    // bit splits at 0x8000, which itself counts as full.
    if (bits == 8) return static_cast<uint16_t>((v >> 8) * 257);
    if (bits == 1) return v >= 0x8000 ? 0xFFFF : 0;
    return v;
}

// The conversion in one pixel: the source channels to RGB, RGB to the target's channels, at the
// conversion depth of the source.
Pixel referencePixel(int32_t fromModel, int32_t toModel, const Pixel& in, int32_t sourceBits) {
    // The source's depth alone picks the routines, so a 16-bit source converted to 8 bits still
    // takes the fine ones.
    const bool fine = sourceBits >= 9;
    // An unchanged model skips all colour arithmetic, so only the change of depth may alter such a
    // sample. Going through RGB and back could not promise that for CMYK.
    if (fromModel == toModel) return in;
    uint16_t r, g, b;
    switch (fromModel) {
        case 1:
            r = g = b = in[0];
            break;
        case 2:
            r = in[0], g = in[1], b = in[2];
            break;
        default:
            (fine ? JQ::cmm::cmykToRgb16Fine : JQ::cmm::cmykToRgb16)(in[0], in[1], in[2], in[3], &r,
                                                                     &g, &b);
    }
    switch (toModel) {
        case 1:
            // The weights add up to 256, so equal channels keep their value exactly: r = g = b = v
            // gives 256 * v >> 8 = v. The largest sum, 256 * 65535, fits in 32 bits.
            return {static_cast<uint16_t>((76 * r + 151 * g + 29 * b) >> 8)};
        case 2:
            return {r, g, b};
        default: {
            Pixel k(4);
            (fine ? JQ::cmm::rgbToCmyk16Fine : JQ::cmm::rgbToCmyk16)(r, g, b, &k[0], &k[1], &k[2],
                                                                     &k[3]);
            return k;
        }
    }
}

int32_t channelsOf(int32_t model) {
    return model == 1 ? 1 : model == 2 ? 3 : 4;
}

int32_t planeKindOf(int32_t bits) {
    return bits == 1 ? JQ::kind1Bit : bits == 8 ? JQ::kind8Bit : JQ::kind16Bit;
}

// Builds a node with every plane filled. Grey is a plain multi-plane node with one appended slot,
// while the RGB and CMYK nodes come with their planes. The tag 3 is there for the test to find
// again on the result.
std::unique_ptr<FBitmapMLT> sourceNode(int32_t model, int32_t bits) {
    std::unique_ptr<FBitmapMLT> n;
    if (model == 1) {
        n = std::make_unique<FBitmapMLT>(kW, kH, 3);
        n->setPlane(n->appendPlane(true), FBitmap::createPlane(kW, kH, 3, bits, nullptr), true);
    } else if (model == 2) {
        n = std::make_unique<FBitmapRGB>(kW, kH, 3, bits, true);
    } else {
        n.reset(FBitmapCMYK::withPlanes(kW, kH, 3, bits));
    }
    // The seed depends on model and depth, so a failing case repeats with the same samples. It is
    // not reset between planes, which keeps the channels different from each other.
    uint32_t seed = static_cast<uint32_t>(model * 131 + bits);
    for (int32_t i = 0; i < n->planeCount(); ++i) {
        FBitmap& p = *n->plane(i);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Mostly varied samples, with a uniform band to take the uniform-tile paths.
                const uint16_t v = y < 20 ? static_cast<uint16_t>(9000 * (i + 1))
                                          : static_cast<uint16_t>(colortest::nextRandom(seed));
                p.setPixel({x, y}, v, false);
            }
        }
    }
    return n;
}

// Conversion to grey gives a bare plane and not a node with one slot, so both shapes are reduced
// to the same list of channels before they are compared.
Pixel pixelOf(FBitmap& node, int x, int y) {
    Pixel out;
    if (node.isPlane()) return {node.getPixel({x, y})};
    for (int32_t i = 0; i < node.planeCount(); ++i) out.push_back(node.plane(i)->getPixel({x, y}));
    return out;
}

class MultiPlaneConvert : public ::testing::Test {
  protected:
    // The method and the converters are global. Each test starts from known tables and method 8,
    // and TearDown puts the method back and clears the converters while the fixture's tables still
    // exist.
    void SetUp() override {
        colortest::fillPattern(tables_, 19);
        JQ::cmm::initColorMatchTables(tables_);
        JQ::setCmykMethod(8);
    }
    void TearDown() override {
        JQ::setCmykMethod(8);
        JQ::setColorConverters(nullptr, nullptr);
    }
    JQ::ColorMatchTables tables_;
};

TEST_F(MultiPlaneConvert, EveryModelAndDepthMatchesTheReference) {
    for (int32_t from : {1, 2, 3}) {
        for (int32_t to : {1, 2, 3}) {
            for (int32_t sourceBits : {16, 8}) {
                for (int32_t bits : {16, 8, 1}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "model " << from << " -> " << to << ", depth " << sourceBits
                                 << " -> " << bits);
                    auto source = sourceNode(from, sourceBits);
                    std::unique_ptr<FBitmap> got(
                        source->convert(nullptr, to, bits, false, false, false, false));
                    ASSERT_NE(got, nullptr);
                    EXPECT_EQ(got->width, kW);
                    EXPECT_EQ(got->height, kH);
                    // The source nodes were made with tag 3, which the conversion has to carry
                    // over.
                    EXPECT_EQ(got->tag, 3);
                    // Indexed by model. The first two entries are only filler, since model 1 gives
                    // a plane and is checked by its depth instead.
                    const int32_t kinds[] = {0, 0, JQ::kindRGB, JQ::kindCMYK};
                    if (to == 1) {
                        ASSERT_TRUE(got->isPlane());
                        EXPECT_EQ(got->kind(), planeKindOf(bits));
                    } else {
                        EXPECT_EQ(got->kind(), kinds[to]);
                        ASSERT_EQ(got->planeCount(), channelsOf(to));
                        for (int32_t i = 0; i < got->planeCount(); ++i) {
                            ASSERT_NE(got->plane(i), nullptr);
                            EXPECT_EQ(got->plane(i)->kind(), planeKindOf(bits));
                            EXPECT_EQ(got->plane(i)->colorValue.model, to);
                        }
                        EXPECT_EQ(got->channelColors.flag, to == 3 ? 1 : 0);
                    }
                    // Both loops stop at five faults, so a broken conversion does not report all
                    // 4620 pixels of each case.
                    int faults = 0;
                    for (int y = 0; y < kH && faults < 5; ++y) {
                        for (int x = 0; x < kW && faults < 5; ++x) {
                            // The reference starts from what the source planes read back, not from
                            // the values written to them, so an 8-bit source has already lost its
                            // low bytes here. The result is cut to the target depth only after the
                            // colour conversion.
                            Pixel want =
                                referencePixel(from, to, pixelOf(*source, x, y), sourceBits);
                            for (uint16_t& v : want) v = stored(v, bits);
                            if (pixelOf(*got, x, y) != want) {
                                ++faults;
                                ADD_FAILURE() << "at " << x << "," << y;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST_F(MultiPlaneConvert, TheOwnModelAndDepthCopiesThePlanes) {
    auto source = sourceNode(2, 8);
    // A name on one plane shows that the copy takes over the planes' descriptions as well as their
    // samples.
    source->plane(1)->colorValue.name = JQ::String("green plane");
    // Zero for model and depth stands for the source's own, here RGB at 8 bits.
    std::unique_ptr<FBitmap> copy(source->convert(nullptr, 0, 0, false, false, false, false));
    ASSERT_EQ(copy->kind(), JQ::kindRGB);
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_EQ(copy->plane(i)->kind(), JQ::kind8Bit);
        // The copied planes must point to the new node. A link to the source would dangle once the
        // source is gone.
        EXPECT_EQ(copy->plane(i)->parent, copy.get());
        EXPECT_TRUE(copy->plane(i)->colorValue.sameColor(source->plane(i)->colorValue));
    }
    EXPECT_EQ(copy->plane(1)->colorValue.name, JQ::String("green plane"));
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 3) ASSERT_EQ(pixelOf(*copy, x, y), pixelOf(*source, x, y));
}

TEST_F(MultiPlaneConvert, UnknownModelsGiveNothing) {
    auto source = sourceNode(2, 8);
    // These lie outside 1 to 3 and are not the 0 that means the source's own model. The answer is
    // a null pointer, not an error, so callers have to test for it.
    for (int32_t model : {4, 5, -1}) {
        EXPECT_EQ(source->convert(nullptr, model, 8, false, false, false, false), nullptr) << model;
    }
}

// A 16-bit plane that notes the conversion depth whenever its tiles are read, and can throw.
class DepthProbePlane : public JQ::FBitmap16Bit {
  public:
    // Gets one entry for each tile read, in the order of the reads.
    std::vector<int32_t> depths;
    bool throwOnRead = false;
    // 70 samples across and 10 down make two tiles side by side, hence two entries for one full
    // pass.
    DepthProbePlane() : JQ::FBitmap16Bit(70, 10, 0) {}
    void readTile16(JQ::PixBlk16& out, IntPoint origin) override {
        // Noted before the throw, so a read that fails leaves its entry too.
        depths.push_back(JQ::cmykMethod());
        if (throwOnRead) JQ::throwError(JQ::errNoTileBuffer);
        JQ::FBitmap16Bit::readTile16(out, origin);
    }
};

TEST_F(MultiPlaneConvert, DepthIsTheSourcesForTheCallAndComesBackAfterAnError) {
    FBitmapMLT grey(70, 10, 0);
    auto probe = std::make_unique<DepthProbePlane>();
    // The node takes over the plane below, so this bare pointer is good only as long as grey
    // lives.
    DepthProbePlane* p = probe.get();
    grey.setPlane(grey.appendPlane(true), probe.release(), true);
    // 3 is neither the source's depth of 16 nor the target's 8. Seeing 16 during the reads and 3
    // afterwards therefore proves both the switch and the return.
    JQ::setCmykMethod(3);
    std::unique_ptr<FBitmap> ok(grey.convert(nullptr, 3, 8, false, false, false, false));
    EXPECT_EQ(p->depths, (std::vector<int32_t>{16, 16})) << "two tiles at the plane's depth";
    EXPECT_EQ(JQ::cmykMethod(), 3);
    // The error now comes from inside the conversion, while the method is switched to the source's
    // depth, so the old value has to be restored on the way out as well.
    p->throwOnRead = true;
    EXPECT_THROW(grey.convert(nullptr, 2, 8, false, false, false, false), JQ::Err);
    EXPECT_EQ(JQ::cmykMethod(), 3) << "restored when the error passed";
}

}  // namespace mlt_convert_test

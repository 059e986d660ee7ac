// Every callback and suite as the callbacks module saw them, field by field; and the matting and
// colour arithmetic against formulas written out here.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/filter/plugin/plugin_colour_services.h"
#include "engine/filter/plugin/plugin_pixels.h"
#include "plugin_test_support.h"
#include "plugins/callbacks_report.h"

using namespace plugintest;

namespace {

// Most of this code is one run of the callbacks module: a layer is prepared, the module notes what
// the host handed it and answered, and the block it leaves as its parameters is copied into a
// CallbacksReport and compared with fixed values. A second run starts from saved parameters to see
// whether that block gets replaced. The remaining tests call the matting, unmatting and colour
// functions directly, with no plug-in, and compare them with formulas or hand-worked numbers.
// bytes4 packs its first argument into the lowest byte, so on a little-endian machine a 32-bit
// report field compares with four bytes in memory order.
uint32_t bytes4(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 |
           static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24;
}

}  // namespace

TEST(PluginCallbacks, ReportFieldByField) {
    // Set up before the run, so that the colour dialog and the screen sample are answered by the
    // fake; its dialog count and the colour it was offered are read back further down.
    FakeUiScope fake;
    // An RGB layer with transparency, a layer mask and a selection: case 5.
    PluginDoc doc(90, 60);
    doc.layer->newOpeque(0xFFFF, 8);
    doc.layer->newMask(0xFFFF, 8);
    // The report must give the size of this selection, 50 - 10 = 40 wide and 45 - 20 = 25 high,
    // not the 90 x 60 of the document.
    doc.select(10, 20, 50, 45);
    PluginEngine engine(doc.layer);
    // High and low bytes differ in each component, so a swapped channel or a wrong byte shows up:
    // the 8-bit foreColor must hold 0x12, 0x56, 0x9A while foregroundRed keeps the full 0x1234.
    engine.paint.color[0] = 0x1234;
    engine.paint.color[1] = 0x5678;
    engine.paint.color[2] = 0x9ABC;
    auto plugin = loadPlugin("callbacks", 0);
    ASSERT_EQ(plugin.entryCount(), 1);
    doc.run(plugin, engine);

    int32_t size = 0;
    const uint8_t* params = plugin.getParams(&size);
    // Has to stop the test on a mismatch, since the copy below reads sizeof r bytes whatever the
    // block really holds.
    ASSERT_EQ(size, static_cast<int32_t>(sizeof(CallbacksReport)));
    CallbacksReport r;
    std::memcpy(&r, params, sizeof r);

    EXPECT_EQ(r.recordSize, sizeof(FilterRecord));
    EXPECT_EQ(r.interfaceVersion, 1u);
    EXPECT_EQ(r.hostSig, 0x3842494Du) << "'8BIM'";
    EXPECT_EQ(r.maxSpace, 54304124);
    EXPECT_EQ(r.planes, 3) << "white matte: the transparency is not handed over";
    EXPECT_EQ(r.imageMode, 3);
    EXPECT_EQ(r.filterCase, 5);
    EXPECT_EQ(r.depth, 8);
    EXPECT_EQ(r.dummyPlaneValue, -1);
    EXPECT_EQ(r.inputPadding, -3);
    EXPECT_EQ(r.samplingSupport, 2);
    EXPECT_EQ(r.inputRate, 0x10000);
    EXPECT_EQ(r.monitorGamma, 0x23333);
    EXPECT_EQ(r.imageHRes, 0x47FFB4);
    EXPECT_EQ(r.imageHeight, 25);
    EXPECT_EQ(r.imageWidth, 40);
    EXPECT_EQ(r.inTileWidth, 128);
    EXPECT_EQ(r.inNonLayerPlanes, 3);
    EXPECT_EQ(r.inLayerPlanes, 0);
    EXPECT_EQ(r.inTransparencyMask, 0);
    EXPECT_EQ(r.autoMask, 1);
    EXPECT_EQ(r.haveMask, 1);
    EXPECT_EQ(r.foreColor, bytes4(0x12, 0x56, 0x9A, 0));
    EXPECT_EQ(r.backColor, bytes4(0xFF, 0xFF, 0xFF, 0));
    EXPECT_EQ(r.foregroundRed, 0x1234);
    EXPECT_EQ(r.backgroundBlue, 0xFFFF);
    EXPECT_EQ(r.windowId, 0x51u);

    EXPECT_EQ(r.abortAnswer, 0);
    EXPECT_EQ(r.advanceEmpty, 0);
    EXPECT_EQ(r.bufferSpace, 0x7FFFFFFF);
    EXPECT_EQ(r.bufferAllocate, 0);
    EXPECT_EQ(r.bufferRoundTrip, 1);
    EXPECT_EQ(r.bufferTooLarge, -108);
    EXPECT_EQ(r.bufferNegative, -108);
    EXPECT_EQ(r.bufferBogusLockNull, 1) << "freed and made-up buffers lock to nothing";
    EXPECT_EQ(r.handleSize, 10);
    EXPECT_EQ(r.handleSetSize, 0);
    EXPECT_EQ(r.handleSizeAfter, 20);
    EXPECT_EQ(r.handleRoundTrip, 1) << "the content moves with the handle, the new part zero";
    EXPECT_EQ(r.handleBogusSize, 0);
    EXPECT_EQ(r.handleBogusLockNull, 1);
    EXPECT_EQ(r.handleBogusSetSize, -1);
    EXPECT_EQ(r.handleNoneSize, 0);
    EXPECT_EQ(r.handleTooLarge, 1);
    EXPECT_EQ(r.resourceCount, 1);
    // Compared with the module's own resource, so a changed list in the module needs no new number
    // here.
    EXPECT_EQ(r.resourceSize, static_cast<int32_t>(plugin.module()->resources()[0].data.size()));
    EXPECT_EQ(r.resourceMissingNull, 1);
    EXPECT_EQ(r.resourceAdd, -1);
    EXPECT_EQ(r.nuchResult, 0);
    EXPECT_EQ(r.nuch, 5) << "three channels, transparency and layer mask";
    EXPECT_EQ(r.modeValue, 3);
    EXPECT_EQ(r.intp, 2);
    EXPECT_EQ(r.nmpa, 0);
    EXPECT_EQ(r.clpa, -1);
    EXPECT_EQ(r.unknownKey, -1);
    EXPECT_EQ(r.setWtch, 0);
    EXPECT_EQ(r.setOther, -1);
    EXPECT_EQ(r.iclrResult, 0);
    EXPECT_EQ(r.iclrSize, 4);
    // The colour follows a leading zero byte here, whereas foreColor and backColor above carry
    // their zero at the end.
    EXPECT_EQ(r.iclrWhite, bytes4(0, 0xFF, 0xFF, 0xFF));
    EXPECT_EQ(r.iclrRed, bytes4(0, 0xFF, 0, 0));
    EXPECT_EQ(r.convertResult, -1);
    // 76 x 65535 = 4980660, and the two shifts bring that to 75, not 76, because each drops its
    // fraction.
    EXPECT_EQ(r.convertGrey, static_cast<int32_t>((76u * 65535u >> 8) >> 8));
    EXPECT_EQ(r.chooseResult, -1) << "the OK'd dialog still answers -1";
    EXPECT_EQ(fake.ui.dialogs, 1);
    EXPECT_EQ(fake.ui.offered, (PluginRgb8{1, 0, 0}));
    EXPECT_EQ(r.chosenRed, 10);
    EXPECT_EQ(r.chosenGreen, 20);
    EXPECT_EQ(r.chosenBlue, 30);
    EXPECT_EQ(r.specialResult, -1);
    EXPECT_EQ(r.specialRed, 0x1234);
    EXPECT_EQ(r.sampleResult, -1);
    EXPECT_EQ(r.sampleGreen, 11) << "the fake screen answers x + y in green";
    EXPECT_EQ(r.displayResult, 0);
    EXPECT_EQ(r.displayedPixel, bytes4(200, 100, 50, 255));
    EXPECT_EQ(r.interpolateResult, 0);
    EXPECT_EQ(r.progressSurvived, 1);
    EXPECT_EQ(engine.stepped, 1000) << "totals <= 0 make no step; 0x7FFFFFFF of 1 is the end";

    const auto reported = plugin.entryString(0, 1);
    EXPECT_EQ(reported, "Callbacks");
}

TEST(PluginCallbacks, SavedParametersReachTheNextRun) {
    PluginDoc doc(8, 8);
    PluginEngine engine(doc.layer);
    auto plugin = loadPlugin("callbacks", 0);
    // Three bytes cannot be mistaken for a report: if this block survived the run, the size read
    // back would still be 3.
    const uint8_t saved[3] = {7, 8, 9};
    plugin.setParams(saved, 3);
    doc.run(plugin, engine);
    int32_t size = 0;
    plugin.getParams(&size);
    EXPECT_EQ(size, static_cast<int32_t>(sizeof(CallbacksReport)))
        << "the plug-in disposed of the handed-over handle and made its own";
}

TEST(PluginPixels, MattingAgainstTheFormulas) {
    struct Case {
        int32_t handling;
        uint16_t matte;
        bool composite;  // over the matte by the transparency; else replaced where not opaque
    };
    // Handlings 2, 3 and 4 blend over a matte of 0, 0x8080 and 0xFFFF. The other six put the matte
    // in place of the sample as soon as the transparency is below full, with no blending in
    // between.
    const Case cases[] = {{2, 0, true},       {3, 0x8080, true},   {4, 0xFFFF, true},
                          {6, 0, false},      {7, 0x8080, false},  {5, 0xFFFF, false},
                          {8, 0xFFFF, false}, {10, 0xFFFF, false}, {11, 0xFFFF, false}};
    const uint16_t values[] = {0, 1, 0x1234, 0x8000, 0xFFFF};
    // The ends and their neighbours matter most: at 0xFFFE a replacing handling still gives the
    // matte, at 0xFFFF it gives the sample.
    const uint16_t alphas[] = {0, 1, 0x4000, 0xFFFE, 0xFFFF};
    for (const Case& c : cases)
        for (uint16_t v : values)
            for (uint16_t a : alphas) {
                const int64_t m = c.matte;
                // The products need 64 bits, as 65535 x 65535 does not fit in a signed 32-bit
                // number. Adding 32767, half the divisor, rounds to nearest: sample 0x8000 at
                // transparency 0x4000 over white is 3758014464 / 65535 = 57343.
                const int64_t want = c.composite
                                         ? (int64_t{v} * a + m * (65535 - a) + 32767) / 65535
                                         : (a < 0xFFFF ? m : v);
                EXPECT_EQ(pluginMatteSample(v, a, c.handling), want)
                    << c.handling << " " << v << " " << a;
            }
    // Numbers outside the table must return the sample as it came. The transparency of 0x10 is
    // nearly zero, so any matting applied by mistake would change the value clearly.
    for (int32_t handling : {0, 1, 9, 12})
        EXPECT_EQ(pluginMatteSample(0x1234, 0x10, handling), 0x1234) << handling;
}

TEST(PluginPixels, UnmattingKeepsSamplesWithoutTransparency) {
    struct Case {
        int32_t handling;
        uint16_t value, alpha, want;
    };
    // Unmatting is matte + (value - matte) x 65535 / transparency, held to 0..65535. The division
    // cuts where matting rounds: 0x1000 at 0x8000 over black gives 8191.875, stored as 8191
    // (0x1FFF).
    const Case cases[] = {
        {4, 0x1234, 0, 0x1234},       // no division by a zero transparency
        {4, 0xFFFF, 0x1000, 0xFFFF},  // the matte itself stays
        {4, 0x8000, 0x8000, 2},       // 65535 - 0x7FFF x 65535 / 0x8000 = 65535 - 65533
        {2, 0x1000, 0x8000, 0x1FFF},  // 0 + 0x1000 x 65535 / 0x8000
        {3, 0x8080, 0x2000, 0x8080}, {2, 0x9000, 0x4000, 0xFFFF},  // clamped at the top
        {1, 0x1000, 0x8000, 0x1000},  // other handlings write the data unchanged
        {6, 0x1000, 0x8000, 0x1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pluginUnmatteSample(c.value, c.alpha, c.handling), c.want)
            << c.handling << " " << c.value << " " << c.alpha;
}

TEST(PluginColourServices, ConversionsAgainstHandValues) {
    struct Case {
        int32_t from;
        std::array<int16_t, 4> in;
        int32_t to;
        std::array<int16_t, 4> want;
    };
    // The grey results lie one below their weights: 76 x 65535 >> 16 is 75, and 151 gives 150. In
    // the last row -5 and 300 come back as they went in, so a conversion to the same space does
    // not clamp.
    const Case cases[] = {
        {0, {255, 0, 0, 0}, 4, {static_cast<int16_t>((76 * 65535) >> 16), 0, 0, 0}},
        {0, {0, 255, 0, 0}, 4, {static_cast<int16_t>((151 * 65535) >> 16), 0, 0, 0}},
        {4, {77, 0, 0, 0}, 0, {77, 77, 77, 0}},
        {0, {255, 0, 0, 0}, 1, {0, 255, 255, 0}},  // pure red: hue 360 read as 0
        {0, {0, 0, 255, 0}, 1, {240, 255, 255, 0}},
        {1, {120, 255, 255, 0}, 0, {0, 255, 0, 0}},
        {6, {1, 2, 3, 4}, 6, {1, 2, 3, 4}},  // the same space: unchanged
        {2, {-5, 300, 7, 9}, 2, {-5, 300, 7, 9}},
    };
    for (const Case& c : cases) {
        PluginColourResult out;
        ASSERT_TRUE(convertPluginColour(c.from, c.in.data(), c.to, out)) << c.from << "->" << c.to;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out.components[i], c.want[static_cast<size_t>(i)])
                << c.from << "->" << c.to << " component " << i;
    }
    // Lab and XYZ have no hand values here: a colour comes back through them.
    for (int32_t space : {3, 6})
        for (const std::array<int16_t, 4> rgb :
             {std::array<int16_t, 4>{200, 30, 90, 0}, {12, 180, 240, 0}, {128, 128, 128, 0}}) {
            PluginColourResult there, back;
            ASSERT_TRUE(convertPluginColour(0, rgb.data(), space, there));
            ASSERT_TRUE(convertPluginColour(space, there.components, 0, back));
            // The fourth component carries nothing for RGB and is left out. The way there and back
            // goes through whole-number components, so a few units of difference are allowed, 3
            // for space 3 and 6 for space 6.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(back.components[i], rgb[i], space == 3 ? 3 : 6) << space;
        }
    PluginColourResult out;
    const int16_t any[4] = {};
    // One past the highest space used above as the source, then one below zero as the target: each
    // side is checked by itself.
    EXPECT_FALSE(convertPluginColour(7, any, 0, out));
    EXPECT_FALSE(convertPluginColour(0, any, -1, out));
}

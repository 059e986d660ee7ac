// The pastel command and engine: derived values in 64 bits, and the tints of flat pictures.

#include <gtest/gtest.h>

#include <climits>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_pale_color_command.h"
#include "tests/filters/third/third_picture_layer.h"

using third_picture::Planes;

namespace {

std::unique_ptr<FilterPaleColorWithData> paleEngine(int32_t brightness, int32_t edge) {
    return CFilterPaleColor::apply({{3740, brightness, edge}});
}

}  // namespace

TEST(PaleColorCommand, DerivedValues) {
    registerFilterCommandMakers();
    EXPECT_TRUE(createFilter(CFilterPaleColor::kCommandId));
    EXPECT_EQ(CFilterPaleColor().macroId(), 568);
    EXPECT_FALSE(CFilterPaleColor::apply({{3741, 5, 5}}));
    struct Case {
        int32_t brightness, edge;
        int64_t saturation, threshold;
    } cases[] = {
        {1, 1, 19, 5529},
        {5, 5, 55, 3072},
        {10, 10, 100, 0},
        {INT32_MAX, INT32_MIN, 9 * int64_t{INT32_MAX} + 10, (10 - int64_t{INT32_MIN}) * 6144 / 10},
        {INT32_MIN, INT32_MAX, 9 * int64_t{INT32_MIN} + 10, (10 - int64_t{INT32_MAX}) * 6144 / 10}};
    for (const Case& c : cases) {
        auto engine = paleEngine(c.brightness, c.edge);
        EXPECT_EQ(engine->saturation(), c.saturation);
        EXPECT_EQ(engine->edgeThreshold(), c.threshold);
    }
}

TEST(PaleColorEngine, FlatPicturesTakeTheirTints) {
    struct Case {
        uint16_t grey;
        int32_t brightness;
        std::array<uint16_t, 3> want;
        const char* why;
    } cases[] = {
        // Hue 240 at saturation 55: red and green (65535 - 0) x 0.45 + 0.5.
        {0, 5, {29491, 29491, 65535}, "black becomes light blue"},
        {0, 10, {0, 0, 65535}, "black at saturation 100 is pure blue"},
        // Grey below value 50: hue 0 at the full saturation.
        {0x5000, 5, {65535, 29491, 29491}, "mid grey becomes light red"},
    };
    for (const Case& c : cases) {
        auto engine = paleEngine(c.brightness, 5);
        // The blur counts outside the picture as white: look five pixels in from the border.
        const Planes out = third_picture::runFilter(*engine, Planes(30, 20, c.grey));
        for (int32_t y = 5; y < 15; ++y)
            for (int32_t x = 5; x < 25; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(out.at(ch, x, y), c.want[size_t(ch)])
                        << c.why << " " << x << "," << y;
    }
    // White keeps only its high bytes (value 99.6): hue 60, saturation (99.6 - 50) x 27 x 0.02
    // + 27.
    auto engine = paleEngine(5, 5);
    const Planes out = third_picture::runFilter(*engine, Planes(20, 12, 0xFFFF));
    const float s = (float(0xFF00) / 65535.0f * 100.0f - 50.0f) * 27.0f * 0.02f + 27.0f;
    const auto blue = uint16_t((1.0f - s * 0.01f) * 65535.0f + 0.5f);
    EXPECT_EQ(out.at(0, 10, 6), 65535);
    EXPECT_EQ(out.at(1, 10, 6), 65535);
    EXPECT_NEAR(out.at(2, 10, 6), blue, 2);
}

TEST(PaleColorEngine, BrightSpotsAreEdgesAndTheOpacityStays) {
    // A bright square on black: its blurred middle is brighter than its surroundings, so with
    // edge 10 (threshold 0) it takes the edge tint; far black stays the plain pastel.
    Planes in(40, 40, 0);
    for (int32_t y = 15; y < 25; ++y)
        for (int32_t x = 15; x < 25; ++x)
            for (int c = 0; c < 3; ++c) in.at(c, x, y) = c == 0 ? 0xFFFF : 0x2000;
    for (int32_t i = 0; i < 40; ++i) in.at(3, i, i) = 0x8000;
    in.at(3, 0, 0) = 0xFFFF;
    auto engine = paleEngine(5, 10);
    const Planes out = third_picture::runFilter(*engine, in);
    EXPECT_EQ(out.at(0, 2, 37), 29491);
    EXPECT_EQ(out.at(2, 2, 37), 65535);
    // The edge tint has saturation 45 x 80 / 90 + 10 = 50 at hue 0: (65535, 32768, 32768).
    EXPECT_EQ(out.at(0, 20, 20), 65535);
    EXPECT_NEAR(out.at(1, 20, 20), 32768, 1);
    EXPECT_EQ(out.p[3], in.p[3]);
}

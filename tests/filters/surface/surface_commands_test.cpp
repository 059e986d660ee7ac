// The records of the thorn, curved-surface and mosaic commands: exact-size loads, the mode a
// curve record makes current, the field clamps and mappings into the engines, and the mosaic's
// mode table with its orientation.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/surface/curve_command.h"
#include "filters/surface/curve_engines.h"
#include "filters/surface/surface_commands.h"

namespace {

// A little-endian blob of int32 fields.
std::vector<uint8_t> surfaceBlob(std::initializer_list<int32_t> fields) {
    // Widening through uint32_t before the shift gives negative fields their two's complement
    // bytes, so -70 goes out as BA FF FF FF.
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(f) >> (8 * k)));
    return out;
}

// The result is null when the engine is of another class, which is how the tests check the type
// that was built. The pointer is borrowed, so it is good only while the unique_ptr passed in still
// owns the engine.
template <class Engine>
Engine* engineAs(const std::unique_ptr<JQ::Pinsel::Filter>& f) {
    return dynamic_cast<Engine*>(f.get());
}

// Fields left out of the list keep what a default CurveRecord holds. The index is not checked, so
// a list must not be longer than the fields array.
CurveRecord curveRecord(std::initializer_list<int32_t> fields) {
    CurveRecord r;
    size_t i = 0;
    for (int32_t f : fields) r.fields[i++] = f;
    return r;
}

}  // namespace

TEST(CurveCommand, LoadsOnlyARecordOfItsTagsSizeAndMakesItsModeCurrent) {
    CFilterCurve command;
    // The records are reached through a static call and outlive any one command, so the starting
    // mode is set here instead of relying on what an earlier test left current.
    CFilterCurve::records().current = kCurveSphere;
    EXPECT_EQ(command.paramSize(), 12);
    EXPECT_FALSE(command.loadParams(surfaceBlob({3002, 5, 1})));  // 12 bytes for a 16-byte mode
    EXPECT_EQ(command.paramSize(), 12);
    // BA 0B is 3002 in little-endian order, so these bytes start like a known tag and the blob
    // fails on its length alone.
    EXPECT_FALSE(command.loadParams(std::vector<uint8_t>{0xBA, 0x0B, 0}));  // under 4 bytes
    // 3007 is one past the last known tag, and its 12 bytes would fit the mode that is current.
    EXPECT_FALSE(command.loadParams(surfaceBlob({3007, 1, 2})));
    ASSERT_TRUE(command.loadParams(surfaceBlob({3002, 5, 1, -70})));
    EXPECT_EQ(command.paramSize(), 16);
    // The 0xEE filling makes any byte that saveParams leaves unwritten show up in the comparison.
    std::vector<uint8_t> saved(16, 0xEE);
    command.saveParams(saved);
    EXPECT_EQ(saved, surfaceBlob({3002, 5, 1, -70}));
    auto last = command.lastEngine();
    ASSERT_NE(engineAs<FilterRippleQuarterWithData>(last), nullptr);
    EXPECT_EQ(engineAs<FilterRippleQuarterWithData>(last)->corner, 2);  // bottom-left
    EXPECT_EQ(engineAs<FilterRippleQuarterWithData>(last)->strength, -70);

    const struct {
        int32_t tag, size;
    } sizes[] = {{3000, 12}, {3001, 12}, {3002, 16}, {3003, 12}, {3004, 8}, {3005, 20}, {3006, 56}};
    for (const auto& s : sizes) {
        std::vector<uint8_t> blob(size_t(s.size), 0);
        // The two low bytes are enough for these tags: 3000 is 0x0BB8, stored as B8 0B. The other
        // fields stay zero, and such a record must still load.
        blob[0] = uint8_t(s.tag & 0xFF);
        blob[1] = uint8_t(s.tag >> 8);
        EXPECT_TRUE(command.loadParams(blob)) << s.tag;
        EXPECT_EQ(command.paramSize(), s.size) << s.tag;
        // One byte too many must be refused as well, so the size has to match exactly and is not
        // just a minimum.
        blob.push_back(0);
        EXPECT_FALSE(command.loadParams(blob)) << s.tag;
    }
    // The loads above left zero-filled records in the shared table. The defaults go back in
    // because the raster checks of a later test start from the stored record.
    for (int32_t mode = 0; mode < 7; ++mode)
        CFilterCurve::records().byMode[size_t(mode)] = CurveRecord::defaults(mode);
    CFilterCurve::records().current = kCurveSphere;
}

TEST(CurveCommand, RecordsBuildTheirEnginesWithClampsAndRenumbering) {
    EXPECT_EQ(CFilterCurve::apply(curveRecord({3007, 1, 1})), nullptr);
    EXPECT_EQ(CFilterCurve::apply(curveRecord({2999, 1, 1})), nullptr);

    auto sphere = CFilterCurve::apply(curveRecord({3000, 1, 250}));
    ASSERT_NE(engineAs<FilterSpherizeWithData>(sphere), nullptr);
    EXPECT_EQ(engineAs<FilterSpherizeWithData>(sphere)->surfaceType, curve::kSphereFlat);
    EXPECT_EQ(engineAs<FilterSpherizeWithData>(sphere)->strength, 100);
    EXPECT_STREQ(sphere->displayName(), "球状変形");
    // The record numbers the surface types differently from the engine: 0 stays 0, 2 becomes 1,
    // and an unknown 9 falls back to 0.
    for (auto [recordType, engineType] : {std::pair{0, 0}, {2, 1}, {9, 0}})
        EXPECT_EQ(engineAs<FilterSpherizeWithData>(
                      CFilterCurve::apply(curveRecord({3000, recordType, -300})))
                      ->surfaceType,
                  engineType);

    // A wave count of 0 is raised to 1 and a strength of 500 is cut to 100.
    auto ripple = CFilterCurve::apply(curveRecord({3001, 0, 500}));
    EXPECT_EQ(engineAs<FilterRippleWithData>(ripple)->waveCount, 1);
    EXPECT_EQ(engineAs<FilterRippleWithData>(ripple)->strength, 100);
    EXPECT_EQ(engineAs<FilterRippleWithData>(ripple)->insideOnly, 1);

    // Both limits are hit: 101 waves become 100, and -400 degrees stops at -360 instead of
    // wrapping round to -40.
    auto zigzag = CFilterCurve::apply(curveRecord({3003, 101, -400}));
    EXPECT_EQ(engineAs<FilterZigzagWithData>(zigzag)->waveCount, 100);
    EXPECT_EQ(engineAs<FilterZigzagWithData>(zigzag)->angle, -360);
    auto eddy = CFilterCurve::apply(curveRecord({3004, 5000}));
    EXPECT_EQ(engineAs<FilterEddyWithData>(eddy)->angle, 3600);

    auto pipe = CFilterCurve::apply(curveRecord({3005, 1, 0x301, -7, 250}));
    ASSERT_NE(engineAs<FilterPipeWithData>(pipe), nullptr);
    EXPECT_EQ(engineAs<FilterPipeWithData>(pipe)->wall, 1);  // the low byte only
    EXPECT_EQ(engineAs<FilterPipeWithData>(pipe)->pipe.direction, 1);
    EXPECT_EQ(engineAs<FilterPipeWithData>(pipe)->pipe.curvature, -7);
    // A direction out of range falls back to 0 and is not clamped to the nearest valid one.
    EXPECT_EQ(
        engineAs<FilterPipeWithData>(CFilterCurve::apply(curveRecord({3005, 4})))->pipe.direction,
        0);

    // Raster: treatment 4 takes colour 2; 0..2 fill with nothing.
    CFilterCurve command;
    // The colours are set on an instance, yet the static apply below picks them up, so they must
    // be set before the engine is built.
    command.setColors(JQ::FColor16(1, 2, 3, 4), JQ::FColor16(10, 20, 30, 40),
                      JQ::FColor16(7, 8, 9, 0xFFFF));
    // This is a copy, so the edits to fields[1] below do not reach the shared table.
    CurveRecord raster = CFilterCurve::records().byMode[kCurveRaster];
    raster.fields[1] = 4;
    auto r = CFilterCurve::apply(raster);
    ASSERT_NE(engineAs<FilterRasterWithData>(r), nullptr);
    EXPECT_EQ(engineAs<FilterRasterWithData>(r)->fillColour,
              (std::array<uint16_t, 4>{10, 20, 30, 40}));
    EXPECT_EQ(engineAs<FilterRasterWithData>(r)->raster.waveFlags, 1);
    raster.fields[1] = 2;
    EXPECT_EQ(engineAs<FilterRasterWithData>(CFilterCurve::apply(raster))->fillColour,
              (std::array<uint16_t, 4>{}));
    // An unknown treatment turns into 0, and an engine is still built.
    raster.fields[1] = 17;
    EXPECT_EQ(engineAs<FilterRasterWithData>(CFilterCurve::apply(raster))->raster.treatment, 0);
    CFilterCurve::records().byMode[kCurveRaster] = CurveRecord::defaults(kCurveRaster);
}

TEST(ThornCommand, RecordClampsAndTag) {
    CFilterThorn command;
    EXPECT_EQ(command.paramSize(), 16);
    EXPECT_EQ(command.macroId(), 535);
    // Three fields make 12 bytes, short of the 16 the record needs, so the load fails although the
    // tag is right.
    EXPECT_FALSE(command.loadParams(surfaceBlob({3183, 8, 15})));
    // The cell size of 5 is raised to 8 and the strength of 130 cut to 100.
    auto thorn = CFilterThorn::apply(CFilterThorn::Record{{3183, 5, 130, 1}});
    ASSERT_NE(thorn, nullptr);
    EXPECT_EQ(thorn->cellSize, 8);
    EXPECT_EQ(thorn->strength, 100);
    EXPECT_EQ(thorn->direction, 1);
    EXPECT_STREQ(thorn->displayName(), "尖る");
    auto big = CFilterThorn::apply(CFilterThorn::Record{{3183, 250, -3, 2}});
    EXPECT_EQ(big->cellSize, 200);
    EXPECT_EQ(big->strength, 0);
    JQ::Pinsel::FilterMargins m;
    big->margins(m);
    // The margin is twice the clamped cell size, 2 * 200. Working from the raw 250 would give 500.
    EXPECT_EQ(m.top, 400);
    EXPECT_EQ(m.left, 400);
    EXPECT_EQ(CFilterThorn::apply(CFilterThorn::Record{{3184, 8, 15, 2}}), nullptr);
}

TEST(MozaicCommand, ModeTableOrientationAndClamps) {
    struct Case {
        std::array<int32_t, 6> record;
        int32_t kind, c, n, variant, orientation;
        const char* name;
    };
    // The square puts the larger side in the width, so 8 by 20 becomes 20 and 8 with orientation
    // 3. Triangle and hexagon repeat the first size and ignore the second, and the polygon always
    // reports 16 here. Gradation keeps 43 by 300 unturned and only cuts 300 to 250. Sizes are held
    // to 1..250, a last field of 1 gives the phase flag, and the unknown mode 9 becomes a
    // triangle.
    const Case cases[] = {
        {{3087, 0, 8, 20, 1, 0}, kMozaicSquare, 20, 8, 0, 3, "モザイク4角形"},  // taller: turned
        {{3087, 0, 20, 8, 1, 1}, kMozaicSquare, 20, 8, kMozaicPhaseFlag, 0, "モザイク4角形"},
        {{3087, 2, 6, 99, 1, 0}, kMozaicTriangle, 6, 6, 1, 3, "モザイク3角形"},
        {{3087, 4, 300, 0, 0, 0}, kMozaicHexagon, 250, 250, 0, 0, "モザイク6角形"},
        {{3087, 5, 0, 3, 0, 1}, kMozaicPolygon, 1, 16, kMozaicPhaseFlag, 0, "モザイク多角形"},
        {{3087, 6, 43, 300, 1, 0}, kMozaicGradation, 43, 250, 0, 3, "モザイク階調"},
        {{3087, 9, 0, 1, 0, 0}, kMozaicTriangle, 1, 1, 0, 0, "モザイク3角形"},
    };
    for (const Case& c : cases) {
        auto e = CFilterMozaic::apply(CFilterMozaic::Record{c.record});
        ASSERT_NE(e, nullptr);
        // The record's mode is streamed into the message so that a failure names the row of the
        // table.
        EXPECT_EQ(e->shapeKind, c.kind) << c.record[1];
        EXPECT_EQ(e->cellWidth, c.c) << c.record[1];
        EXPECT_EQ(e->cellSize, c.n) << c.record[1];
        EXPECT_EQ(e->shapeVariant, c.variant) << c.record[1];
        EXPECT_EQ(e->orientation, c.orientation) << c.record[1];
        EXPECT_STREQ(e->displayName(), c.name);
    }
    EXPECT_EQ(CFilterMozaic::apply(CFilterMozaic::Record{{3088, 0, 8, 8, 0, 0}}), nullptr);
    CFilterMozaic command;
    EXPECT_EQ(command.paramSize(), 24);
    EXPECT_EQ(command.macroId(), 548);
}

TEST(SurfaceCommands, TheFactoryBuildsAllThree) {
    // The makers have to be registered before createFilter can find them by command id.
    registerFilterCommandMakers();
    for (int32_t id :
         {CFilterThorn::kCommandId, CFilterCurve::kCommandId, CFilterMozaic::kCommandId})
        EXPECT_NE(createFilter(id), nullptr) << id;
}

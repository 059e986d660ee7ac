// The lighting record: blobs of 72-byte lamp blocks plus a float, written here by a tiny writer,
// the sizes loadParams takes, the refusal of non-finite angles, and the lamps the command builds
// an engine from.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/solid/scene/lighting_command.h"

namespace {

// One lamp block, little-endian, in the layout of the record.
struct LampBlockWriter {
    std::vector<uint8_t> bytes;
    LampBlockWriter& i32(int32_t v) {
        // The value is shifted as unsigned, so a negative number goes out as its two's complement
        // bits, low byte first: -20 is 0xFFFFFFEC and becomes EC FF FF FF.
        for (int32_t k = 0; k < 4; ++k)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    LampBlockWriter& u16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    LampBlockWriter& f32(float v) {
        uint32_t bits = 0;
        // The bits are copied unchanged, so NaN and infinity reach the blob as they are.
        std::memcpy(&bits, &v, 4);
        return i32(static_cast<int32_t>(bits));
    }
    // number, kind, x, y, z, target, wing, width, intensity, colour, padding, position in
    // pixels, tilt, azimuth, width in pixels.
    LampBlockWriter& lamp(int32_t number, int32_t kind, int32_t intensity, uint16_t red, int32_t px,
                          int32_t py, int32_t pz, float tilt, float azimuth, int32_t wing = 40,
                          int32_t widthPixels = 30) {
        // Ten 32-bit fields (40 bytes), four 16-bit ones (8) and six more 32-bit ones (24) give
        // the 72 bytes of a block. The place and target hold the run 1 to 5, so two swapped fields
        // would show.
        i32(number).i32(kind).i32(1).i32(2).i32(3).i32(4).i32(5).i32(wing).i32(30).i32(intensity);
        u16(red).u16(0x8000).u16(0x0102).u16(0);
        return i32(px).i32(py).i32(pz).f32(tilt).f32(azimuth).i32(widthPixels);
    }
};

// The static record outlives a single command and test. Declared first in a test, this guard runs
// last and puts the default back even when an ASSERT returns early.
struct LightingRecordReset {
    ~LightingRecordReset() { CFilterLighting::staticRecord() = CFilterLighting::defaultRecord(); }
};

}  // namespace

TEST(LightingRecord, SizesItTakes) {
    LightingRecordReset reset;
    CFilterLighting command;
    // The default record holds one lamp, the template, so its size is 72 for that block, 72 for
    // the ambient and 4 for the float: 148.
    EXPECT_EQ(command.paramSize(), 72 + 76) << "the template lamp, the ambient, the float";
    struct Case {
        size_t size;
        bool loads;
        int32_t lamps;  // lamp table entries after a load
    };
    // A size loads when it is 76 + 72 * n, n being the lamps before the ambient: 76 gives 0, 148
    // gives 1 and 364 gives 4. The sizes 75, 77, 147 and 149 miss by one byte.
    for (const Case& c :
         {Case{0, false, 0}, Case{3, false, 0}, Case{4, false, 0}, Case{75, false, 0},
          Case{76, true, 0}, Case{77, false, 0}, Case{147, false, 0}, Case{148, true, 1},
          Case{148 + 72 * 3, true, 4}, Case{149, false, 0}}) {
        // An all-zero blob has finite angles, so the size alone decides here.
        std::vector<uint8_t> blob(c.size, 0);
        // Each case starts from the one-lamp default. Otherwise the load of 76 bytes would leave
        // no lamps, and the refusal of 77 could not be checked against a count of 1.
        CFilterLighting::staticRecord() = CFilterLighting::defaultRecord();
        EXPECT_EQ(command.loadParams(blob.data(), static_cast<int32_t>(blob.size())), c.loads)
            << c.size;
        if (c.loads) {
            EXPECT_EQ(CFilterLighting::staticRecord().lamps.size(), static_cast<size_t>(c.lamps));
            EXPECT_EQ(command.paramSize(), static_cast<int32_t>(c.size));
        } else {
            EXPECT_EQ(CFilterLighting::staticRecord().lamps.size(), 1u) << "unchanged";
        }
    }
    // A null pointer with a valid size and a negative size with a valid pointer are both refused.
    EXPECT_FALSE(command.loadParams(nullptr, 76));
    EXPECT_FALSE(command.loadParams(std::vector<uint8_t>(76).data(), -1));
}

TEST(LightingRecord, BlocksLoadFieldByFieldAndSaveBack) {
    LightingRecordReset reset;
    LampBlockWriter w;
    w.lamp(0, 0, 100, 0xFFFF, 0, 0, 0, 0.0f, 0.0f);
    w.lamp(1, 1, 150, 0x1234, -20, 35, 120, 12.5f, 270.0f, 40, 64);
    w.lamp(2, 2, 80, 0x00FF, 7, -8, 90, 0.0f, 0.0f);
    // The last block before the float is the ambient, whatever its number. Its wing of 25 differs
    // from the default 40, so a mix-up with another block would show below.
    w.lamp(0, 0, 30, 0xFFFF, 0, 0, 0, 0.0f, 0.0f, 25);
    w.f32(30.0f);
    ASSERT_EQ(w.bytes.size(), 3u * 72 + 76);
    CFilterLighting command;
    ASSERT_TRUE(command.loadParams(w.bytes.data(), static_cast<int32_t>(w.bytes.size())));
    const LightingParams& r = CFilterLighting::staticRecord();
    ASSERT_EQ(r.lamps.size(), 3u);
    const LightingSource& s = r.lamps[1];
    EXPECT_EQ(s.number, 1);
    EXPECT_EQ(s.kind, 1);
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.targetY, 5);
    EXPECT_EQ(s.intensity, 150);
    EXPECT_EQ(s.colour[0], 0x1234);
    EXPECT_EQ(s.colour[1], 0x8000);
    EXPECT_EQ(s.colour[2], 0x0102);
    EXPECT_EQ(s.posX, -20);
    EXPECT_EQ(s.posY, 35);
    EXPECT_EQ(s.posZ, 120);
    EXPECT_EQ(s.tilt, 12.5f);
    EXPECT_EQ(s.azimuth, 270.0f);
    EXPECT_EQ(s.widthPixels, 64);
    EXPECT_EQ(r.ambient.intensity, 30);
    EXPECT_EQ(r.ambient.wingAngle, 25);
    EXPECT_EQ(r.spare, 30.0f);
    // The 0xEE fill exposes bytes that saveParams does not write, the padding after the colour
    // included, since the whole buffer is compared.
    std::vector<uint8_t> saved(w.bytes.size(), 0xEE);
    ASSERT_TRUE(command.saveParams(saved.data(), static_cast<int32_t>(saved.size())));
    EXPECT_EQ(saved, w.bytes);
    // A buffer one byte short of the record is refused.
    EXPECT_FALSE(command.saveParams(saved.data(), static_cast<int32_t>(saved.size() - 1)));
}

TEST(LightingRecord, NonFiniteAnglesAreRefused) {
    LightingRecordReset reset;
    CFilterLighting command;
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        for (bool inTilt : {true, false}) {
            LampBlockWriter w;
            w.lamp(0, 0, 100, 0xFFFF, 0, 0, 0, 0.0f, 0.0f);
            // One angle of one lamp is bad in each round, so the checks of tilt and azimuth are
            // proved separately.
            w.lamp(1, 0, 100, 0xFFFF, 0, 0, 100, inTilt ? bad : 0.0f, inTilt ? 0.0f : bad);
            w.lamp(0, 0, 30, 0xFFFF, 0, 0, 0, 0.0f, 0.0f);
            w.f32(30.0f);
            EXPECT_FALSE(command.loadParams(w.bytes.data(), static_cast<int32_t>(w.bytes.size())));
            // The blob carries two lamps before the ambient and the default one, so a partly
            // stored load would show as a count other than 1.
            EXPECT_EQ(CFilterLighting::staticRecord().lamps.size(), 1u) << "record unchanged";
        }
    }
}

TEST(LightingRecord, EngineTakesLampsAfterTheTemplate) {
    LampBlockWriter w;
    w.lamp(0, 2, 100, 0xFFFF, 1, 1, 1, 0.0f, 0.0f);  // the template is never a light
    w.lamp(1, 0, 150, 0xFFFF, 10, 20, 100, 30.0f, 90.0f, 50, 77);
    w.lamp(2, 1, 40, 0x8000, 0, 0, 200, 0.0f, 0.0f, 50, 77);
    w.lamp(0, 1, 30, 0xFFFF, 0, 0, 0, 0.0f, 0.0f, 33, 99);  // ambient of a parallel kind
    w.f32(12.0f);
    // The record is a local one, so the static record stays untouched and no reset guard is
    // needed.
    LightingParams record;
    ASSERT_TRUE(record.load(w.bytes));
    auto engine = CFilterLighting::apply(record);
    ASSERT_TRUE(engine);
    // Three blocks precede the ambient; the first is the template, which leaves two lights.
    ASSERT_EQ(engine->lamps.size(), 2u);
    const LightingLamp& spot = engine->lamps[0];
    EXPECT_EQ(spot.kind, kLightingSpot);
    EXPECT_EQ(spot.position.x, 10.0f);
    EXPECT_EQ(spot.position.y, 20.0f);
    // The height changes sign on the way to the engine: 100 in the record becomes z = -100.
    EXPECT_EQ(spot.position.z, -100.0f);
    // Intensity is a percentage in the record and a factor in the engine, 150 / 100.
    EXPECT_FLOAT_EQ(spot.intensity, 1.5f);
    EXPECT_EQ(spot.spread, 50.0f) << "a spotlight spreads by its cone angle";
    EXPECT_EQ(engine->lamps[1].spread, 77.0f) << "a parallel light by its width in pixels";
    EXPECT_FLOAT_EQ(engine->lamps[1].colourFactors[0], 0x8000 / 65535.0f);
    // The ambient block says parallel kind and 99 pixels, yet its spread is the wing of 33: the
    // kind does not choose for the ambient as it does for the lamps.
    EXPECT_EQ(engine->ambientLamp.spread, 33.0f) << "the ambient takes the cone angle";
    EXPECT_FLOAT_EQ(engine->ambientLamp.intensity, 0.3f);
    EXPECT_EQ(engine->glowDivisor, 30.0f) << "the record's float is not passed on";
    EXPECT_STREQ(engine->displayName(), "照明効果");
    // The same record was accepted above, so the refusal can only come from the changed tag.
    record.tag = 3431;
    EXPECT_FALSE(CFilterLighting::apply(record));
}

TEST(LightingRecord, FactoryBuildsTheCommand) {
    registerFilterCommandMakers();
    std::unique_ptr<CFilterBase> command = createFilter(33460);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->macroId(), 527);
    EXPECT_NE(dynamic_cast<CFilterLighting*>(command.get()), nullptr);
    CFilterLighting lighting;
    // With no target the size falls back to 500 by 500.
    lighting.setTarget(nullptr);
    EXPECT_EQ(lighting.targetWidth, 500);
    EXPECT_EQ(lighting.targetHeight, 500);
    // Without a selection the lamps are placed on the whole picture.
    JQ::FBitmapRoot root(1000, 400);
    UZudPinsel pinsel;
    pinsel.documentRoot = &root;
    lighting.setTarget(&pinsel);
    EXPECT_EQ(lighting.targetWidth, 1000);
    EXPECT_EQ(lighting.targetHeight, 400);
}

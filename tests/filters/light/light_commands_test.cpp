// Record parts of the light commands: exact sizes, IEEE fields written by a tiny writer, the
// checks that turn records into engine parameters, the drawing colours the cross light keeps,
// and the factory building every command by its menu id.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/light/light_commands.h"
#include "filters/strokes/stroke_commands.h"

namespace {

// Little-endian bytes of int32 and float fields.
struct RecordWriter {
    std::vector<uint8_t> bytes;
    // Returning the writer lets a whole record be chained in field order, and that order is the
    // only thing that fixes each field's offset.
    RecordWriter& i32(int32_t v) {
        // Low byte first. The cast to uint32_t makes the shifts work on the bit pattern, so -1
        // gives four 0xFF bytes.
        for (int32_t k = 0; k < 4; ++k)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    RecordWriter& f32(float v) {
        uint32_t bits = 0;
        // Copies the bits rather than converting the number: 12.5f goes out as 0x41480000, not as
        // the integer 12.
        std::memcpy(&bits, &v, 4);
        return i32(static_cast<int32_t>(bits));
    }
};

}  // namespace

TEST(LightRecords, LensFlareFloatsLoadFromTheirBytes) {
    CFilterLensFlare command;
    EXPECT_EQ(command.paramSize(), 36);
    RecordWriter w;
    // Nine four-byte fields make the 36 bytes: the tag, colour type, strength and shape as
    // integers, then light x, light y, end x, end y and size as floats.
    w.i32(3244).i32(2).i32(55).i32(1).f32(12.5f).f32(-3.25f).f32(99.0f).f32(0.5f).f32(250.0f);
    // One byte short is enough for a refusal, since loading wants the exact size.
    std::vector<uint8_t> shorter(w.bytes.begin(), w.bytes.end() - 1);
    EXPECT_FALSE(command.loadParams(shorter));
    ASSERT_TRUE(command.loadParams(w.bytes));
    std::vector<uint8_t> saved(36);
    command.saveParams(saved);
    // The size of 250 comes back unchanged, so the clamp to 100 seen below belongs to building the
    // engine and not to the stored record.
    EXPECT_EQ(saved, w.bytes);
    auto engine = command.lastEngine();
    ASSERT_TRUE(engine);
    const LensFlareParams& p = engine->params();
    EXPECT_EQ(p.colourType, 2);
    EXPECT_EQ(p.strength, 55);
    EXPECT_EQ(p.shape, 1);
    EXPECT_EQ(p.lightX, 12.5f);
    EXPECT_EQ(p.lightY, -3.25f);
    EXPECT_EQ(p.endX, 99.0f);
    EXPECT_EQ(p.endY, 0.5f);
    EXPECT_EQ(p.size, 100.0f) << "the size clamps to 1 .. 100";
    // The record is shared by the whole class, so the default is put back to keep the loaded
    // values out of later tests.
    CFilterLensFlare::staticRecord() = CFilterLensFlare::defaultRecord();
}

TEST(LightRecords, LensFlareChecks) {
    // One record variation and its outcome. Rows with built set to false leave the wanted values
    // at 0, and the loop never reads them.
    struct Case {
        int32_t type, strength, shape;
        float value;  // light x
        bool built;
        int32_t wantType, wantStrength, wantShape;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // An unknown type becomes 1 and an unknown shape 0, while strength clamps to 1 .. 100. The
    // light position is treated differently: -10000 is accepted, but 10001, infinity and NaN build
    // no engine.
    const Case cases[] = {
        {0, 1, 2, 50, true, 0, 1, 2},
        {3, 0, 3, 50, true, 1, 1, 0},
        {-1, 101, -1, 50, true, 1, 100, 0},
        {1, 100, 0, -10000, true, 1, 100, 0},
        {1, 100, 0, 10001, false, 0, 0, 0},
        {1, 100, 0, inf, false, 0, 0, 0},
        {1, 100, 0, std::numeric_limits<float>::quiet_NaN(), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CFilterLensFlare::Record r = CFilterLensFlare::defaultRecord();
        r.fields[1] = c.type, r.fields[2] = c.strength, r.fields[3] = c.shape;
        // Field 4 is light x. The record stores integers, so a float goes in through the setter.
        CFilterLensFlare::setFloatField(r, 4, c.value);
        auto engine = CFilterLensFlare::apply(r);
        ASSERT_EQ(engine != nullptr, c.built) << c.value;
        if (!engine) continue;
        EXPECT_EQ(engine->params().colourType, c.wantType);
        EXPECT_EQ(engine->params().strength, c.wantStrength);
        EXPECT_EQ(engine->params().shape, c.wantShape);
    }
    // A non-finite size is refused too; a size below 1 is raised to 1.
    CFilterLensFlare::Record r = CFilterLensFlare::defaultRecord();
    // Field 8 is the size. Minus infinity is refused rather than raised to 1 like other small
    // sizes.
    CFilterLensFlare::setFloatField(r, 8, -inf);
    EXPECT_FALSE(CFilterLensFlare::apply(r));
    CFilterLensFlare::setFloatField(r, 8, 0.0f);
    EXPECT_EQ(CFilterLensFlare::apply(r)->params().size, 1.0f);
    // The tag is now one off while the size returns to a valid 30, so only the tag can cause the
    // refusal.
    r.fields[0] = 3245;
    CFilterLensFlare::setFloatField(r, 8, 30.0f);
    EXPECT_FALSE(CFilterLensFlare::apply(r));
}

TEST(LightRecords, CrossLightChecksAndColours) {
    struct Case {
        std::array<int32_t, 8>
            fields;  // tag, size, pattern number, brightness, rays, colour, lo, hi
        int32_t size, brightness, pattern, mode, low, high;
    };
    // Size and brightness clamp to 0 .. 100. Ray values 0 and 4 pass through, but 5 and -1 become
    // pattern 3; colour values 5 and -1 become mode 0. A reversed pair is sorted, so 100, 20 gives
    // low 20 and high 100.
    const Case cases[] = {
        {{3253, 30, 1, 0, 0, 0, 90, 100}, 30, 0, 0, 0, 90, 100},
        {{3253, 500, 7, 1000, 4, 4, 100, 20}, 100, 100, 4, 4, 20, 100},
        {{3253, -5, 7, -1, 5, 5, 0, 0}, 0, 0, 3, 0, 0, 0},
        {{3253, 10, 7, 50, -1, -1, 50, 40}, 10, 50, 3, 0, 40, 50},
    };
    for (const Case& c : cases) {
        CFilterCrossLight::Record r = CFilterCrossLight::defaultRecord();
        // Overwrites only the first eight fields; the packed colours behind them keep their
        // defaults.
        std::copy(c.fields.begin(), c.fields.end(), r.fields.begin());
        const CrossLightParams p = CFilterCrossLight::paramsOf(r);
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.brightness, c.brightness);
        EXPECT_EQ(p.pattern, c.pattern);
        EXPECT_EQ(p.colourMode, c.mode);
        EXPECT_EQ(p.low, c.low);
        EXPECT_EQ(p.high, c.high);
        // The pattern number is used unchanged as the random seed.
        EXPECT_EQ(p.seed, static_cast<uint32_t>(c.fields[2]));
    }
    // The drawing colours: the first two are kept, the third is not; modes 1 and 2 use them.
    CFilterCrossLight command;
    // setColors writes into the class-wide record, so a copy is kept here and restored at the end.
    const CFilterCrossLight::Record before = CFilterCrossLight::staticRecord();
    command.setColors(JQ::FColor16(1, 2, 3, 4), JQ::FColor16(0xAAAA, 0xBBBB, 0xCCCC, 0xFFFF),
                      JQ::FColor16(9, 9, 9, 9));
    CFilterCrossLight::Record r = CFilterCrossLight::staticRecord();
    // Each colour takes two fields with two 16-bit words apiece, the earlier word in the low half:
    // 1 and 2 give 0x00020001.
    EXPECT_EQ(r.fields[8], 1 | 2 << 16);
    EXPECT_EQ(r.fields[9], 3 | 4 << 16);
    EXPECT_EQ(CFilterCrossLight::recordColour(r, 1), JQ::FColor16(0xAAAA, 0xBBBB, 0xCCCC, 0xFFFF));
    for (auto [mode, colour] : {std::pair<int32_t, FlareColour>{1, {1, 2, 3}},
                                {2, {0xAAAA, 0xBBBB, 0xCCCC}},
                                {3, {0, 0, 0}}}) {
        r.fields[5] = mode;
        EXPECT_EQ(CFilterCrossLight::paramsOf(r).colour, colour) << mode;
    }
    std::vector<uint8_t> saved(48);
    command.saveParams(saved);
    // Field 8 starts at byte 32, so the first colour's fourth word has its low byte at 32 + 6 =
    // 38.
    EXPECT_EQ(saved[32], 1);
    EXPECT_EQ(saved[38], 4);
    EXPECT_EQ(command.paramSize(), 48);
    CFilterCrossLight::staticRecord() = before;
    EXPECT_FALSE(CFilterCrossLight::apply({{3250}}));
}

TEST(LightRecords, FactoryBuildsEveryCommand) {
    // The makers must be registered before createFilter is asked for these ids.
    registerFilterCommandMakers();
    struct Case {
        int32_t commandId, macroId, size;
    };
    for (const Case& c : {Case{33425, 524, 36}, Case{33426, 525, 48}, Case{33436, 534, 16},
                          Case{33433, 531, 12}, Case{33434, 532, 16}, Case{33435, 533, 20}}) {
        std::unique_ptr<CFilterBase> command = createFilter(c.commandId);
        ASSERT_TRUE(command) << c.commandId;
        EXPECT_EQ(command->macroId(), c.macroId);
        // The factory returns the filter base, so the record interface is reached by a cast that
        // fails if a command lacks that part.
        auto* record = dynamic_cast<FilterRecordPart*>(command.get());
        ASSERT_TRUE(record);
        EXPECT_EQ(record->paramSize(), c.size);
    }
}

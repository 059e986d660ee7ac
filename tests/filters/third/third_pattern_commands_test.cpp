// The eight pattern commands against their family table (menu id, recorder code, tag, record
// size, undo label, hooks), and the clamps and mends of their records.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effect_scene.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/filter_bumpy_command.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_line_gradation_command.h"
#include "filters/third/commands/filter_maze_command.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "filters/third/commands/filter_shake_command.h"
#include "filters/third/commands/filter_stained_glass_command.h"
#include "filters/third/commands/filter_woodcut_command.h"

namespace {

// Checks eight pattern commands in two ways: by a table of expected ids, sizes, tags and hooks,
// and by records with chosen fields handed straight to apply, whose engine then shows how each
// value was mended. A record is a row of 32-bit fields with the tag in field 0, and the tag
// decides whether an engine is built at all. The colour test writes to the static records, which
// later users of the same command share, so it puts the defaults back. The last test runs engines
// built from extreme fields on a small picture.
struct FamilyRow {
    int32_t commandId, macroCode, tag, recordBytes;
    const char* undoLabel;
    bool opaqueOnly;
    int32_t passes;
    bool startColour;
    bool threeChannels;
    std::unique_ptr<JQ::Pinsel::FilterBuff> (*defaultEngine)();
};

// Each instance has the same type whatever engine class its command builds, which lets the rows of
// one table point to them.
template <class Command>
std::unique_ptr<JQ::Pinsel::FilterBuff> familyEngine() {
    return Command::apply(Command::defaultRecord());
}

const FamilyRow kFamily[] = {
    {33462, 566, 3540, 32, "迷路", false, 2, false, true, familyEngine<CFilterMaze>},
    {33461, 539, 3530, 12, "ライングラデーション", true, 1, false, true,
     familyEngine<CFilterLineGradation>},
    {33457, 543, 3520, 12, "でこぼこ", true, 1, false, true, familyEngine<CFilterBumpy>},
    {33469, 542, 3510, 24, "版画", true, 1, false, true, familyEngine<CFilterWoodcut>},
    {33464, 545, 3500, 24, "重ね合わせ", false, 1, true, true, familyEngine<CFilterPileup>},
    {33465, 537, 3495, 12, "揺らぎ", true, 1, false, false, familyEngine<CFilterShake>},
    {33458, 544, 3480, 24, "ガラス", true, 1, false, false, familyEngine<CFilterGlass>},
    {33467, 546, 3470, 16, "ステンドグラス", false, 1, false, true,
     familyEngine<CFilterStainedGlass>},
};

}  // namespace

TEST(ThirdPatternCommands, FamilyTable) {
    registerFilterCommandMakers();
    for (const FamilyRow& row : kFamily) {
        // Adds the label to the message of a failure in this round, so the checks below need not
        // name the row.
        SCOPED_TRACE(row.undoLabel);
        std::unique_ptr<CFilterBase> command = createFilter(row.commandId);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->macroId(), row.macroCode);
        EXPECT_EQ(command->paramSize(), row.recordBytes);
        std::vector<uint8_t> blob(size_t(row.recordBytes), 0);
        ASSERT_TRUE(command->saveParams(blob.data(), row.recordBytes));
        EXPECT_EQ(blob[0] | blob[1] << 8, row.tag);
        // One 32-bit field short, so the load must fail. For the maze that is 28 bytes instead of
        // 32.
        EXPECT_FALSE(command->loadParams(blob.data(), row.recordBytes - 4));
        EXPECT_TRUE(command->loadParams(blob.data(), row.recordBytes));

        auto engine = row.defaultEngine();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(std::string(engine->displayName()), row.undoLabel);
        EXPECT_EQ(engine->skipsTransparent(), row.opaqueOnly);
        EXPECT_EQ(engine->passCount(), row.passes);
        EXPECT_EQ(engine->layoutMask(),
                  row.threeChannels ? JQ::Pinsel::layoutRGB : JQ::Pinsel::layoutAll);
        JQ::FColorValue colour;
        uint16_t opacity = 0;
        // The return value alone tells whether the engine asks for a start colour; the colour and
        // opacity it may write are not compared.
        EXPECT_EQ(engine->fillColor(nullptr, nullptr, colour, opacity), row.startColour);
        JQ::Pinsel::FilterMargins m;
        engine->margins(m);
        EXPECT_EQ(m.commitMode, 1);
        // Only a lower bound is common to the family, since the step can depend on the record, as
        // the woodcut cases below show.
        EXPECT_GE(m.rowStep, 1);
    }
}

// A wrong tag is the one field that is not mended: apply returns null. The maze gets the tag of
// another real command and the glass gets 0, so both a foreign and a blank tag are covered.
TEST(ThirdPatternCommands, ARecordOfAnotherKindBuildsNoEngine) {
    auto record = CFilterMaze::defaultRecord();
    record.fields[0] = CFilterBumpy::kTag;
    EXPECT_EQ(CFilterMaze::apply(record), nullptr);
    auto glass = CFilterGlass::defaultRecord();
    glass.fields[0] = 0;
    EXPECT_EQ(CFilterGlass::apply(glass), nullptr);
}

TEST(ThirdPatternCommands, RecordFieldsAreClampedIndependently) {
    {
        auto r = CFilterMaze::defaultRecord();
        // The last two fields pack four 16-bit colour values, low half first: 0x00020001 gives 1
        // and 2, 0x00040003 gives 3 and 4.
        r.fields = {3540, 1, 2, 11, 120, 7, 0x00020001, 0x00040003};
        auto e = CFilterMaze::apply(r);
        EXPECT_EQ(e->lattice, 0);
        EXPECT_EQ(e->drawColourOnly, 0);  // 7 is neither 0 nor 1: the default stays
        EXPECT_EQ(e->cellSize, 4);
        EXPECT_EQ(e->fillDegree, 10);
        EXPECT_EQ(e->keep, 0);
        EXPECT_EQ(e->wallColour, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    }
    {
        auto r = CFilterBumpy::defaultRecord();
        // Each field lies one step outside its range, at opposite ends: 0 rises to 1 and 11 falls
        // to 10.
        r.fields = {3520, 0, 11};
        auto e = CFilterBumpy::apply(r);
        EXPECT_EQ(e->levels, 1);
        EXPECT_EQ(e->distance, 10);
    }
    {  // woodcut distances held to 1..50: a band always has rows, margins stay bounded
        for (auto [simplicity, roughness, wantR, wantT] : std::vector<std::array<int32_t, 4>>{
                 {0, 0, 1, 3072}, {-5, 99, 1, 50 * 3072}, {INT32_MAX, INT32_MIN, 50, 3072}}) {
            // The simplicity is kept as clamped, while the roughness is clamped and then
            // multiplied by 3072, so 99 becomes 50 * 3072 = 153600. The margins follow the clamped
            // simplicity: INT32_MAX gives 50 rows a step and a bottom margin of 100.
            auto r = CFilterWoodcut::defaultRecord();
            r.fields[1] = simplicity;
            r.fields[2] = roughness;
            auto e = CFilterWoodcut::apply(r);
            EXPECT_EQ(e->simplicity, wantR);
            EXPECT_EQ(e->roughness, wantT);
            JQ::Pinsel::FilterMargins m;
            e->margins(m);
            EXPECT_EQ(m.rowStep, wantR);
            EXPECT_EQ(m.bottom, 2 * wantR);
        }
    }
    {  // torn paper: types outside 0..2 act as round; scatter reads the low byte
        for (auto [type, want] : std::vector<std::array<int32_t, 2>>{{2, 2}, {3, 0}, {-1, 0}}) {
            auto r = CFilterPileup::defaultRecord();
            r.fields[1] = type;
            EXPECT_EQ(CFilterPileup::apply(r)->pieceType, want);
        }
        auto r = CFilterPileup::defaultRecord();
        r.fields[2] = 1000;
        // 0x100 is not zero but its low byte is, so scatter must come out false.
        r.fields[3] = 0x100;
        auto e = CFilterPileup::apply(r);
        EXPECT_EQ(e->baseSize, 200);
        EXPECT_FALSE(e->scatter);
        // Piece sizes spread by half the base size either way: 30 gives 15 to 45, and the band
        // takes as many rows as the largest piece.
        r.fields[2] = 30;
        r.fields[3] = 1;
        e = CFilterPileup::apply(r);
        EXPECT_EQ(e->minSize, 15);
        EXPECT_EQ(e->maxSize, 45);
        EXPECT_EQ(e->bandRowCount, 45);
    }
    {
        auto r = CFilterShake::defaultRecord();
        // A frequency field of 0 must still give a frequency above zero, 0.2, while the amplitude
        // of 100 is cut to 50.
        r.fields = {3495, 100, 0};
        auto e = CFilterShake::apply(r);
        EXPECT_EQ(e->amplitude, 50);
        EXPECT_DOUBLE_EQ(e->frequency, 0.2);
    }
    {
        auto r = CFilterStainedGlass::defaultRecord();
        // Size 3 rises to 4, ratio 101 falls to 100, and 0x101 must end up as the plain flag 1.
        r.fields = {3470, 3, 101, 0x101};
        auto e = CFilterStainedGlass::apply(r);
        EXPECT_EQ(e->cellSize, 4);
        EXPECT_EQ(e->edgeRatio, 100);
        EXPECT_EQ(e->colourShift, 1);
    }
}

// The limits of a value depend on the glass type, so the same number can be kept for one type and
// changed for another: a value4 of 0 stays 0 for type 3's neighbour type 2 but becomes 1 for type
// 4. The type itself is clamped first to 0..8, so 9 is treated as 8 and -3 as 0.
TEST(ThirdPatternCommands, GlassFieldsHeldToTheirTypesRanges) {
    const struct {
        std::array<int32_t, 5> record;  // type, value1 .. value4
        std::array<int32_t, 5> want;
    } cases[] = {
        {{0, 0, 0, 0, 0}, {0, 10, 0, 0, 0}},  // S 0 would divide by zero
        {{2, 5, 0, 0, 0}, {2, 10, 1, 0, 0}},  // M2 from value2 >= 1
        {{3, 500, 999, 0, 99}, {3, 400, 360, 1, 99}}, {{4, 50, -999, 20, 0}, {4, 50, -180, 10, 1}},
        {{5, 0, 0, 7, 7}, {5, 1, 1, 7, 7}},           {{8, 1, 200, 0, 0}, {8, 2, 100, 0, 0}},
        {{9, 50, 50, 0, 0}, {8, 50, 50, 0, 0}},       {{-3, 50, 0, 0, 0}, {0, 50, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto r = CFilterGlass::defaultRecord();
        // The shift by one leaves the tag in field 0 alone; overwriting it would make apply return
        // null and the next line would read through that null.
        for (size_t i = 0; i < 5; ++i) r.fields[i + 1] = c.record[i];
        const GlassSettings s = CFilterGlass::apply(r)->settings;
        EXPECT_EQ((std::array<int32_t, 5>{s.glassType, s.value1, s.value2, s.value3, s.value4}),
                  c.want)
            << c.record[0] << " " << c.record[1];
    }
}

TEST(ThirdPatternCommands, DrawingColoursReachTheRecords) {
    const JQ::FColor16 red(0xFFFF, 0, 0, 0xFFFF), green(0, 0xFFFF, 0, 0xFFFF),
        blue(0, 0, 0xFFFF, 0xFFFF);
    CFilterWoodcut woodcut;
    // A reference, not a copy: the changes here reach the record that setColors works on, and the
    // choice in field 3 has to be there before that call.
    auto& wr = CFilterWoodcut::staticRecord();
    wr = CFilterWoodcut::defaultRecord();
    wr.fields[3] = 2;  // the second colour
    woodcut.setColors(red, green, blue);
    EXPECT_EQ(recordColourAt(wr.fields, 4), (RecordColour{0, 0xFFFF, 0, 0xFFFF}));
    // Choice 0 is black whatever the drawing colours are, and choice 3 is the third colour passed
    // to setColors, here blue.
    EXPECT_EQ(CFilterWoodcut::inkFor(0), kRecordBlack);
    EXPECT_EQ(CFilterWoodcut::inkFor(3), (RecordColour{0, 0, 0xFFFF, 0xFFFF}));
    wr = CFilterWoodcut::defaultRecord();

    CFilterPileup pileup;
    pileup.setColors(red, green, blue);
    EXPECT_EQ(recordColourAt(CFilterPileup::staticRecord().fields, 4),
              (RecordColour{0, 0xFFFF, 0, 0xFFFF}));
    // The static record outlives this test, so the green ink would otherwise still be there for
    // later tests in the same process.
    CFilterPileup::staticRecord() = CFilterPileup::defaultRecord();
}

namespace {

// Runs the engine of every record whose fields (after the tag) take the extreme values, one field
// at a time and all together, on a small picture.
template <class Command>
void runExtremeRecords(const effecttest::EffectScene& scene) {
    constexpr int32_t kValues[] = {INT32_MIN, -1000, -1, 0, 1, 2, 7, 1000, INT32_MAX};
    auto base = Command::defaultRecord();
    const size_t n = base.fields.size();
    for (int32_t v : kValues) {
        // The round with f equal to n is an extra one that sets all the fields together. A record
        // of 3 fields thus gives three runs per value: field 1, field 2, then both, or 27 runs for
        // the nine values.
        for (size_t f = 1; f <= n; ++f) {
            auto record = base;
            if (f < n)
                record.fields[f] = v;
            else
                for (size_t k = 1; k < n; ++k) record.fields[k] = v;
            auto engine = Command::apply(record);
            // Extreme fields must be mended, not refused, because the tag is untouched. A failure
            // here leaves only this helper, and the caller goes on with the next command.
            ASSERT_NE(engine, nullptr);
            scene.run(*engine);
        }
    }
}

}  // namespace

// The resulting pictures are not compared; the test asks only that each engine is built and that
// its run comes back.
TEST(ThirdPatternCommands, ExtremeRecordsRunToTheEnd) {
    const effecttest::EffectScene scene(37, 29, 31);
    effecttest::EffectClock clock(4);
    runExtremeRecords<CFilterMaze>(scene);
    runExtremeRecords<CFilterLineGradation>(scene);
    runExtremeRecords<CFilterBumpy>(scene);
    runExtremeRecords<CFilterWoodcut>(scene);
    runExtremeRecords<CFilterPileup>(scene);
    runExtremeRecords<CFilterShake>(scene);
    runExtremeRecords<CFilterGlass>(scene);
    runExtremeRecords<CFilterStainedGlass>(scene);
}

// The selection, shape and paint tool records' parameter blocks: every size, offset and default
// against a tiny writer (one table), round trips with every field off its default, the refusals
// that keep the values, the padding bytes after the flood flag, resets and the option box calls.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/params/fakes/recording_option_box.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/records/tool_records.h"

namespace {

using namespace JQ;
using paramstest::OptionBoxCall;
using paramstest::RecordBytes;
using paramstest::RecordingOptionBox;

// One field of a block layout: an int32, a 260-byte path, or a flag byte and three padding bytes.
enum class RecordsField { i32, path, flag };
constexpr auto I = RecordsField::i32;
constexpr auto P = RecordsField::path;
constexpr auto F = RecordsField::flag;

// One row is the whole expectation for one tool's block, and the tests work out offsets from it by
// adding up field widths. The stamp row, for example, is 8 header bytes, five int32 fields and two
// paths: 8 + 20 + 520 = 548.
struct RecordsLayout {
    const char* name;
    // Second header word of the block, at byte 4; setBlock must refuse a block that carries
    // another id.
    int32_t toolId;
    // Total bytes including the 8-byte header, which is also what the block's first word declares.
    int32_t size;
    // In stored order. A field put in the wrong place shifts the offset of each field behind it.
    std::vector<RecordsField> fields;
    std::vector<int32_t> defaults;  // of the int32 and flag fields, in order; paths are empty
    // Off every default and within what each field's control gives it: the combo items, the
    // sliders' and spins' ranges, the check buttons; the typed fields take any integer.
    std::vector<int32_t> off;
};

// The table is a function-local static, built on the first call, so the test registration below
// can use it without depending on the initialisation order of globals.
const std::vector<RecordsLayout>& recordsLayouts() {
    static const std::vector<RecordsLayout> table = {
        {"magic wand",
         2586,
         36,
         {I, I, I, I, I, F, I},
         {0, 0, 4096, 1, 0, 0, 0},
         {1, 2, 7003, 3, 4, 1, 2}},
        {"rectangle selection",
         2587,
         36,
         {I, I, I, I, I, I, I},
         {0, 0, 0, 0, 0, 0, 0},
         {1, 4, 31, 2, 99, 7006, 7007}},
        {"ellipse selection",
         2588,
         36,
         {I, I, I, I, I, I, I},
         {0, 0, 0, 0, 0, 0, 0},
         {1, 3, 30, 2, 98, 7006, 7007}},
        {"polygon selection", 2589, 20, {I, I, I}, {0, 0, 0}, {2, 29, 1}},
        {"lasso", 2590, 32, {I, I, I, I, I, I}, {0, 0, 0, 0, 4096, 1}, {2, 1, 28, 2, 7005, 3}},
        {"automatic mask",
         2659,
         28,
         {I, I, I, I, I},
         {0, 1, 5120, 5120, 2560},
         {1, 2, 7003, 7004, 7005}},
        {"line",
         2591,
         32,
         {I, I, I, I, I, I},
         {0, 0, 65535, 0, 0, 0},
         {1, 3, 7003, 15, 7005, 7006}},
        {"quarter arc", 2592, 16, {I, I}, {65535, 0}, {7001, 14}},
        {"arc", 2593, 20, {I, I, I}, {0, 65535, 0}, {1, 7002, 13}},
        {"frame rectangle",
         2594,
         36,
         {I, I, I, I, I, I, I},
         {0, 0, 65535, 0, 0, 0, 0},
         {1, 2, 7003, 12, 97, 7006, 7007}},
        {"frame ellipse",
         2490,
         36,
         {I, I, I, I, I, I, I},
         {0, 0, 65535, 0, 0, 0, 0},
         {1, 3, 7003, 11, 96, 7006, 7007}},
        {"frame polygon", 2491, 24, {I, I, I, I}, {0, 0, 65535, 0}, {2, 1, 7003, 10}},
        {"fill rectangle",
         2597,
         36,
         {I, I, I, I, I, I, I},
         {0, 0, 65535, 0, 0, 0, 0},
         {1, 4, 7003, 9, 95, 7006, 7007}},
        {"fill ellipse",
         2598,
         36,
         {I, I, I, I, I, I, I},
         {0, 0, 65535, 0, 0, 0, 0},
         {1, 2, 7003, 8, 94, 7006, 7007}},
        {"fill polygon", 2599, 20, {I, I, I}, {0, 65535, 0}, {2, 7002, 7}},
        {"custom brush",
         2620,
         560,
         {I, I, I, I, I, P, P, I, I, I},
         {0, 65535, 0, 0, 0, -500, 1, 1},
         {2, 7002, 6, 1, 1, 7006, 0, 0}},
        {"airbrush",
         2601,
         556,
         {I, I, I, I, P, P, I, I, I},
         {0, 65535, 0, 0, -500, 1, 1},
         {1, 7002, 5, 1, 7005, 0, 0}},
        {"stamp", 2607, 548, {I, I, P, P, I, I, I}, {65535, 0, -500, 1, 1}, {7001, 1, 7003, 0, 0}},
        {"eraser", 2603, 20, {I, I, I}, {0, 1, 65535}, {3, 0, 7003}},
        {"paint can",
         2602,
         44,
         {I, I, I, I, I, I, I, F, I},
         {0, 0, 65535, 0, 4096, 1, 0, 0, 0},
         {1, 2, 7003, 4, 7005, 3, 2, 1, 3}},
        {"image hose",
         2612,
         40,
         {I, I, I, I, I, I, I, I},
         {0, 0, 0, 0, 100, 100, 65535, 65535},
         {6, 7002, 3, 2, 7005, 7006, 7007, 7008}},
    };
    return table;
}

// Writes a block of the layout from values (paths from texts); padding bytes get pad.
std::vector<uint8_t> recordsWriteBlock(const RecordsLayout& layout, int32_t size,
                                       const std::vector<int32_t>& values,
                                       const std::vector<std::string>& paths, uint8_t pad) {
    RecordBytes b;
    // The declared size is a parameter apart from layout.size, so the refusal test can declare one
    // byte too many or too few while the field bytes stay the same.
    b.i32(size).i32(layout.toolId);
    // Two separate cursors: v advances on int32 and flag fields, p on paths only. In the airbrush
    // row the fifth value, -500, therefore follows both paths and lands at 8 + 16 + 520 = 544.
    size_t v = 0, p = 0;
    for (RecordsField f : layout.fields) {
        if (f == I) {
            // Negative values go out in two's complement, low byte first: -500 becomes 0C FE FF
            // FF.
            b.i32(values[v++]);
        } else if (f == F) {
            // The flag takes one value but fills four bytes, which keeps the next int32 on a
            // multiple of 4.
            b.u8(static_cast<uint8_t>(values[v++])).u8(pad).u8(pad).u8(pad);
        } else {
            // Callers pass two texts for every layout; rows without a path field never read them.
            const std::string& text = paths[p++];
            // A path fills its 260 bytes whatever its length, with zeros after the text. A text
            // needs to stay below 260 bytes to keep a closing NUL.
            for (size_t i = 0; i < 260; ++i)
                b.u8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
    }
    return b.bytes;
}

// Values off every default, each within its field's range.
std::vector<int32_t> recordsOffDefaults(const RecordsLayout& layout) {
    return layout.off;
}

// getBlock into a buffer pre-filled with pad, so unwritten bytes show.
std::vector<uint8_t> recordsBlockOf(DataCmdParaBase& record, uint8_t pad) {
    // With a null pointer getBlock only answers the block's size; the second call does the
    // writing. The buffer has to be sized between the two.
    std::vector<uint8_t> out(static_cast<size_t>(record.getBlock(nullptr)), pad);
    record.getBlock(out.data());
    return out;
}

// Each TEST_P below runs once for each row of the table and makes its own records, so no state
// passes between rows or tests.
class RecordsBlockLayout : public ::testing::TestWithParam<RecordsLayout> {};

TEST_P(RecordsBlockLayout, DefaultsSizeAndPaddingLeftAlone) {
    const RecordsLayout& layout = GetParam();
    auto record = createToolRecord(layout.toolId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->toolId, layout.toolId);
    // The view mode has no place in the block layout, so it is checked on the record itself.
    EXPECT_EQ(record->viewMode, viewModeEngine);
    EXPECT_EQ(record->getBlock(nullptr), layout.size);
    // The same 0xAA goes into the expected padding and the output buffer. The blocks match only if
    // getBlock leaves the three bytes after a flag alone; writing zeros there would fail.
    const auto want = recordsWriteBlock(layout, layout.size, layout.defaults, {"", ""}, 0xAA);
    // Catches a row whose fields do not add up to its size before the record is blamed for the
    // mismatch.
    ASSERT_EQ(want.size(), static_cast<size_t>(layout.size)) << "the test's own layout";
    EXPECT_EQ(recordsBlockOf(*record, 0xAA), want);
}

TEST_P(RecordsBlockLayout, EveryFieldRoundTrips) {
    const RecordsLayout& layout = GetParam();
    auto record = createToolRecord(layout.toolId);
    const auto values = recordsOffDefaults(layout);
    // The second path begins with a byte above 0x7F, so path text has to pass through as raw
    // bytes.
    const std::vector<std::string> paths = {"C:\\Lumicraft\\Material\\paper.zjx", "\x83\x5e.zjx"};
    const auto block = recordsWriteBlock(layout, layout.size, values, paths, 0x55);
    ASSERT_TRUE(record->setBlock(block.data(), block.size()));
    EXPECT_EQ(recordsBlockOf(*record, 0x55), block);
    // More bytes available than the block declares: still one block.
    auto longer = block;
    // The 16 extra bytes raise only what is available. The size in the header still decides, so
    // the block is accepted and the tail is ignored.
    longer.resize(block.size() + 16, 0x99);
    // A fresh record, because the first one already holds these values and would pass even if the
    // longer block were not applied.
    auto again = createToolRecord(layout.toolId);
    ASSERT_TRUE(again->setBlock(longer.data(), longer.size()));
    EXPECT_EQ(recordsBlockOf(*again, 0x55), block);
}

TEST_P(RecordsBlockLayout, RefusedBlocksKeepTheValues) {
    const RecordsLayout& layout = GetParam();
    auto record = createToolRecord(layout.toolId);
    // These values all differ from the defaults the record holds, so a refused block that was
    // applied even in part would show in the comparison.
    const auto values = recordsOffDefaults(layout);
    const auto good = recordsWriteBlock(layout, layout.size, values, {"a", "b"}, 0);
    const auto before = recordsBlockOf(*record, 0);
    struct Refusal {
        // The bytes and the count handed to setBlock are kept apart, so a case can claim fewer
        // bytes than it holds.
        std::vector<uint8_t> bytes;
        size_t available;
        const char* why;
    };
    auto otherTool = good;
    // Byte 4 is the low byte of the tool id: 2586 turns into 2587, whose block is also 36 bytes,
    // so there only the id check can refuse it.
    otherTool[4] ^= 1;
    auto bigger = recordsWriteBlock(layout, layout.size + 1, values, {"a", "b"}, 0);
    // One real byte is added to match the larger declared size, so the refusal has to come from
    // the size differing from the record's own and not from missing bytes.
    bigger.push_back(0);
    // Still holds layout.size bytes, one more than it declares. Extra bytes are allowed, so only
    // the exact size comparison can refuse it.
    auto smaller = recordsWriteBlock(layout, layout.size - 1, values, {"a", "b"}, 0);
    const Refusal refusals[] = {
        {{}, 0, "null block"},
        {otherTool, otherTool.size(), "another tool id"},
        {bigger, bigger.size(), "one byte more declared"},
        {smaller, smaller.size(), "one byte less declared"},
        {good, good.size() - 1, "declared size above the bytes available"},
        {good, 7, "not even a header"},
    };
    for (const Refusal& r : refusals) {
        // An empty vector's data() need not be null, so the null block is passed explicitly.
        EXPECT_FALSE(record->setBlock(r.bytes.empty() ? nullptr : r.bytes.data(), r.available))
            << r.why;
        // One record serves all six cases and is compared after each, so the message names the
        // case that first changed it.
        EXPECT_EQ(recordsBlockOf(*record, 0), before) << r.why;
    }
}

TEST_P(RecordsBlockLayout, ResetRestoresTheDefaults) {
    const RecordsLayout& layout = GetParam();
    auto record = createToolRecord(layout.toolId);
    const auto values = recordsOffDefaults(layout);
    const auto block = recordsWriteBlock(layout, layout.size, values, {"x", "y"}, 0);
    // Without a block that was really applied, the reset would start from defaults and prove
    // little.
    ASSERT_TRUE(record->setBlock(block.data(), block.size()));
    record->reset();
    // Reset is expected to give the construction defaults except for the two tools below. Neither
    // has path fields, so the indexes here are also field positions.
    std::vector<int32_t> want = layout.defaults;
    if (layout.toolId == 2586) {
        want[2] = 0;          // the wand's reset sets tolerance 0
        want[5] = values[5];  // the flood brush's values stay
        want[6] = values[6];
    }
    // The paint can keeps its flood flag and target too, at indexes 7 and 8, but unlike the wand
    // its tolerance returns to the default 4096.
    if (layout.toolId == 2602) {
        want[7] = values[7];
        want[8] = values[8];
    }
    EXPECT_EQ(recordsBlockOf(*record, 0),
              recordsWriteBlock(layout, layout.size, want, {"", ""}, 0));
}

INSTANTIATE_TEST_SUITE_P(ToolRecords, RecordsBlockLayout, ::testing::ValuesIn(recordsLayouts()),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "paint can" runs as
                             // paint_can. Row names must stay distinct after this change, because
                             // a repeated name is rejected.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// Checks both directions: known ids make a record, and ids without one give null. The fixed count
// of 35 has to change along with the list of ids.
TEST(RecordsBlocks, EveryIdOfTheTableHasARecord) {
    for (const RecordsLayout& layout : recordsLayouts())
        EXPECT_TRUE(createToolRecord(layout.toolId)) << layout.name;
    // The retouch, path and helper records (the finger first) are made by id as well: every
    // entry of the command panel's table.
    EXPECT_TRUE(createToolRecord(2605));
    EXPECT_FALSE(createToolRecord(2606));
    EXPECT_FALSE(createToolRecord(2628)) << "a sub-tool id has no record of its own";
    EXPECT_EQ(toolRecordIds().size(), 35u);
    // A record must carry the id it was asked for, since that id goes into its block header and
    // its option box calls.
    for (int32_t id : toolRecordIds()) EXPECT_EQ(createToolRecord(id)->toolId, id);
}

// The flag offset follows from the int32 fields in front of it: 8 + 5 * 4 = 28 for the wand and 8
// + 7 * 4 = 36 for the paint can. The target sits 4 bytes further on.
TEST(RecordsBlocks, FloodFlagIsTheOneByteAtItsOffset) {
    struct Case {
        int32_t toolId;
        size_t flagAt, targetAt;
    };
    for (const Case c : {Case{2586, 28, 32}, Case{2602, 36, 40}}) {
        auto record = createToolRecord(c.toolId);
        std::vector<uint8_t> block(static_cast<size_t>(record->getBlock(nullptr)), 0);
        record->getBlock(block.data());
        block[c.flagAt] = 1;
        // With these bytes set, reading the flag as an int32 would give 0xFF00FF01 instead of 1,
        // so the block is accepted as "on" only if a single byte is read.
        block[c.flagAt + 1] = 0xFF;  // padding: ignored
        block[c.flagAt + 3] = 0xFF;
        block[c.targetAt] = 3;
        ASSERT_TRUE(record->setBlock(block.data(), block.size()));
        // A filler different from both 0 and the 0xFF sent in, so written zeros or copied padding
        // would be noticed.
        std::vector<uint8_t> out(block.size(), 0x11);
        record->getBlock(out.data());
        EXPECT_EQ(out[c.flagAt], 1);
        EXPECT_EQ(out[c.flagAt + 1], 0x11) << "padding is not written";
        EXPECT_EQ(out[c.flagAt + 3], 0x11);
        EXPECT_EQ(out[c.targetAt], 3);
    }
}

// Each expected list holds a new record's defaults in call order. Fields and calls do not match
// one to one: the two fixed size fields share one setFixedSize call, and the paint can's flood
// flag and target make none, so its nine fields give seven calls.
TEST(RecordsBlocks, OptionBoxCallsInTheirOrder) {
    using C = OptionBoxCall;
    struct Case {
        int32_t toolId;
        std::vector<OptionBoxCall> calls;
    };
    const Case cases[] = {
        {2587,
         {C("setOperation", 2587, 0), C("setCondition", 2587, 0), C("setBlur", 2587, 0),
          C("setFunction", 2587, 0), C("setCornerRadius", 2587, 0), C("setFixedSize", 2587, 0, 0)}},
        {2588,
         {C("setOperation", 2588, 0), C("setCondition", 2588, 0), C("setBlur", 2588, 0),
          C("setFunction", 2588, 0), C("setCornerCount", 2588, 0), C("setFixedSize", 2588, 0, 0)}},
        {2589, {C("setOperation", 2589, 0), C("setBlur", 2589, 0), C("setFunction", 2589, 0)}},
        {2590,
         {C("setOperation", 2590, 0), C("setCondition", 2590, 0), C("setBlur", 2590, 0),
          C("setFunction", 2590, 0), C("setTolerance", 2590, 4096), C("setAntialias", 2590, 1)}},
        {2659,
         {C("setOperation", 2659, 0), C("setAntialias", 2659, 1),
          C("setColorTolerance", 2659, 5120), C("setToneTolerance", 2659, 5120),
          C("setFeather", 2659, 2560)}},
        {2592, {C("setOpacity", 2592, 65535), C("setBlendMode", 2592, 0)}},
        {2593,
         {C("setOperation", 2593, 0), C("setOpacity", 2593, 65535), C("setBlendMode", 2593, 0)}},
        {2490,
         {C("setOperation", 2490, 0), C("setCondition", 2490, 0), C("setOpacity", 2490, 65535),
          C("setBlendMode", 2490, 0), C("setCornerCount", 2490, 0), C("setFixedSize", 2490, 0, 0)}},
        {2597,
         {C("setOperation", 2597, 0), C("setCondition", 2597, 0), C("setOpacity", 2597, 65535),
          C("setBlendMode", 2597, 0), C("setCornerRadius", 2597, 0),
          C("setFixedSize", 2597, 0, 0)}},
        {2491,
         {C("setOperation", 2491, 0), C("setCondition", 2491, 0), C("setOpacity", 2491, 65535),
          C("setBlendMode", 2491, 0)}},
        {2599,
         {C("setOperation", 2599, 0), C("setOpacity", 2599, 65535), C("setBlendMode", 2599, 0)}},
        {2620,
         {C("setOperation", 2620, 0), C("setOpacity", 2620, 65535), C("setBlendMode", 2620, 0),
          C("setDuplicate", 2620, 0), C("setNoise", 2620, 0), C("setTexture", 2620, ""),
          C("setTouch", 2620, ""), C("setFade", 2620, -500), C("setTransparent", 2620, 1),
          C("setShrink", 2620, 1)}},
        {2601,
         {C("setOperation", 2601, 0), C("setOpacity", 2601, 65535), C("setBlendMode", 2601, 0),
          C("setNoise", 2601, 0), C("setTexture", 2601, ""), C("setTouch", 2601, ""),
          C("setFade", 2601, -500), C("setTransparent", 2601, 1), C("setShrink", 2601, 1)}},
        {2607,
         {C("setOpacity", 2607, 65535), C("setNoise", 2607, 0), C("setTexture", 2607, ""),
          C("setTouch", 2607, ""), C("setFade", 2607, -500), C("setTransparent", 2607, 1),
          C("setShrink", 2607, 1)}},
        {2603,
         {C("setOperation", 2603, 0), C("setCondition", 2603, 1), C("setOpacity", 2603, 65535)}},
        {2602,
         {C("setOperation", 2602, 0), C("setCondition", 2602, 0), C("setOpacity", 2602, 65535),
          C("setBlendMode", 2602, 0), C("setTolerance", 2602, 4096), C("setAntialias", 2602, 1),
          C("setRangeExtension", 2602, 0)}},
        {2612,
         {C("setOperation", 2612, 0), C("setDivisions", 2612, 0), C("setSizeJitter", 2612, 0),
          C("setPositionJitter", 2612, 0), C("setStartScale", 2612, 100),
          C("setEndScale", 2612, 100), C("setStartOpacity", 2612, 65535),
          C("setEndOpacity", 2612, 65535)}},
    };
    for (const Case& c : cases) {
        auto record = createToolRecord(c.toolId);
        // A new box for each case, since it collects calls and would otherwise carry over those of
        // the previous tool.
        RecordingOptionBox box;
        record->fillOptionBox(box);
        EXPECT_EQ(box.calls, c.calls) << c.toolId;
    }
}

TEST(RecordsBlocks, SettersWriteTheirOneField) {
    // A setter shared by several records writes the field at its own offset in each.
    struct Case {
        int32_t toolId;
        // Lambdas without captures convert to this plain function pointer. They call through the
        // base class, as code that does not know the record's type would.
        void (*set)(DataCmdParaBase&);
        // Counted from the start of the block, header included. The airbrush's shrink field is at
        // 8 + 4 * 4 + 2 * 260 + 2 * 4 = 552.
        size_t offset;
    };
    const Case cases[] = {
        {2588, [](DataCmdParaBase& r) { r.setCornerCount(9); }, 24},
        {2587, [](DataCmdParaBase& r) { r.setCornerRadius(9); }, 24},
        {2594, [](DataCmdParaBase& r) { r.setFixedHeight(9); }, 32},
        {2601, [](DataCmdParaBase& r) { r.setShrink(9); }, 552},
        {2607, [](DataCmdParaBase& r) { r.setFade(9); }, 536},
        {2602, [](DataCmdParaBase& r) { r.setRangeExtension(9); }, 32},
        {2612, [](DataCmdParaBase& r) { r.setEndOpacity(9); }, 36},
        {2659, [](DataCmdParaBase& r) { r.setFeather(9); }, 24},
    };
    for (const Case& c : cases) {
        auto record = createToolRecord(c.toolId);
        // Taken before the setter runs. Comparing the whole block afterwards shows the new value
        // and also that no neighbouring field moved.
        auto want = recordsBlockOf(*record, 0);
        want[c.offset] = 9;
        // The upper three bytes must be cleared as well, because some defaults use them: the
        // stamp's fade goes from 0C FE FF FF to 09 00 00 00.
        want[c.offset + 1] = want[c.offset + 2] = want[c.offset + 3] = 0;
        c.set(*record);
        EXPECT_EQ(recordsBlockOf(*record, 0), want) << c.toolId;
    }
    // A setter the record has no field for changes nothing.
    auto oval = createToolRecord(2588);
    const auto before = recordsBlockOf(*oval, 0);
    // The ellipse record keeps its corner count at offset 24, where the rectangle record keeps its
    // corner radius, so a setter working by offset alone would overwrite the wrong field here.
    oval->setCornerRadius(9);
    oval->setOpacity(9);
    EXPECT_EQ(recordsBlockOf(*oval, 0), before);
    // Texture paths: at most 259 bytes and a NUL, the length with the NUL answered.
    auto air = createToolRecord(2601);
    // 300 characters are cut to 259, and the answer is 260 because it counts the NUL.
    const std::string longPath(300, 'm');
    EXPECT_EQ(air->setTexture(longPath.c_str()), 260);
    // The 0xEE filler makes sure that the zero found below was written by getBlock and was not
    // already in the buffer.
    const auto block = recordsBlockOf(*air, 0xEE);
    // The airbrush's texture path starts at 8 + 4 * 4 = 24, so its last character is at 282 and
    // its NUL at 283, just before the touch path at 284.
    EXPECT_EQ(block[24 + 258], 'm');
    EXPECT_EQ(block[24 + 259], 0);
    // A short path follows the same counting: five characters and the NUL make 6.
    EXPECT_EQ(air->setTouch("t.zjx"), 6);
}

}  // namespace

// Every numeric field of the brush, tool and colour records is held to the range its control
// gives it when a record is read: a value beyond (a damaged preset file, recorder step or custom
// tool) refuses the record and leaves what was there, so no tool turns it into a size, a count
// or an index. The records are built by the tiny writer here, field by field.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/records/tool_records.h"

namespace {

using paramstest::RecordBytes;

std::unique_ptr<JQ::DataBrushParaBase> readBrush(const RecordBytes& r) {
    JQ::MemArc arc(static_cast<const void*>(r.bytes.data()), int32_t(r.bytes.size()));
    return JQ::DataBrushParaBase::readTagged(arc);
}

// A soft or air record: kind, diameter, flatness, angle, step, density.
RecordBytes shapeRecord(int32_t kind, const int32_t (&v)[5]) {
    RecordBytes r;
    r.i32(kind);
    for (int32_t x : v) r.i32(x);
    return r;
}

struct ShapeCase {
    const char* field;
    int index;  // into diameter, flatness, angle, step, density
    int32_t lowest, highest;
};

// The pen pages: flatness 0..100 (the handles in steps of 4), the angle a turn either way, the
// step and density spins 0..100; a stored diameter up to 1000.
const ShapeCase kShapeCases[] = {
    {"diameter", 0, 0, 1000}, {"flatness", 1, 0, 100}, {"angle", 2, -360, 360},
    {"step", 3, 0, 100},      {"density", 4, 0, 100},
};

TEST(RecordRanges, SoftAndAirBrushValuesBeyondTheirRangeRefuseTheRecord) {
    for (int32_t kind : {JQ::brushKindSoft, JQ::brushKindAir}) {
        for (const ShapeCase& c : kShapeCases) {
            SCOPED_TRACE(std::string(c.field) + " of kind " + std::to_string(kind));
            int32_t values[5] = {16, 100, 0, 25, 50};
            for (int32_t good : {c.lowest, c.highest}) {
                values[c.index] = good;
                auto read = readBrush(shapeRecord(kind, values));
                ASSERT_NE(read, nullptr) << good;
            }
            for (int32_t bad : {c.lowest - 1, c.highest + 1, INT_MAX, INT_MIN}) {
                values[c.index] = bad;
                EXPECT_EQ(readBrush(shapeRecord(kind, values)), nullptr) << bad;
            }
        }
    }
    // The fuzzer's case: a density the stroke code would convert to int out of range.
    EXPECT_EQ(readBrush(shapeRecord(JQ::brushKindSoft, {16, 100, 0, 25, 2147483647})), nullptr);
}

TEST(RecordRanges, FloodValuesBeyondTheirRangeRefuseTheRecord) {
    auto flood = [](uint8_t reference, int32_t target) {
        RecordBytes r;
        r.i32(JQ::brushKindFlood).u8(reference).i32(target);
        return readBrush(r);
    };
    EXPECT_NE(flood(1, 3), nullptr);
    EXPECT_EQ(flood(2, 0), nullptr) << "the reference switch is on or off";
    EXPECT_EQ(flood(0, 4), nullptr) << "four evaluation targets";
    EXPECT_EQ(flood(0, -1), nullptr);
}

// A tool block: size, tool id, then the fields; only the named field is changed from the
// record's own default block.
struct ToolCase {
    const char* field;
    int32_t toolId;
    int index;  // the field's place after the header, in int32 slots
    int32_t bad;
    int32_t good;
};

const ToolCase kToolCases[] = {
    {"paint can operation", 2602, 0, 2, 1},       {"paint can condition", 2602, 1, 3, 2},
    {"paint can opacity", 2602, 2, 65536, 65535}, {"paint can blend mode", 2602, 3, 16, 15},
    {"eraser operation", 2603, 0, 4, 3},          {"eraser condition", 2603, 1, 2, 1},
    {"magic wand function", 2586, 1, 3, 2},
};

// Fields an edit field feeds take whatever a user can type: past their spins' ends, below 0.
const ToolCase kTypedCases[] = {
    {"paint can tolerance", 2602, 4, -1, 76800},    {"paint can antialias", 2602, 5, 9, -3},
    {"paint can range extension", 2602, 6, 12, -1}, {"magic wand tolerance", 2586, 2, 70000, -256},
    {"magic wand antialias", 2586, 3, 9, -1},       {"eyedropper free width", 2613, 1, 7, 0},
    {"eyedropper free height", 2613, 2, 99, -5},
};

std::vector<uint8_t> blockOf(JQ::DataCmdParaBase& record) {
    std::vector<uint8_t> block(size_t(record.getBlock(nullptr)));
    record.getBlock(block.data());
    return block;
}

TEST(RecordRanges, ToolBlockFieldsBeyondTheirRangeRefuseTheBlockAndChangeNothing) {
    for (const ToolCase& c : kToolCases) {
        SCOPED_TRACE(c.field);
        std::unique_ptr<JQ::DataCmdParaBase> record = JQ::createToolRecord(c.toolId);
        ASSERT_NE(record, nullptr);
        const std::vector<uint8_t> before = blockOf(*record);
        std::vector<uint8_t> block = before;
        const size_t at = 8 + 4 * size_t(c.index);
        ASSERT_LE(at + 4, block.size());
        std::memcpy(&block[at], &c.bad, 4);
        EXPECT_FALSE(record->setBlock(block.data(), block.size()));
        EXPECT_EQ(blockOf(*record), before) << "a refused block changes nothing";
        std::memcpy(&block[at], &c.good, 4);
        EXPECT_TRUE(record->setBlock(block.data(), block.size()));
        EXPECT_EQ(blockOf(*record), block);
    }
}

TEST(RecordRanges, ToolBlockFieldsFedByEditFieldsTakeAnyTypedValue) {
    for (const ToolCase& c : kTypedCases) {
        SCOPED_TRACE(c.field);
        std::unique_ptr<JQ::DataCmdParaBase> record = JQ::createToolRecord(c.toolId);
        ASSERT_NE(record, nullptr);
        std::vector<uint8_t> block = blockOf(*record);
        const size_t at = 8 + 4 * size_t(c.index);
        ASSERT_LE(at + 4, block.size());
        for (int32_t value : {c.bad, c.good}) {
            std::memcpy(&block[at], &value, 4);
            EXPECT_TRUE(record->setBlock(block.data(), block.size())) << value;
            EXPECT_EQ(blockOf(*record), block) << value;
        }
    }
}

// The brush tool's block reads its fields by hand: the same ranges hold there.
TEST(RecordRanges, TheBrushToolBlockHoldsItsFieldsToTheirRanges) {
    std::unique_ptr<JQ::DataCmdParaBase> record = JQ::createToolRecord(2600);
    ASSERT_NE(record, nullptr);
    const std::vector<uint8_t> before = blockOf(*record);
    for (const auto& [index, bad] : {std::pair{0, 3}, {1, 65536}, {2, 16}, {3, 2}, {4, -1}}) {
        std::vector<uint8_t> block = before;
        std::memcpy(&block[8 + 4 * size_t(index)], &bad, 4);
        EXPECT_FALSE(record->setBlock(block.data(), block.size())) << index;
        EXPECT_EQ(blockOf(*record), before);
    }
}

// The colour block's gradient: the gradient page's middle spin and lists. (Its colours carry what
// the picker set: the conversions take any of them.)
TEST(RecordRanges, ColourBlockValuesBeyondTheirRangeRefuseTheBlock) {
    auto colourBlock = [](int32_t red, float middle, int32_t repeat, int32_t style) {
        RecordBytes r;
        r.i32(JQ::colorKindGradient)
            .rgbSpec(red, 0, 0)
            .rgbSpec(65535, 65535, 65535)
            .rgbSpec(0, 0, 0)
            .u8(0)
            .u8(0)
            .f32(middle)
            .f32(0.75f)
            .i32(repeat)
            .i32(0)
            .i32(style)
            .i32(0)
            .f32(1.0f)
            .u8(0)
            .i32(0);
        JQ::ColorParaBase block;
        JQ::MemArc arc(static_cast<const void*>(r.bytes.data()), int32_t(r.bytes.size()));
        return block.load(arc);
    };
    EXPECT_TRUE(colourBlock(65535, 0.5f, 10, 8));
    EXPECT_FALSE(colourBlock(0, 1.5f, 1, 2)) << "the middle lies within the band";
    EXPECT_FALSE(colourBlock(0, 0.5f, 0, 2)) << "repeated 1 to 10 times";
    EXPECT_FALSE(colourBlock(0, 0.5f, 11, 2));
    EXPECT_FALSE(colourBlock(0, 0.5f, 1, 9)) << "seven shapes, codes 2 to 8";
}

}  // namespace

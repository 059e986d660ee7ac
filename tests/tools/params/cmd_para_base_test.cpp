// The tool record base and the brush tool's record: the 560-byte block against a tiny writer,
// refusals that keep the values, the path fields' cut at 259 bytes without halving a CP932
// character, the blend list's codes and the option box calls in order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/params/fakes/recording_option_box.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/cmd/data_cmd_para_brush.h"

namespace {

using namespace JQ;
using paramstest::OptionBoxCall;
using paramstest::RecordBytes;
using paramstest::RecordingOptionBox;

// A 260-byte path field holding text and zeros after it.
RecordBytes& cmdBasePathField(RecordBytes& out, const std::string& text) {
    // Text of 260 bytes or more fills the field and leaves no terminator, which is how a field
    // without a NUL is made for the reading tests.
    for (size_t i = 0; i < 260; ++i) out.u8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return out;
}

// Lays out a full block: seven ints take bytes 0 to 27, the texture starts at 28, the touch path
// at 288, and fade, transparent and shrink begin at 548, which makes 560. The size argument is
// just the value written in the first field; the bytes returned stay 560, so a block can declare a
// wrong size.
std::vector<uint8_t> cmdBaseBrushBlock(int32_t size, int32_t tool, const std::string& texture,
                                       const std::string& touch, int32_t fade) {
    RecordBytes b;
    b.i32(size).i32(tool).i32(2).i32(30000).i32(7).i32(1).i32(1);
    cmdBasePathField(b, texture);
    cmdBasePathField(b, touch);
    b.i32(fade).i32(0).i32(0);
    return b.bytes;
}

std::vector<uint8_t> cmdBaseBlockOf(DataCmdParaBase& record) {
    // Called with null, getBlock answers the size needed and writes nothing. The 0xEE fill makes a
    // byte that the second call skips stand out in a comparison.
    std::vector<uint8_t> out(static_cast<size_t>(record.getBlock(nullptr)), 0xEE);
    record.getBlock(out.data());
    return out;
}

// Pins what a new record stores: tool 2600, full opacity, the first blend entry, empty paths, fade
// -500, and transparent and shrink at 1. Both path fields have to be zeros throughout, with no
// leftover bytes after the terminator.
TEST(DataCmdParaBrush, DefaultBlockLayout) {
    DataCmdParaBrush brush;
    EXPECT_EQ(brush.getBlock(nullptr), 560);
    RecordBytes want;
    want.i32(560).i32(2600).i32(0).i32(65535).i32(0).i32(0).i32(0);
    cmdBasePathField(want, "");
    cmdBasePathField(want, "");
    want.i32(-500).i32(1).i32(1);
    ASSERT_EQ(want.bytes.size(), 560u);
    EXPECT_EQ(cmdBaseBlockOf(brush), want.bytes);
    EXPECT_EQ(brush.viewMode, viewModeEngine);
}

// Reads a block whose values differ from the defaults and checks them by name. Texture and touch
// carry different text, so exchanged offsets would show.
TEST(DataCmdParaBrush, BlockFieldsAtTheirOffsetsAndRoundTrip) {
    const auto block = cmdBaseBrushBlock(560, 2600, "C:\\tex\\paper.zjx", "touch.zjx", 12);
    DataCmdParaBrush brush;
    ASSERT_TRUE(brush.setBlock(block.data(), block.size()));
    EXPECT_EQ(brush.operation, 2);
    EXPECT_EQ(brush.opacity, 30000);
    EXPECT_EQ(brush.blendMode, 7);
    EXPECT_EQ(std::string(brush.texture.data()), "C:\\tex\\paper.zjx");
    EXPECT_EQ(std::string(brush.touch.data()), "touch.zjx");
    EXPECT_EQ(brush.fade, 12);
    EXPECT_EQ(brush.transparent, 0);
    EXPECT_EQ(brush.shrink, 0);
    // Writing back must give the same bytes. This also covers duplicate and noise, which are not
    // checked by name above, and the zeros that pad the paths.
    EXPECT_EQ(cmdBaseBlockOf(brush), block);

    // Comparing whole blocks shows that reset returns each stored field to its default, not just
    // the few a test might list.
    brush.reset();
    DataCmdParaBrush fresh;
    EXPECT_EQ(cmdBaseBlockOf(brush), cmdBaseBlockOf(fresh));
}

// A block is taken whole or not at all. Null, a declared size other than 560, another tool's id,
// or fewer bytes available than declared must each be refused before any field is written.
TEST(DataCmdParaBrush, RefusedBlocksKeepTheValues) {
    const auto good = cmdBaseBrushBlock(560, 2600, "kept", "", 3);
    struct Case {
        std::vector<uint8_t> block;
        size_t available;
        bool null;
        const char* why;
    };
    // The size and tool id fill the first 8 bytes, so 7 available bytes are too few even to judge
    // the block, while 559 are enough to judge it but one short of its end.
    const Case cases[] = {
        {good, good.size(), true, "null block"},
        {cmdBaseBrushBlock(561, 2600, "x", "", 1), 561, false, "size 561"},
        {cmdBaseBrushBlock(560, 2620, "x", "", 1), 560, false, "the custom brush's tool id"},
        {cmdBaseBrushBlock(556, 2600, "x", "", 1), 560, false, "the airbrush's size"},
        {cmdBaseBrushBlock(560, 2600, "x", "", 1), 559, false, "one byte fewer than declared"},
        {cmdBaseBrushBlock(560, 2600, "x", "", 1), 7, false, "not even the header"},
        {cmdBaseBrushBlock(560, 2600, "x", "", 1), 0, false, "nothing available"},
    };
    for (const Case& c : cases) {
        DataCmdParaBrush brush;
        // Loaded anew for each row. The refused blocks carry "x" and fade 1 against "kept" and 3
        // here, so even a partial write would change the bytes compared below.
        ASSERT_TRUE(brush.setBlock(good.data(), good.size()));
        EXPECT_FALSE(brush.setBlock(c.null ? nullptr : c.block.data(), c.available)) << c.why;
        EXPECT_EQ(cmdBaseBlockOf(brush), good) << c.why;
    }
}

// The caller's buffer may be longer than the block. The 40 guard bytes after byte 560 must stay as
// they were.
TEST(DataCmdParaBrush, GetBlockLeavesNothingBeyondTheBlock) {
    DataCmdParaBrush brush;
    std::vector<uint8_t> out(600, 0xAB);
    EXPECT_EQ(brush.getBlock(out.data()), 560);
    for (size_t i = 560; i < out.size(); ++i) ASSERT_EQ(out[i], 0xAB) << i;
}

// The field has 260 bytes and the last is kept for the terminator, so at most 259 are stored. The
// cut has to know double-byte characters, because a lead byte left alone would pair up with
// whatever follows it.
TEST(PathField, CutAt259BytesWithoutHalvingACharacter) {
    const std::string a259(259, 'a');
    const std::string a258(258, 'a');
    const std::string kana = "\x82\xA0";  // one double-byte character
    struct Case {
        std::string text;
        std::string kept;
        const char* why;
    };
    // With 258 single bytes, a pair would take positions 258 and 259, and the second belongs to
    // the terminator, so both bytes go and 258 remain. With 257, the pair takes 257 and 258 and
    // fits, and just the z after it is lost.
    const Case cases[] = {
        {"", "", "empty"},
        {a259, a259, "exactly 259"},
        {std::string(400, 'b'), std::string(259, 'b'), "longer text cut"},
        {a258 + kana, a258, "a pair that would end at byte 260 is left out"},
        {std::string(257, 'a') + kana + "z", std::string(257, 'a') + kana, "a pair that fits"},
        {a258 + "\xE0", a258 + "\xE0", "a lead byte at the text's end counts alone"},
        {"\x82\xA0\x82\xA2", "\x82\xA0\x82\xA2", "short kana kept whole"},
    };
    for (const Case& c : cases) {
        DataCmdParaBrush brush;
        // The setter answers the bytes stored with the terminator counted: 259 kept bytes return
        // 260, and empty text returns 1.
        EXPECT_EQ(brush.setTexture(c.text.c_str()), static_cast<int32_t>(c.kept.size() + 1))
            << c.why;
        EXPECT_EQ(std::string(brush.texture.data()), c.kept) << c.why;
        EXPECT_EQ(brush.texture[259], '\0') << c.why;
        EXPECT_EQ(brush.setTouch(c.text.c_str()), static_cast<int32_t>(c.kept.size() + 1)) << c.why;
        EXPECT_EQ(std::string(brush.touch.data()), c.kept) << c.why;
    }
}

// A block from a file may fill a path field to its last byte. Reading it has to cut just as the
// setter does, or the path would run on into the next field.
TEST(PathField, BlockFieldWithoutNulIsCutTheSameWay) {
    // 259 single bytes would fit; here byte 258 starts a pair that the cut must not halve.
    std::string field(258, 'c');
    field += "\x82\xA0";
    auto block = cmdBaseBrushBlock(560, 2600, field, std::string(260, 'd'), 1);
    DataCmdParaBrush brush;
    ASSERT_TRUE(brush.setBlock(block.data(), block.size()));
    EXPECT_EQ(std::string(brush.texture.data()), std::string(258, 'c'));
    EXPECT_EQ(std::string(brush.touch.data()), std::string(259, 'd'));
    const auto back = cmdBaseBlockOf(brush);
    // The bytes after the cut are zeroed too, so the lead byte at texture offset 258 is gone from
    // the block written back. The next check looks at the last byte of the touch field, 288 + 259
    // = 547.
    EXPECT_EQ(back[28 + 258], 0);
    EXPECT_EQ(back[288 + 259], 0);
}

// The codes do not follow the list order, so the stored index has to go through this table; index
// 3 gives 7. An index outside 0 to 15 falls back to 1, the code of the first entry.
TEST(BlendCode, TheBlendListInOrder) {
    const int32_t want[16] = {1, 2, 3, 7, 8, 4, 9, 1032, 1031, 1029, 6, 5, 1025, 1026, 1027, 1028};
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(blendCode(i), want[i]) << i;
    EXPECT_EQ(blendCode(16), 1);
    EXPECT_EQ(blendCode(-1), 1);
}

// The calls come in the order of the fields in the block, each with the tool id 2600. The box gets
// the stored values: blend mode goes out as list index 7, not as the code 1032 that the compositor
// would use.
TEST(DataCmdParaBrush, FillsTheOptionBoxInItsOrder) {
    const auto block = cmdBaseBrushBlock(560, 2600, "t.zjx", "u.zjx", -40);
    DataCmdParaBrush brush;
    ASSERT_TRUE(brush.setBlock(block.data(), block.size()));
    RecordingOptionBox box;
    brush.fillOptionBox(box);
    const std::vector<OptionBoxCall> want = {
        {"setOperation", 2600, 2},
        {"setOpacity", 2600, 30000},
        {"setBlendMode", 2600, 7},
        {"setDuplicate", 2600, 1},
        {"setNoise", 2600, 1},
        {"setTexture", 2600, std::string("t.zjx")},
        {"setTouch", 2600, std::string("u.zjx")},
        {"setFade", 2600, -40},
        {"setTransparent", 2600, 0},
        {"setShrink", 2600, 0},
    };
    EXPECT_EQ(box.calls, want);
}

// The base holds a tool id and view mode but has no block layout of its own, so it refuses a block
// even when the id in it matches its 2615. Its size of 0 tells a caller that there is nothing to
// store.
TEST(DataCmdParaBase, BaseAnswersNothing) {
    DataCmdParaBase base(2615, viewModePan);
    const auto block = cmdBaseBrushBlock(560, 2615, "", "", 0);
    EXPECT_FALSE(base.setBlock(block.data(), block.size()));
    EXPECT_EQ(base.getBlock(nullptr), 0);
    EXPECT_EQ(base.setTexture("x"), 0);
    EXPECT_EQ(base.buildTool(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(base.runPathCommand(0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

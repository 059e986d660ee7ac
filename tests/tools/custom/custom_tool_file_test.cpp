// The custom tool file against bytes laid out by a tiny writer here, round trips of every part
// of a tool, and refusals of damaged and hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/custom/custom_tool_file.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/tone_para_base.h"

namespace {

// Pins down the custom tool file byte for byte and then by behaviour. Bytes lays out expected
// files by hand, so the writer is checked against an independent layout before the round trip uses
// writer and reader together. The refusal cases start from the same hand-made header and change
// one thing each, and the load case works on real files in a temporary folder. The environment
// class installs the tree, storage and archive services before the first test runs, as the icons
// are layers.
class CustomToolServices : public ::testing::Environment {
  public:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
    }
};
// Registered during static initialisation, so it is in place before the tests start. GoogleTest
// takes ownership of the object and deletes it, so nothing here may.
const auto* const customToolServices = ::testing::AddGlobalTestEnvironment(new CustomToolServices);

// A tiny little-endian writer for the expected bytes.
struct Bytes {
    // Each helper appends here and returns the object, so a chain of calls reads in file order.
    std::vector<uint8_t> v;
    Bytes& raw(std::initializer_list<int> bytes) {
        for (int b : bytes) v.push_back(uint8_t(b));
        return *this;
    }
    // Shifts the unsigned value, so negative numbers give their two's complement bytes: 2603
    // (0x0A2B) becomes 2B 0A 00 00, and -1 becomes four FF bytes.
    Bytes& i32(int32_t x) {
        for (int k = 0; k < 4; ++k) v.push_back(uint8_t(uint32_t(x) >> (8 * k)));
        return *this;
    }
    // A fixed-width field padded with zeros. The string must not be longer than the field, as
    // field - n is unsigned and would wrap to a huge count.
    Bytes& text(const char* s, size_t field) {
        const size_t n = std::strlen(s);
        v.insert(v.end(), s, s + n);
        v.insert(v.end(), field - n, 0);
        return *this;
    }
    Bytes& header() {
        // Eighteen bytes are spelled out and the rest is zero, so the first count of a file sits
        // at offset 32.
        raw({'C', 'o', 'r', 'v', 'a', 'n', 'e', 0, 'v', 'q', 'i', 0, 0, 0, 0, 0, 0x01, 0x00});
        v.insert(v.end(), 32 - 18, 0);
        return *this;
    }
};

// The leading size counts itself and the tool id as well as the fields: three fields give 8 + 4 *
// 3 = 20 bytes.
std::vector<uint8_t> toolBlock(int32_t toolId, std::initializer_list<int32_t> fields) {
    Bytes b;
    b.i32(int32_t(8 + 4 * fields.size())).i32(toolId);
    for (int32_t f : fields) b.i32(f);
    return b.v;
}

std::unique_ptr<JQ::FBitmap> icon() {
    auto image = std::make_unique<JQ::FBitmapRGB>(32, 32, 0, 8, true);
    // Each plane gets its own gradient, so swapped planes or axes would show up. For sums up to
    // 255 the factor 257 repeats the byte in both halves: plane 1 at (5, 6) holds 40 + 6 + 50 =
    // 96, stored as 0x6060.
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                image->plane(i)->setPixel({x, y}, uint16_t((x * 8 + y + i * 50) * 257), false);
    return image;
}

TEST(CustomToolFile, BytesOfAnEmptySetAndAToolWithoutAButton) {
    // The two zeros are the tool count and the panel count.
    EXPECT_EQ(customToolFileBytes({}, {}), Bytes().header().i32(0).i32(0).v);
    CustomToolList tools;
    tools.push_back(std::make_unique<CCustomToolChipCommand>());
    tools.back()->setToolId(2603);
    tools.back()->name = "\x8f\xc1\x82\xb5\xba\xde\xd1";  // 消しｺﾞﾑ in CP932
    // The -1 is the panel id. A tool without a panel stores no position, label colour or icon, so
    // the name is followed directly by the panel count. The whole file is 32 + 4 + 6 * 4 + 260 + 4
    // = 324 bytes.
    const Bytes expected = Bytes()
                               .header()
                               .i32(1)
                               .i32(2603)
                               .i32(0)  // no tool block
                               .i32(0)  // no brush
                               .i32(0)  // no colour
                               .i32(0)  // no tone
                               .i32(-1)
                               .text("\x8f\xc1\x82\xb5\xba\xde\xd1", 260)
                               .i32(0);
    EXPECT_EQ(customToolFileBytes(tools, {}), expected.v);
}

// One tool has every optional part and the other has none, so both forms of each part pass through
// the writer and the reader in one file.
TEST(CustomToolFile, WriteThenReadGivesEqualToolsAndPanels) {
    CustomToolList tools;
    auto full = std::make_unique<CCustomToolChipCommand>();
    // No setToolId call is needed: the block carries id 2601 and the tool takes it from there.
    ASSERT_TRUE(full->setToolBlock(toolBlock(2601, {7, 8, 9})));
    full->brushBlock = JQ::BrushParaBase::create(2);
    full->colorBlock = std::make_unique<JQ::ColorParaBase>();
    full->colorBlock->color1.setRGB(100, 200, 300);
    full->toneBlock = std::make_unique<JQ::ToneParaBase>();
    full->toneBlock->toneOn = 1;
    full->name = "air";
    // Needed for the fields below to reach the file, since a tool on no panel is written without
    // its button.
    full->panelId = 77;
    full->x = 34;
    full->y = 0;
    full->labelColor.setRGB(0xFFFF, 0, 0);
    full->icon = icon();
    tools.push_back(std::move(full));
    tools.push_back(std::make_unique<CCustomToolChipCommand>());
    const std::vector<CustomToolPanelRecord> panels{{77, 10, 20, 78, 54}};

    CustomToolList readTools;
    std::vector<CustomToolPanelRecord> readPanels;
    const std::vector<uint8_t> bytes = customToolFileBytes(tools, panels);
    ASSERT_TRUE(readCustomToolBytes(bytes, readTools, readPanels));
    // An ASSERT, because the lines below index both tools and would run past the end of a short
    // list.
    ASSERT_EQ(readTools.size(), 2u);
    EXPECT_EQ(readPanels, panels);
    const CCustomToolChipCommand& t = *readTools[0];
    EXPECT_EQ(t.toolId(), 2601);
    EXPECT_EQ(t.toolBlock(), toolBlock(2601, {7, 8, 9}));
    ASSERT_TRUE(t.brushBlock);
    EXPECT_EQ(t.brushBlock->kind, 2);
    ASSERT_TRUE(t.colorBlock && t.toneBlock);
    EXPECT_EQ(t.colorBlock->color1.red(), 100);
    EXPECT_EQ(t.toneBlock->toneOn, 1);
    EXPECT_EQ(t.name, "air");
    EXPECT_EQ(t.panelId, 77);
    EXPECT_EQ(t.x, 34);
    EXPECT_TRUE(t.labelColor.equals(tools[0]->labelColor));
    ASSERT_TRUE(t.icon);
    EXPECT_EQ(t.icon->width, 32);
    EXPECT_EQ(t.icon->plane(1)->getPixel({5, 6}), tools[0]->icon->plane(1)->getPixel({5, 6}));
    EXPECT_EQ(readTools[1]->toolId(), CCustomToolChipCommand::kDefaultToolId);
    EXPECT_EQ(readTools[1]->panelId, CCustomToolChipCommand::kNoPanel);
    // Written again, the bytes are the same.
    EXPECT_EQ(customToolFileBytes(readTools, readPanels), bytes);
}

// The tool id and the block must agree: setting a block changes the id, and changing the id
// discards a block that belongs to another tool.
TEST(CustomToolFile, ToolIdAndBlockRules) {
    CCustomToolChipCommand tool;
    ASSERT_TRUE(tool.setToolBlock(toolBlock(2600, {1})));
    EXPECT_EQ(tool.toolId(), 2600) << "a stored block sets the tool id";
    tool.brushBlock = JQ::BrushParaBase::create(1);
    // Setting the id the tool already has must leave its block alone; only the change to 2603
    // below clears it.
    tool.setToolId(2600);
    EXPECT_FALSE(tool.toolBlock().empty());
    tool.setToolId(2603);
    EXPECT_TRUE(tool.toolBlock().empty()) << "another tool drops the block";
    EXPECT_FALSE(tool.brushBlock) << "and its brush";
    // A block shorter than its header or not naming its own size is not kept.
    EXPECT_FALSE(tool.setToolBlock({4, 0, 0, 0}));
    // The block is 16 bytes long, but its first word is changed to claim 40.
    std::vector<uint8_t> lying = toolBlock(2601, {1, 2});
    lying[0] = 40;
    EXPECT_FALSE(tool.setToolBlock(lying));
    EXPECT_TRUE(tool.toolBlock().empty());
}

// The cases share two lists, so the order matters: the lists are checked or cleared between cases,
// as a failed read can leave tools behind.
TEST(CustomToolFile, DamagedAndHostileFilesAreRefused) {
    CustomToolList tools;
    std::vector<CustomToolPanelRecord> panels;
    // Another Env file's tag.
    Bytes other = Bytes().header().i32(0).i32(0);
    // Offset 10 is the last letter of the tag that follows the first eight bytes; the counts after
    // the header stay valid, so only the tag can cause the refusal.
    other.v[10] = 'z';
    EXPECT_FALSE(readCustomToolBytes(other.v, tools, panels));
    // Counts beyond the limits or beyond what the file can hold, before anything is made.
    EXPECT_FALSE(readCustomToolBytes(Bytes().header().i32(10001).v, tools, panels));
    EXPECT_FALSE(readCustomToolBytes(Bytes().header().i32(-1).v, tools, panels));
    // Three tools are announced, but only four more bytes follow.
    EXPECT_FALSE(readCustomToolBytes(Bytes().header().i32(3).i32(2600).v, tools, panels));
    // The tool list is valid and empty here, so the refusal comes from two panels being announced
    // with no data behind them.
    EXPECT_FALSE(readCustomToolBytes(Bytes().header().i32(0).i32(2).v, tools, panels));
    EXPECT_TRUE(tools.empty());
    // A tool block larger than any tool's.
    Bytes huge = Bytes().header().i32(1).i32(2600).i32(70000);
    // Pads the file so that the 70000 bytes and the 280 bytes of remaining fields would fit. The
    // refusal then comes from the block's size and not from the file ending early.
    huge.v.resize(huge.v.size() + 70000 + 300);
    EXPECT_FALSE(readCustomToolBytes(huge.v, tools, panels));
    tools.clear();
    // A 6-byte block (shorter than its header) is read past and dropped; the file goes on.
    Bytes shortBlock = Bytes().header().i32(1).i32(2600).i32(6).raw({6, 0, 0, 0, 0x28, 0x0A});
    // These fields line up only if the reader skipped exactly six bytes, which the name "x" read
    // back below confirms.
    shortBlock.i32(0).i32(0).i32(0).i32(-1).text("x", 260).i32(0);
    ASSERT_TRUE(readCustomToolBytes(shortBlock.v, tools, panels));
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_TRUE(tools[0]->toolBlock().empty());
    EXPECT_EQ(tools[0]->name, "x");
    // A file that ends inside the second tool's icon keeps the first.
    CustomToolList two;
    two.push_back(std::make_unique<CCustomToolChipCommand>());
    two.push_back(std::make_unique<CCustomToolChipCommand>());
    // Without a panel id the icon would not be written, and the cut below would land elsewhere.
    two.back()->panelId = 3;
    two.back()->icon = icon();
    std::vector<uint8_t> cut = customToolFileBytes(two, {});
    // The last four bytes are the empty panel list's count, so removing 100 takes 96 from the end
    // of the icon.
    cut.resize(cut.size() - 100);
    tools.clear();
    EXPECT_FALSE(readCustomToolBytes(cut, tools, panels));
    EXPECT_EQ(tools.size(), 1u);
}

// The user's tools that can be read come first and keep their panel ids; the defaults follow and
// give way where an id is taken.
TEST(CustomToolFile, DefaultsReadWhenTheFileFailsWithClashingPanelsRenumbered) {
    const std::filesystem::path dir = testing::TempDir() + "custom_tool_file";
    std::filesystem::create_directories(dir);
    CustomToolList defaults;
    defaults.push_back(std::make_unique<CCustomToolChipCommand>());
    defaults.back()->panelId = 5;
    defaults.back()->icon = icon();
    const std::vector<CustomToolPanelRecord> defaultPanels{{5, 0, 0, 34, 34}};
    // The defaults use the same binary format as the user's file, in spite of the .ini ending.
    ASSERT_TRUE(writeCustomToolFile(dir / "CustomTool.ini", defaults, defaultPanels));
    // The user's file: one tool on panel 5, then cut inside its panel list.
    CustomToolList mine;
    mine.push_back(std::make_unique<CCustomToolChipCommand>());
    mine.back()->panelId = 5;
    mine.back()->icon = icon();
    std::vector<uint8_t> bytes =
        customToolFileBytes(mine, std::vector<CustomToolPanelRecord>{{5, 1, 1, 35, 35}});
    // Takes the last four bytes of the only panel record, so the tool before it is still readable
    // but its panel is not.
    bytes.resize(bytes.size() - 4);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(dir / "CustomTool.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    CustomToolList tools;
    std::vector<CustomToolPanelRecord> panels;
    loadCustomToolSets(dir / "CustomTool.dat", dir / "CustomTool.ini", tools, panels);
    ASSERT_EQ(tools.size(), 2u) << "the file's tool, then the defaults'";
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(tools[0]->panelId, 5);
    EXPECT_EQ(tools[1]->panelId, 6) << "a clashing default panel is renumbered";
    // The default panel gets the same new id as its tool, which keeps the two linked. The user's
    // own panel was lost in the cut, so this is the only one.
    EXPECT_EQ(panels[0].id, 6);
    // A missing file: the defaults alone.
    tools.clear();
    panels.clear();
    loadCustomToolSets(dir / "none.dat", dir / "CustomTool.ini", tools, panels);
    EXPECT_EQ(tools.size(), 1u);
    EXPECT_EQ(panels[0].id, 5);
    std::filesystem::remove_all(dir);
}

// Records hold id, left, top, right and bottom. Moving keeps width and height, and the left and
// top edges win when a panel does not fit.
TEST(CustomToolFile, PanelsMovedOntoTheScreen) {
    struct Case {
        CustomToolPanelRecord in, out;
    };
    const Case cases[] = {
        {{1, 10, 10, 44, 44}, {1, 10, 10, 44, 44}},
        {{1, -100, 10, -66, 44}, {1, 0, 10, 34, 44}},        // wholly left of the screen
        {{1, 2000, 10, 2034, 44}, {1, 1566, 10, 1600, 44}},  // beyond W: right edge on W
        {{1, 10, -50, 44, -16}, {1, 10, 0, 44, 34}},         // wholly above
        {{1, 10, 1300, 44, 1334}, {1, 10, 866, 44, 900}},    // beyond H
        {{1, 1700, 10, 3700, 44}, {1, 0, 10, 2000, 44}},     // wider than the screen: left at 0
    };
    // For the third case the right edge is 2034 - 1600 = 434 too far, so the left edge becomes
    // 2000 - 434 = 1566.
    for (const Case& c : cases) EXPECT_EQ(moveOntoScreen(c.in, 1600, 900), c.out);
    const int32_t taken[] = {5, 6, 8};
    // A free id is returned unchanged; a taken one counts up to the next gap, so 5 passes 6 and
    // stops at 7. A negative id becomes 0.
    EXPECT_EQ(uniquePanelId(taken, 5), 7);
    EXPECT_EQ(uniquePanelId(taken, 9), 9);
    EXPECT_EQ(uniquePanelId(taken, -1), 0);
}

}  // namespace

// The tool box's stored arrangement: the 68-byte block written field by field, and what a block
// from a file with values out of their ranges gives.
#include "ui/panel/toolbox/tool_box_state.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The block as the layout says: size, pressed index, twelve tools, three combo items.
std::vector<uint8_t> stateBlock(int32_t pressed, std::array<int32_t, 12> tools,
                                std::array<int32_t, 3> items, int32_t size = 68) {
    // Seventeen four-byte fields make the 68 bytes: size, pressed index, twelve tools and three
    // items. The size argument only sets the first field, so passing 64 still yields 68 bytes,
    // with a header that disagrees with the length.
    std::vector<uint8_t> out;
    // Appends the low byte first: 2600, which is 0x0A28, becomes 28 0A 00 00. The cast to unsigned
    // makes -1 come out as four FF bytes.
    const auto put = [&out](int32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(size);
    put(pressed);
    for (int32_t t : tools) put(t);
    for (int32_t i : items) put(i);
    return out;
}

// Spelled out instead of being taken from defaultToolBoxState(), so that a changed default fails
// the test. Indexes 9 to 11 are the three buttons that belong to the lists.
constexpr std::array<int32_t, 12> kFirstStartTools = {2600, 2586, 2613, 2601, 2602, 2614,
                                                      2603, 2604, 2615, 2587, 2597, 2612};

TEST(ToolBoxState, DefaultsAreTheFirstStartArrangement) {
    const ToolBoxState s = defaultToolBoxState();
    EXPECT_EQ(s.pressedIndex, 0);
    EXPECT_EQ(s.tools, kFirstStartTools);
    EXPECT_EQ(s.comboItems, (std::array<int32_t, 3>{1, 6, 7}));
}

TEST(ToolBoxState, WrittenBlockHasTheStoredLayout) {
    ToolBoxState s = defaultToolBoxState();
    // The values differ from the defaults, so a field that is skipped or swapped on the way out or
    // in shows up.
    s.pressedIndex = 5;
    s.tools[5] = 2598;
    s.tools[11] = 2636;
    s.comboItems = {8, 0, 12};
    auto tools = kFirstStartTools;
    tools[5] = 2598;
    tools[11] = 2636;
    EXPECT_EQ(writeToolBoxState(s), stateBlock(5, tools, {8, 0, 12}));
    // Reads the bytes built by hand, not the writer's output, so that a matching mistake in writer
    // and reader cannot cancel out.
    const ToolBoxState back = readToolBoxState(stateBlock(5, tools, {8, 0, 12}));
    EXPECT_EQ(back.pressedIndex, 5);
    EXPECT_EQ(back.tools, tools);
    EXPECT_EQ(back.comboItems, (std::array<int32_t, 3>{8, 0, 12}));
}

TEST(ToolBoxState, FieldsOutOfTheirRangesAreMended) {
    struct Case {
        std::vector<uint8_t> block;
        int32_t pressed;
        int button;  // index whose tool is checked
        int32_t tool;
        std::array<int32_t, 3> items;
        const char* why;
    };
    auto with = [](int index, int32_t tool) {
        auto t = kFirstStartTools;
        t[size_t(index)] = tool;
        return t;
    };
    // Pressed index, one tool and all three items differ from the defaults here. A reader that
    // took over part of a block of the wrong length would therefore be caught.
    std::vector<uint8_t> shortBlock = stateBlock(3, with(4, 2598), {0, 0, 0});
    shortBlock.pop_back();
    std::vector<uint8_t> longBlock = stateBlock(3, with(4, 2598), {0, 0, 0});
    longBlock.push_back(0);
    // A wrong length or size field discards the whole block, while a bad field falls back to its
    // own default and leaves the others alone. Items {5, 8, 11} thus give {1, 8, 7}: 5 and 11 are
    // separators in their lists, and 8 is a real entry of the second.
    const Case cases[] = {
        {shortBlock, 0, 4, 2602, {1, 6, 7}, "67 bytes: the defaults"},
        {longBlock, 0, 4, 2602, {1, 6, 7}, "69 bytes: the defaults"},
        {stateBlock(3, with(4, 2598), {0, 0, 0}, 64),
         0,
         4,
         2602,
         {1, 6, 7},
         "a block announcing another size: the defaults"},
        {stateBlock(-1, kFirstStartTools, {1, 6, 7}), 0, 0, 2600, {1, 6, 7}, "pressed -1"},
        {stateBlock(12, kFirstStartTools, {1, 6, 7}), 0, 0, 2600, {1, 6, 7}, "pressed 12"},
        {stateBlock(11, kFirstStartTools, {1, 6, 7}), 11, 0, 2600, {1, 6, 7}, "pressed 11"},
        {stateBlock(0, with(4, 9999), {1, 6, 7}), 0, 4, 2602, {1, 6, 7}, "no such tool"},
        {stateBlock(0, with(4, 0), {1, 6, 7}), 0, 4, 2602, {1, 6, 7}, "tool 0"},
        {stateBlock(0, with(11, 2616), {1, 6, 7}),
         0,
         11,
         2612,
         {1, 6, 7},
         "a group id is no tool a button holds"},
        {stateBlock(0, with(11, 2636), {1, 6, 7}), 0, 11, 2636, {1, 6, 7}, "a path sub-tool"},
        {stateBlock(0, with(9, 2744), {1, 6, 7}), 0, 9, 2744, {1, 6, 7}, "a path-text sub-tool"},
        {stateBlock(0, with(0, 2765), {1, 6, 7}), 0, 0, 2765, {1, 6, 7}, "a filter pen"},
        {stateBlock(0, kFirstStartTools, {9, -1, 16}),
         0,
         0,
         2600,
         {1, 6, 7},
         "items past the ends of the lists"},
        {stateBlock(0, kFirstStartTools, {5, 8, 11}),
         0,
         0,
         2600,
         {1, 8, 7},
         "separators are never selected"},
        {stateBlock(0, kFirstStartTools, {8, 0, 15}), 0, 0, 2600, {8, 0, 15}, "last items"},
    };
    for (const Case& c : cases) {
        const ToolBoxState s = readToolBoxState(c.block);
        EXPECT_EQ(s.pressedIndex, c.pressed) << c.why;
        // Only the one tool named by the case is looked at; the other eleven are not compared.
        EXPECT_EQ(s.tools[size_t(c.button)], c.tool) << c.why;
        EXPECT_EQ(s.comboItems, c.items) << c.why;
    }
}

}  // namespace

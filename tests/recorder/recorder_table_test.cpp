// The recorder command table and its lookups.

#include <gtest/gtest.h>

#include <set>

#include "recorder/macro_command_table.h"

TEST(RecorderTable, FirstRowIsEmptyAndCodesAreUnique) {
    const MacroCommandRow& first = MacroCommandTable.front();
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.kind, 0);
    EXPECT_FALSE(first.hasDialog);
    EXPECT_EQ(first.commandId, 0);
    EXPECT_TRUE(first.name.empty());
    std::set<int32_t> codes;
    for (const MacroCommandRow& row : MacroCommandTable) codes.insert(row.code);
    EXPECT_EQ(codes.size(), kMacroCommandRowCount);
    // The last row of the list as written down.
    EXPECT_EQ(MacroCommandTable.back().code, 7201);
    EXPECT_EQ(MacroCommandTable.back().name, "ﾄｰﾝﾃｸｽﾁｬ登録");
}

TEST(RecorderTable, Lookups) {
    struct Case {
        int32_t commandId, code;
    };
    // Menu command -> recorded code: the repeat-filter command and the other no-target rows
    // record nothing, nor does an id in no row.
    const Case commands[] = {{33401, 0},    {33403, 502}, {57600, 100}, {33006, 0},
                             {57665, 0},    {33402, 501}, {35059, 587}, {34117, 1116},
                             {35176, 1407}, {12345, 0},   {0, 0}};
    for (const Case& c : commands)
        EXPECT_EQ(macroCodeOfCommand(c.commandId), c.code) << c.commandId;

    struct Row {
        int32_t code, kind, commandId;
        bool hasDialog;
    };
    const Row rows[] = {
        {0, 0, 0, false},         {100, 1, 57600, true},    {110, 2, 33007, false},
        {310, 3, 33218, false},   {104, 4, 57604, true},    {311, 5, 33219, true},
        {502, 6, 33403, true},    {501, 7, 33402, false},   {588, 7, 35164, false},
        {4100, 9, 0, false},      {1116, 16, 34117, true},  {1207, 17, 35110, false},
        {1307, 18, 35175, false}, {1400, 19, 34401, false}, {1512, 20, 35129, false},
        {2109, 21, 35070, false}, {2208, 22, 35083, false}, {2303, 23, 35087, false},
        {7201, 0, 0, false},      {116, 0, 0, false},       {999999, 0, 0, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(targetKindOfCode(r.code), r.kind) << r.code;
        EXPECT_EQ(commandOfCode(r.code), r.commandId) << r.code;
        EXPECT_EQ(hasDialogOfCode(r.code), r.hasDialog) << r.code;
    }
}

// Colour quantise opens a dialog like the other dialog filters, so it is one of them.
TEST(RecorderTable, ColourQuantiseIsADialogFilter) {
    EXPECT_EQ(targetKindOfCode(587), kMacroFilterWithDialog);
    EXPECT_TRUE(hasDialogOfCode(587));
    // Only the six one-shot filters remain without a dialog.
    std::set<int32_t> oneShot;
    for (const MacroCommandRow& row : MacroCommandTable)
        if (row.kind == kMacroFilterNoDialog) oneShot.insert(row.code);
    EXPECT_EQ(oneShot, (std::set<int32_t>{501, 504, 511, 516, 557, 588}));
}

// The stored ICC choices that start-up applies to the display.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/display_settings.h"
#include "ui/app/icc_display_choice.h"

namespace {

// The dialog block's head written field by field, little-endian.
std::vector<uint8_t> iccBlock(int32_t monitor, int32_t scanner, int32_t printer, float gamma) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v) {
        // Low byte first whatever the host's byte order: 7 goes out as 07 00 00 00.
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    uint32_t g;
    // Copies the float's bits; a cast would convert the value instead, turning 1.8 into 1. As bits
    // 1.8f is 0x3FE66666, written as 66 66 E6 3F.
    std::memcpy(&g, &gamma, 4);
    put(uint32_t(monitor));
    put(uint32_t(scanner));
    put(uint32_t(printer));
    put(g);
    put(0);  // rendering intent; the paths follow in the real block
    return out;
}

TEST(IccDisplayChoice, StoredModesSelectTheDisplay) {
    struct Case {
        std::vector<uint8_t> block;
        int32_t mode;
        int32_t scanner, printer;
        const char* why;
    };
    // The three-byte row starts with 1, which selects the gamma table in a full block, so reading
    // a partial field would fail here.
    const Case cases[] = {
        {iccBlock(1, 1, 0, 1.8f), JQ::displayModeTable, 1, 0, "gamma display"},
        {iccBlock(2, 0, 1, 2.2f), JQ::displayModeMatch, 0, 1, "colour-matched display"},
        {iccBlock(7, 0, 0, 1.0f), JQ::displayModeNone, 0, 0, "any other mode: none"},
        {{1, 0, 0}, JQ::displayModeNone, 0, 0, "a short block: the defaults"},
        {{}, JQ::displayModeNone, 0, 0, "no block"},
    };
    for (const Case& c : cases) {
        // The mode outlives each row, so it starts from one that the rows expecting none must
        // visibly replace.
        JQ::setDisplayColorMode(JQ::displayModeMatch);
        IccDisplayChoice choice = readIccDisplayChoice(c.block);
        applyIccDisplayChoice(choice);
        EXPECT_EQ(JQ::displayColorMode(), c.mode) << c.why;
        EXPECT_EQ(choice.scannerMode, c.scanner) << c.why;
        EXPECT_EQ(choice.printerMode, c.printer) << c.why;
    }
    // The loop compares modes only; the gamma carried by the block is checked here.
    applyIccDisplayChoice(readIccDisplayChoice(iccBlock(1, 0, 0, 1.8f)));
    EXPECT_FLOAT_EQ(JQ::displayGamma(), 1.8f);
    // Puts the shared mode back to none for tests that run later in this process.
    JQ::setDisplayColorMode(JQ::displayModeNone);
}

}  // namespace

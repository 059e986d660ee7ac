/*
 * Decodes a stored 16-byte block into three modes and a gamma, then sets the display from the
 * monitor mode and gamma alone; the scanner and printer modes are only carried in the result.
 */
#include "ui/app/icc_display_choice.h"

#include <bit>

#include "engine/display/display_settings.h"

namespace {

// The caller guarantees four bytes from at; the 16-byte check covers the last read at 12. Bytes 00
// 00 80 3F give 0x3F800000, which as a float is 1.0.
uint32_t iccChoiceWord(std::span<const uint8_t> block, size_t at) {
    return uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
           uint32_t(block[at + 3]) << 24;
}

}  // namespace

IccDisplayChoice readIccDisplayChoice(std::span<const uint8_t> block) {
    if (block.size() < 16) return {};
    return {
        .monitorMode = static_cast<int32_t>(iccChoiceWord(block, 0)),
        .scannerMode = static_cast<int32_t>(iccChoiceWord(block, 4)),
        .printerMode = static_cast<int32_t>(iccChoiceWord(block, 8)),
        .gamma = std::bit_cast<float>(iccChoiceWord(block, 12)),
    };
}

void applyIccDisplayChoice(const IccDisplayChoice& choice) {
    // From the display the program starts with, whatever an earlier start in this process left.
    JQ::resetDisplayGamma();
    if (choice.monitorMode == 1) {
        JQ::setDisplayColorMode(JQ::displayModeTable);
        JQ::setDisplayGamma(choice.gamma);
    } else if (choice.monitorMode == 2) {
        JQ::setDisplayColorMode(JQ::displayModeMatch);
    } else {
        JQ::setDisplayColorMode(JQ::displayModeNone);
    }
}

#pragma once
// The display, scanner and printer colour choices stored by the ICC settings dialog (dialog 629):
// its block starts with the monitor mode, scanner mode and printer mode (int32 each), then the
// gamma (32-bit float), all little-endian. Start-up applies them without showing the dialog.

#include <cstdint>
#include <span>

inline constexpr int32_t kIccDialogId = 629;

struct IccDisplayChoice {
    int32_t monitorMode = 0;  // 0 none, 1 gamma, 2 colour matching
    int32_t scannerMode = 0;  // 1: colour-match scanner input
    int32_t printerMode = 0;  // 1: colour-match printer output
    float gamma = 0;
};

// The stored choices; all zero when the block is missing or too short.
IccDisplayChoice readIccDisplayChoice(std::span<const uint8_t> block);
// From the display at program start: monitor mode 1 selects gamma display with the stored gamma
// (the gamma tables, also for the gamma the program starts with), 2 colour-matched display, any
// other value none.
void applyIccDisplayChoice(const IccDisplayChoice& choice);

#pragma once
// How the application turns the framework's help requests into what the help viewer shows:
// help on a menu command opens as a popup, help on the main frame or a document opens the
// help finder. No help file ships, so the help items stay greyed; the mapping stands alone.

#include <cstdint>

inline constexpr uint32_t kHelpContext = 1;
inline constexpr uint32_t kHelpContextPopup = 8;
inline constexpr uint32_t kHelpFinder = 11;

struct HelpRequest {
    uint32_t data = 0;
    uint32_t command = 0;
    bool operator==(const HelpRequest&) const = default;
};

HelpRequest mapHelpRequest(HelpRequest request);

#pragma once
// The filter entries of a plug-in module, read from its resources: "PiPL" property lists, or
// the older "PiMI"/"_8BFM" pair. Resource data comes from outside code, so every count, length
// and text is bounded by the bytes present; a malformed resource gives no entry.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/plugin_module.h"

namespace JQ::Pinsel {

inline constexpr uint32_t kResourcePiPL = L8BF_RESOURCE_PIPL;
inline constexpr uint32_t kResourcePiMI = L8BF_RESOURCE_PIMI;
inline constexpr uint32_t kResource8BFM = L8BF_RESOURCE_8BFM;
inline constexpr const char* kOlderEntryPoint = "ENTRYPOINT1";
inline constexpr int32_t kFilterCaseCount = 7;

// One filter of a module.
struct PluginFilterEntry {
    std::string entryPointName;
    std::optional<std::string> name;  // menu text; "PSPlugin" stands in when absent
    std::string category;
    // Cases 1 .. 7; a new entry filters every case with white matte in and out.
    std::array<L8bfFilterCaseInfo, kFilterCaseCount> caseInfo = defaultCaseInfo();
    int32_t layoutMask = 0x0E;  // grey, RGB and four channels

    static std::array<L8bfFilterCaseInfo, kFilterCaseCount> defaultCaseInfo() {
        std::array<L8bfFilterCaseInfo, kFilterCaseCount> cases{};
        for (auto& c : cases) c = {4, 4, 0, 0};
        return cases;
    }
};

// The entry a "PiPL" resource describes, without asking whether its entry point exists; none
// when the leading word is not 1, the kind is not "8BFM", no "wx86" names an entry point, or
// any property runs past the data.
std::optional<PluginFilterEntry> parsePiPLData(std::span<const uint8_t> data);

// The layout-mask bits of the "mode" flags.
int32_t layoutMaskOfModes(uint16_t modes);

// The NUL-terminated text from byte 2 of "PiMI" or "_8BFM" data (bounded by the data).
std::optional<std::string> olderResourceText(std::span<const uint8_t> data);

// The module's entries in resource order: one per accepted "PiPL" resource whose entry point
// the module exports; without "PiPL" resources the older form (one "ENTRYPOINT1" entry named
// by the first "_8BFM", its category from the first "PiMI").
std::vector<PluginFilterEntry> readPluginEntries(
    std::span<const PluginResource> resources,
    const std::function<bool(const std::string&)>& hasEntry);

}  // namespace JQ::Pinsel

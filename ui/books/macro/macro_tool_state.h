#pragma once
// The recorded tool state (codes 1510-1512) over the command panel's records: the colour and
// tone blocks, a tool's brush block, or a tool's fixed parameter block. A block is taken only
// when every part of it reads and names a tool of the panel; otherwise nothing changes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace JQ {
class CCommandPanel;
}

inline constexpr int32_t kMacroColorToolCode = 1510;
inline constexpr int32_t kMacroBrushOptionCode = 1511;
inline constexpr int32_t kMacroToolDetailsCode = 1512;

// The step's block for the code; none when the panel has nothing to record (no current tool,
// or a tool without a brush for 1511).
std::optional<std::vector<uint8_t>> recordToolState(JQ::CCommandPanel& panel, int32_t code);
// 1 when the block was taken; 2 (nothing changed) for a refused block or another code.
int restoreToolState(JQ::CCommandPanel& panel, int32_t code, std::span<const uint8_t> block);

#pragma once
// Head of a tile or quarter record: uniform value (u16), modified byte, depth byte, then the
// form byte that says what follows (0 no samples, 1 raw samples, 2 coded block, and for 16-bit
// tiles 18 an 8-bit tile record).

#include <cstdint>

namespace JQ {

class ARCBase;

struct TileRecordHead {
    uint16_t value = 0;
    uint8_t dirty = 0;
    uint8_t depth = 0;
    uint8_t form = 0;
};

namespace tile_form {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kRaw = 1;  // read only
inline constexpr uint8_t kCoded = 2;
inline constexpr uint8_t kEightBit = 18;  // 16-bit tiles only
}  // namespace tile_form

TileRecordHead readTileHead(ARCBase& arc);
void writeTileHead(ARCBase& arc, const TileRecordHead& head);

}  // namespace JQ

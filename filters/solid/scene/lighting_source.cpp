/*
 * Converts lamp records between structs and little-endian bytes. A blob holds the lamp blocks,
 * then the ambient as one more block of the same layout, then four bytes for spare. The offsets in
 * read and write have to stay in step, and so do the block orders in load and save, or saved
 * records no longer load as they were.
 */
#include "filters/solid/scene/lighting_source.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "engine/bitmap/runtime/little_endian.h"

LightingSource LightingSource::read(std::span<const uint8_t, kBytes> bytes) {
    const uint8_t* b = bytes.data();
    LightingSource s;
    s.number = JQ::loadLEInt32(b + 0);
    s.kind = JQ::loadLEInt32(b + 4);
    s.x = JQ::loadLEInt32(b + 8);
    s.y = JQ::loadLEInt32(b + 12);
    s.z = JQ::loadLEInt32(b + 16);
    s.targetX = JQ::loadLEInt32(b + 20);
    s.targetY = JQ::loadLEInt32(b + 24);
    s.wingAngle = JQ::loadLEInt32(b + 28);
    s.width = JQ::loadLEInt32(b + 32);
    s.intensity = JQ::loadLEInt32(b + 36);
    for (size_t c = 0; c < 3; ++c) s.colour[c] = JQ::loadLE16(b + 40 + 2 * c);
    s.posX = JQ::loadLEInt32(b + 48);
    s.posY = JQ::loadLEInt32(b + 52);
    s.posZ = JQ::loadLEInt32(b + 56);
    // The angles are stored as float bit patterns, so they are reinterpreted and not converted
    // from an integer.
    s.tilt = std::bit_cast<float>(JQ::loadLEInt32(b + 60));
    s.azimuth = std::bit_cast<float>(JQ::loadLEInt32(b + 64));
    s.widthPixels = JQ::loadLEInt32(b + 68);
    return s;
}

void LightingSource::write(std::span<uint8_t, kBytes> bytes) const {
    uint8_t* b = bytes.data();
    // Bytes 46 and 47, after the three colour words, belong to no field; clearing first gives them
    // a fixed value.
    std::memset(b, 0, kBytes);
    JQ::storeLEInt32(b + 0, number);
    JQ::storeLEInt32(b + 4, kind);
    JQ::storeLEInt32(b + 8, x);
    JQ::storeLEInt32(b + 12, y);
    JQ::storeLEInt32(b + 16, z);
    JQ::storeLEInt32(b + 20, targetX);
    JQ::storeLEInt32(b + 24, targetY);
    JQ::storeLEInt32(b + 28, wingAngle);
    JQ::storeLEInt32(b + 32, width);
    JQ::storeLEInt32(b + 36, intensity);
    for (size_t c = 0; c < 3; ++c) JQ::storeLE16(b + 40 + 2 * c, colour[c]);
    JQ::storeLEInt32(b + 48, posX);
    JQ::storeLEInt32(b + 52, posY);
    JQ::storeLEInt32(b + 56, posZ);
    JQ::storeLEInt32(b + 60, std::bit_cast<int32_t>(tilt));
    JQ::storeLEInt32(b + 64, std::bit_cast<int32_t>(azimuth));
    JQ::storeLEInt32(b + 68, widthPixels);
}

bool LightingSource::anglesFinite() const {
    return std::isfinite(tilt) && std::isfinite(azimuth);
}

// One lamp block and an ambient of 30, which makes the default record 72 + 72 + 4 = 148 bytes.
LightingParams LightingParams::defaults() {
    LightingParams p;
    p.lamps.assign(1, LightingSource{});
    p.ambient.intensity = 30;
    return p;
}

int32_t LightingParams::size() const {
    return static_cast<int32_t>(LightingSource::kBytes * lamps.size() + LightingSource::kBytes + 4);
}

bool LightingParams::load(std::span<const uint8_t> blob) {
    constexpr size_t kBlock = LightingSource::kBytes;
    // The length test comes first because the unsigned subtraction would wrap below 4. A size of
    // 148 passes with two blocks, 150 is refused.
    if (blob.size() < 4 || (blob.size() - 4) % kBlock != 0) return false;
    const size_t blocks = (blob.size() - 4) / kBlock;
    if (blocks == 0 || blocks > kMaxBlocks) return false;
    // Blocks are gathered in a local vector, so a refusal halfway leaves the present record
    // unchanged.
    std::vector<LightingSource> read;
    read.reserve(blocks);
    for (size_t i = 0; i < blocks; ++i) {
        read.push_back(LightingSource::read(blob.subspan(i * kBlock).first<kBlock>()));
        // A non-finite angle would index the cone table with NaN.
        if (!read.back().anglesFinite()) return false;
    }
    // The last block is the ambient; a blob of a single block therefore leaves lamps empty.
    ambient = read.back();
    read.pop_back();
    lamps = std::move(read);
    spare = std::bit_cast<float>(JQ::loadLEInt32(blob.data() + blocks * kBlock));
    return true;
}

// Writes the blocks that fit whole and leaves the rest zero. With one lamp and 100 bytes, the lamp
// takes 0 .. 71, while the ambient would end at 144 and is left out. The position advances all the
// same, so spare is not written in its place.
void LightingParams::save(std::span<uint8_t> blob) const {
    constexpr size_t kBlock = LightingSource::kBytes;
    std::memset(blob.data(), 0, blob.size());
    size_t at = 0;
    auto put = [&](const LightingSource& s) {
        if (at + kBlock <= blob.size()) s.write(blob.subspan(at).first<kBlock>());
        at += kBlock;
    };
    for (const auto& lamp : lamps) put(lamp);
    put(ambient);
    if (at + 4 <= blob.size()) JQ::storeLEInt32(blob.data() + at, std::bit_cast<int32_t>(spare));
}

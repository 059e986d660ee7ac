#include "filters/solid/scene/lighting_source.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

int32_t lightingReadInt(const uint8_t* b) {
    return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                uint32_t(b[3]) << 24);
}

uint16_t lightingReadWord(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

void lightingWriteInt(uint8_t* b, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(v >> (8 * k));
}

void lightingWriteWord(uint8_t* b, uint16_t value) {
    b[0] = static_cast<uint8_t>(value);
    b[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

LightingSource LightingSource::read(std::span<const uint8_t, kBytes> bytes) {
    const uint8_t* b = bytes.data();
    LightingSource s;
    s.number = lightingReadInt(b + 0);
    s.kind = lightingReadInt(b + 4);
    s.x = lightingReadInt(b + 8);
    s.y = lightingReadInt(b + 12);
    s.z = lightingReadInt(b + 16);
    s.targetX = lightingReadInt(b + 20);
    s.targetY = lightingReadInt(b + 24);
    s.wingAngle = lightingReadInt(b + 28);
    s.width = lightingReadInt(b + 32);
    s.intensity = lightingReadInt(b + 36);
    for (size_t c = 0; c < 3; ++c) s.colour[c] = lightingReadWord(b + 40 + 2 * c);
    s.posX = lightingReadInt(b + 48);
    s.posY = lightingReadInt(b + 52);
    s.posZ = lightingReadInt(b + 56);
    s.tilt = std::bit_cast<float>(lightingReadInt(b + 60));
    s.azimuth = std::bit_cast<float>(lightingReadInt(b + 64));
    s.widthPixels = lightingReadInt(b + 68);
    return s;
}

void LightingSource::write(std::span<uint8_t, kBytes> bytes) const {
    uint8_t* b = bytes.data();
    std::memset(b, 0, kBytes);
    lightingWriteInt(b + 0, number);
    lightingWriteInt(b + 4, kind);
    lightingWriteInt(b + 8, x);
    lightingWriteInt(b + 12, y);
    lightingWriteInt(b + 16, z);
    lightingWriteInt(b + 20, targetX);
    lightingWriteInt(b + 24, targetY);
    lightingWriteInt(b + 28, wingAngle);
    lightingWriteInt(b + 32, width);
    lightingWriteInt(b + 36, intensity);
    for (size_t c = 0; c < 3; ++c) lightingWriteWord(b + 40 + 2 * c, colour[c]);
    lightingWriteInt(b + 48, posX);
    lightingWriteInt(b + 52, posY);
    lightingWriteInt(b + 56, posZ);
    lightingWriteInt(b + 60, std::bit_cast<int32_t>(tilt));
    lightingWriteInt(b + 64, std::bit_cast<int32_t>(azimuth));
    lightingWriteInt(b + 68, widthPixels);
}

bool LightingSource::anglesFinite() const {
    return std::isfinite(tilt) && std::isfinite(azimuth);
}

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
    if (blob.size() < 4 || (blob.size() - 4) % kBlock != 0) return false;
    const size_t blocks = (blob.size() - 4) / kBlock;
    if (blocks == 0 || blocks > kMaxBlocks) return false;
    std::vector<LightingSource> read;
    read.reserve(blocks);
    for (size_t i = 0; i < blocks; ++i) {
        read.push_back(LightingSource::read(blob.subspan(i * kBlock).first<kBlock>()));
        // A non-finite angle would index the cone table with NaN.
        if (!read.back().anglesFinite()) return false;
    }
    ambient = read.back();
    read.pop_back();
    lamps = std::move(read);
    spare = std::bit_cast<float>(lightingReadInt(blob.data() + blocks * kBlock));
    return true;
}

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
    if (at + 4 <= blob.size()) lightingWriteInt(blob.data() + at, std::bit_cast<int32_t>(spare));
}

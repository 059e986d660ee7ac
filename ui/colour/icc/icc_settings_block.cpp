/*
 * Converts the settings to and from their fixed 2100-byte form: five little-endian 4-byte values,
 * then four path fields and four description fields. load decodes into a fresh object, limits it
 * and only then replaces the current one, so a refused block changes nothing. save keeps the texts
 * within their fields but writes the numbers as they stand, so a caller who wants them in range
 * calls limit first.
 */
#include "ui/colour/icc/icc_settings_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Building the value byte by byte makes it independent of the machine's byte order and of
// alignment; the unsigned casts keep a high top byte from being shifted into a sign bit.
int32_t iccLoadInt(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

void iccStoreInt(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// 0xA1 to 0xDF lie between the two ranges because half-width katakana are single bytes.
bool iccLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The fields join without gaps: 20 + 4 * 260 = 1060, and 1060 + 4 * 260 = 2100.
constexpr size_t kIccPathsAt = 20;
constexpr size_t kIccDescriptionsAt = 1060;

}  // namespace

std::string cutIccText(const std::string& text) {
    const size_t limit = IccSettingsBlock::kTextBytes - 1;
    if (text.size() <= limit) return text;
    // Walks from the start, because a trail byte can look like a lead byte when seen alone. With
    // 258 single bytes before a two-byte character, 258 + 2 exceeds 259, so 258 bytes are kept.
    size_t end = 0;
    while (end < limit) {
        const size_t step = iccLeadByte(uint8_t(text[end])) ? 2 : 1;
        if (end + step > limit) break;
        end += step;
    }
    return text.substr(0, end);
}

void IccSettingsBlock::limit() {
    // A mode out of range falls back to 0, not to the nearest value: 5 becomes 0, not 2.
    if (monitorMode < 0 || monitorMode > 2) monitorMode = 0;
    if (scannerMode < 0 || scannerMode > 1) scannerMode = 0;
    if (printerMode < 0 || printerMode > 1) printerMode = 0;
    if (intent < 0 || intent > 3) intent = 0;
    // NaN has to be caught first, since clamp would pass it through.
    gamma = std::isfinite(gamma) ? std::clamp(gamma, 0.1f, 9.9f) : 2.2f;
    for (std::string& d : descriptions) d = cutIccText(d);
    // A path is never cut (a cut path would name another file): one too long is dropped.
    for (std::string& p : paths)
        if (p.size() >= kTextBytes) p.clear();
}

bool IccSettingsBlock::load(std::span<const uint8_t> block) {
    if (block.size() != size_t(kSize)) return false;
    const uint8_t* b = block.data();
    IccSettingsBlock next;
    next.monitorMode = iccLoadInt(b);
    next.scannerMode = iccLoadInt(b + 4);
    next.printerMode = iccLoadInt(b + 8);
    const uint32_t gammaBits = uint32_t(iccLoadInt(b + 12));
    std::memcpy(&next.gamma, &gammaBits, 4);
    next.intent = iccLoadInt(b + 16);
    const auto text = [b](size_t at) {
        const char* s = reinterpret_cast<const char*>(b + at);
        // A field without a NUL gives all 260 bytes; limit then drops such a path and cuts such a
        // description.
        return std::string(s, strnlen(s, kTextBytes));
    };
    for (size_t i = 0; i < 4; ++i) {
        next.paths[i] = text(kIccPathsAt + i * kTextBytes);
        next.descriptions[i] = text(kIccDescriptionsAt + i * kTextBytes);
    }
    next.limit();
    *this = std::move(next);
    return true;
}

bool IccSettingsBlock::save(std::span<uint8_t> block) const {
    if (block.size() != size_t(kSize)) return false;
    // The zeros supply each string's NUL and leave no remains of earlier, longer text.
    std::fill(block.begin(), block.end(), uint8_t{0});
    uint8_t* b = block.data();
    iccStoreInt(b, monitorMode);
    iccStoreInt(b + 4, scannerMode);
    iccStoreInt(b + 8, printerMode);
    uint32_t gammaBits = 0;
    std::memcpy(&gammaBits, &gamma, 4);
    iccStoreInt(b + 12, int32_t(gammaBits));
    iccStoreInt(b + 16, intent);
    const auto put = [b](size_t at, const std::string& s) {
        std::memcpy(b + at, s.data(), std::min(s.size(), kTextBytes - 1));
    };
    for (size_t i = 0; i < 4; ++i) {
        put(kIccPathsAt + i * kTextBytes, paths[i].size() < kTextBytes ? paths[i] : std::string());
        put(kIccDescriptionsAt + i * kTextBytes, cutIccText(descriptions[i]));
    }
    return true;
}

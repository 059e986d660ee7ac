// Fuzz target of the colour-matching table file: any bytes either read whole or leave the tables
// exactly as they were; tables that read are expanded and looked up across their range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"

namespace {

constexpr JQ::AlignedBuffer JQ::ColorMatchTables::*kTables[] = {
    &JQ::ColorMatchTables::rgbToCmyk,   &JQ::ColorMatchTables::gamutError,
    &JQ::ColorMatchTables::cmykToRgb,   &JQ::ColorMatchTables::rgbRoundTrip,
    &JQ::ColorMatchTables::monitorGrid, &JQ::ColorMatchTables::scannerGrid,
    &JQ::ColorMatchTables::printerGrid};

bool sameTables(const JQ::ColorMatchTables& a, const JQ::ColorMatchTables& b) {
    for (auto member : kTables) {
        const JQ::AlignedBuffer& x = a.*member;
        const JQ::AlignedBuffer& y = b.*member;
        if (x.size != y.size || std::memcmp(x.data(), y.data(), x.bytes()) != 0) return false;
    }
    return true;
}

// Tables in a known state: zero, with one table of a marker byte.
void setKnownState(JQ::ColorMatchTables& t) {
    t.sizeTables();
    for (auto member : kTables) std::memset((t.*member).data(), 0, (t.*member).bytes());
    std::memset(t.cmykToRgb.data(), 0x5A, t.cmykToRgb.bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Kept between inputs: the sanitizer replay should not pay for 335 KB of fresh tables twice
    // per input.
    static JQ::ColorMatchTables known = [] {
        JQ::ColorMatchTables t;
        setKnownState(t);
        return t;
    }();
    static JQ::ColorMatchTables tables = known;
    try {
        tables.readBytes(std::span<const uint8_t>(data, size));
    } catch (const JQ::Err&) {
        if (!sameTables(tables, known)) std::abort();
        return 0;
    }
    // Where the lookups read depends on the inputs looked up, never on the table bytes: one
    // expansion in 64 readable tables covers them and keeps the sanitizer replay short.
    static int readable = 0;
    if (readable++ % 64 == 0) {
        JQ::cmm::initColorMatchTables(tables);
        for (uint32_t v = 0; v <= 0xFFFF; v += 0x0FFF) {
            const auto s = static_cast<uint16_t>(v);
            const auto t = static_cast<uint16_t>(0xFFFF - v);
            uint16_t c, m, y, k, r, g, b;
            JQ::cmm::rgbToCmyk16(s, t, s, &c, &m, &y, &k);
            JQ::cmm::rgbToCmyk16Fine(s, t, 0xFFFF, &c, &m, &y, &k);
            JQ::cmm::cmykToRgb16(s, t, s, 0xFFFF, &r, &g, &b);
            JQ::cmm::cmykToRgb16Fine(t, s, 0xFFFF, s, &r, &g, &b);
            JQ::cmm::matchRgbTable6Fine(&r, &g, &b);
            JQ::cmm::isInCmykGamut(s, s, t);
        }
    }
    setKnownState(tables);
    return 0;
}

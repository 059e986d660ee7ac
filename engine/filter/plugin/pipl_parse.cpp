// Bounded reading of the plug-in resources: every read checks what remains of the data.

#include "engine/filter/plugin/pipl_parse.h"

#include <algorithm>
#include <cstring>

namespace JQ::Pinsel {

namespace {

// parsePiPLData switches on these keys; a property under some other key is stepped over by its
// stated length.
constexpr uint32_t kPropertyKind = L8BF_CODE('k', 'i', 'n', 'd');
constexpr uint32_t kPropertyEntry = L8BF_CODE('w', 'x', '8', '6');
constexpr uint32_t kPropertyName = L8BF_CODE('n', 'a', 'm', 'e');
constexpr uint32_t kPropertyCategory = L8BF_CODE('c', 'a', 't', 'g');
constexpr uint32_t kPropertyModes = L8BF_CODE('m', 'o', 'd', 'e');
constexpr uint32_t kPropertyCaseInfo = L8BF_CODE('f', 'i', 'c', 'i');
constexpr uint32_t kKindFilter = L8BF_CODE('8', 'B', 'F', 'M');
// The leading 16-bit word plus the 32-bit version and count: 2 + 4 + 4.
constexpr size_t kPiPLHeaderBytes = 10;
// Four 32-bit fields ahead of the body: vendor, key, id and length.
constexpr size_t kPropertyHeaderBytes = 16;

// A little-endian reader that refuses to run past its bytes.
class PiplReader {
  public:
    explicit PiplReader(std::span<const uint8_t> data) : data_(data) {}
    // Cannot wrap: at_ advances after a check against this value, so it stays at or below the
    // size.
    size_t remaining() const { return data_.size() - at_; }
    bool readU16(uint16_t& v) {
        if (remaining() < 2) return false;
        v = static_cast<uint16_t>(data_[at_] | data_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    bool readU32(uint32_t& v) {
        if (remaining() < 4) return false;
        // Widening before the shift keeps the arithmetic unsigned; a byte promoted to int and
        // shifted by 24 could reach the sign bit.
        v = static_cast<uint32_t>(data_[at_]) | static_cast<uint32_t>(data_[at_ + 1]) << 8 |
            static_cast<uint32_t>(data_[at_ + 2]) << 16 |
            static_cast<uint32_t>(data_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }
    bool take(size_t n, std::span<const uint8_t>& out) {
        // Comparing n with what is left, rather than adding it to at_, means a huge length cannot
        // overflow past the test. A length of 0 succeeds with an empty view.
        if (remaining() < n) return false;
        out = data_.subspan(at_, n);
        at_ += n;
        return true;
    }

  private:
    // A view, not a copy: the caller's bytes must outlive the reader and the spans that take hands
    // out.
    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

uint32_t littleU32(std::span<const uint8_t> b) {
    // No bounds test here; the caller must have checked for at least four bytes.
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

// Text up to the first NUL; none when the data holds no NUL.
std::optional<std::string> terminatedText(std::span<const uint8_t> bytes) {
    // A NUL in first place gives an empty string, which callers can tell apart from no text at
    // all.
    const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    if (nul == bytes.end()) return std::nullopt;
    return std::string(bytes.begin(), nul);
}

// A text whose first byte is its length; none when the length runs past the data.
std::optional<std::string> lengthPrefixedText(std::span<const uint8_t> bytes) {
    // The empty test comes first because size() - 1 would wrap on an empty span. With bytes 3 'a'
    // 'b' 'c' the length 3 fits and gives "abc"; a length of 4 there is refused.
    if (bytes.empty() || bytes[0] > bytes.size() - 1) return std::nullopt;
    return std::string(bytes.begin() + 1, bytes.begin() + 1 + bytes[0]);
}

}  // namespace

int32_t layoutMaskOfModes(uint16_t modes) {
    struct ModeBit {
        uint16_t mode;
        int32_t layout;
    };
    // The layout values do not follow the order of the modes, so the mapping needs a table rather
    // than a shift.
    static constexpr ModeBit kModeBits[] = {
        {L8BF_MODE_GRAYSCALE, 0x02}, {L8BF_MODE_RGB, 0x04}, {L8BF_MODE_CMYK, 0x08},
        {L8BF_MODE_HSL, 0x40},       {L8BF_MODE_HSB, 0x20}, {L8BF_MODE_MULTICHANNEL, 0x10},
        {L8BF_MODE_LAB, 0x80},
    };
    // Flags missing from the table add nothing, so unknown modes alone give 0. Greyscale with RGB
    // gives 0x02 | 0x04 = 0x06.
    int32_t mask = 0;
    for (const ModeBit& b : kModeBits)
        if (modes & b.mode) mask |= b.layout;
    return mask;
}

std::optional<PluginFilterEntry> parsePiPLData(std::span<const uint8_t> data) {
    PiplReader reader(data);
    uint16_t leading = 0;
    uint32_t version = 0, count = 0;
    if (!reader.readU16(leading) || leading != 1) return std::nullopt;
    // These reads also prove that ten bytes exist, so the subtraction in the count test cannot
    // wrap. Data of 42 bytes admits at most (42 - 10) / 16 = 2 properties.
    if (!reader.readU32(version) || !reader.readU32(count)) return std::nullopt;
    // Each property takes at least its header: a larger count cannot be honest.
    if (count > (data.size() - kPiPLHeaderBytes) / kPropertyHeaderBytes) return std::nullopt;
    PluginFilterEntry entry;
    bool haveEntryPoint = false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t vendor = 0, key = 0, id = 0, length = 0;
        std::span<const uint8_t> body;
        // The order matters: length must be read before take uses it. Taking the body here,
        // whatever the key, leaves the reader at the next header.
        if (!reader.readU32(vendor) || !reader.readU32(key) || !reader.readU32(id) ||
            !reader.readU32(length) || !reader.take(length, body))
            return std::nullopt;
        switch (key) {
            case kPropertyKind:
                // The size test must precede littleU32, which does not check. A wrong kind rejects
                // the whole resource, while a missing kind property is let through.
                if (body.size() < 4 || littleU32(body) != kKindFilter) return std::nullopt;
                break;
            case kPropertyEntry: {
                auto name = terminatedText(body);
                if (!name) return std::nullopt;
                entry.entryPointName = *name;
                // A repeated property overwrites the earlier one, so a later empty name withdraws
                // the entry point again.
                haveEntryPoint = !name->empty();
                break;
            }
            case kPropertyName: {
                auto text = lengthPrefixedText(body);
                if (!text) return std::nullopt;
                entry.name = *text;
                break;
            }
            case kPropertyCategory: {
                auto text = lengthPrefixedText(body);
                if (!text) return std::nullopt;
                entry.category = *text;
                break;
            }
            case kPropertyModes:
                if (body.size() < 2) return std::nullopt;
                // The flags are read high byte first, unlike the little-endian headers: bytes 0x01
                // 0x02 become 0x0102. The result replaces the default mask even when it is 0.
                entry.layoutMask = layoutMaskOfModes(static_cast<uint16_t>(body[0] << 8 | body[1]));
                break;
            case kPropertyCaseInfo:
                if (body.size() < sizeof(L8bfFilterCaseInfo) * kFilterCaseCount)
                    return std::nullopt;
                // Four bytes per case, so the seven cases span bytes 0 to 27 of the body; bytes
                // after them are ignored.
                for (int32_t c = 0; c < kFilterCaseCount; ++c) {
                    const uint8_t* b = body.data() + 4 * c;
                    entry.caseInfo[static_cast<size_t>(c)] = {b[0], b[1], b[2], b[3]};
                }
                break;
            default:
                break;
        }
    }
    if (!haveEntryPoint) return std::nullopt;
    return entry;
}

std::optional<std::string> olderResourceText(std::span<const uint8_t> data) {
    // Guards subspan(2), which needs two bytes to exist. Exactly two bytes leave an empty rest
    // with no NUL, hence no text.
    if (data.size() < 2) return std::nullopt;
    return terminatedText(data.subspan(2));
}

std::vector<PluginFilterEntry> readPluginEntries(
    std::span<const PluginResource> resources,
    const std::function<bool(const std::string&)>& hasEntry) {
    std::vector<PluginFilterEntry> entries;
    bool anyPiPL = false;
    for (const PluginResource& r : resources) {
        if (r.type != kResourcePiPL) continue;
        // Set before parsing, so even a malformed "PiPL" resource rules out the older form below.
        anyPiPL = true;
        auto entry = parsePiPLData(r.data);
        // The export test runs after a successful parse, since it needs the parsed name.
        if (entry && hasEntry(entry->entryPointName)) entries.push_back(std::move(*entry));
    }
    if (anyPiPL) return entries;

    PluginFilterEntry older;
    older.entryPointName = kOlderEntryPoint;
    // The pointer refers into the caller's resources, so nothing is copied; null means no resource
    // of that type.
    const auto first = [&](uint32_t type) -> const PluginResource* {
        for (const PluginResource& r : resources)
            if (r.type == type) return &r;
        return nullptr;
    };
    // Optional: without readable "PiMI" text the category stays empty and the entry can still be
    // added.
    if (const PluginResource* info = first(kResourcePiMI)) {
        if (auto text = olderResourceText(info->data)) older.category = *text;
    }
    // Required for the older form: without it the list is returned empty.
    const PluginResource* filter = first(kResource8BFM);
    if (!filter) return entries;
    // Unreadable text leaves the name unset but does not drop the entry.
    if (auto text = olderResourceText(filter->data)) older.name = *text;
    if (hasEntry(older.entryPointName)) entries.push_back(std::move(older));
    return entries;
}

}  // namespace JQ::Pinsel

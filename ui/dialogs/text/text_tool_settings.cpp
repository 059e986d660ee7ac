/*
 * Converts the text tool's settings to and from a fixed-size block and keeps the sizes in points
 * and pixels consistent. Integers are stored at fixed offsets with the lowest byte first, and the
 * face and text are NUL-terminated fields between them. Loading accepts a block only if its
 * strings end and its checked values are in range, then derives the size of the unit not in use.
 * The conversions between units and percentages share one rounding function.
 */
#include "ui/dialogs/text/text_tool_settings.h"

#include <cstring>
#include <limits>

namespace {

constexpr size_t kTextToolFaceAt = 4;
constexpr size_t kTextToolTextAt = 76;

// Goes through an unsigned value so that negative numbers shift predictably; 300 is stored as 2C
// 01 00 00. The offset is not checked: four bytes must fit behind it.
void textToolPut(std::span<uint8_t, TextToolSettings::kBlockSize> block, size_t at, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (size_t i = 0; i < 4; ++i) block[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t textToolGet(std::span<const uint8_t> block, size_t at) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4; ++i) u |= uint32_t{block[at + i]} << (8 * i);
    return static_cast<int32_t>(u);
}

// The NUL-terminated bytes of a field; none when the field holds no NUL.
std::optional<std::string> textToolString(std::span<const uint8_t> field) {
    const void* nul = std::memchr(field.data(), 0, field.size());
    if (!nul) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(field.data()),
                       static_cast<const uint8_t*>(nul) - field.data());
}

bool textToolIn(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

}  // namespace

// Computes a x b / c in 64 bits and rounds halves away from zero: 72 x 125 / 720 is 12.5 and gives
// 13, and with one sign changed -13. A zero divisor or a result outside 32 bits gives -1, which a
// caller cannot tell from a true -1.
int32_t mulDivRound(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    const int64_t p = int64_t{a} * b;
    const bool negative = (p < 0) != (c < 0);
    const int64_t ap = p < 0 ? -p : p;
    const int64_t ac = c < 0 ? -int64_t{c} : c;
    const int64_t q = (ap + ac / 2) / ac;
    const int64_t r = negative ? -q : q;
    if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(r);
}

TextToolSettings TextToolSettings::viewDefaults() {
    TextToolSettings s;
    s.face = "\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9";  // "ＭＳ Ｐ明朝" in CP932
    // The two sizes belong together at 72 dpi: 50 x 720 / 72 = 500 tenths.
    s.tenths = 500;
    s.pixels = 50;
    s.text = "\x95\xb6\x8e\x9a\x97\xf1";  // "文字列" in CP932
    return s;
}

int32_t TextToolSettings::minTenths(int32_t resolution) {
    return mulDivRound(kMinPixels, 720, resolution);
}

int32_t TextToolSettings::maxTenths(int32_t resolution) {
    return mulDivRound(kMaxPixels, 720, resolution);
}

void TextToolSettings::setResolution(int32_t dpi) {
    // The size in the chosen unit stays and the other follows. 100 pixels at 200 dpi become 360
    // tenths, or 36 points.
    resolution = dpi;
    if (unit == unitPixels)
        tenths = mulDivRound(pixels, 720, resolution);
    else
        pixels = mulDivRound(resolution, tenths, 720);
}

void TextToolSettings::completeSpacings() {
    // The spacings are percentages of the pixel size: 20 percent of 50 pixels is 10. Call this
    // after either of them changes.
    lineSpacingPixels = mulDivRound(pixels, lineSpacing, 100);
    charSpacingPixels = mulDivRound(pixels, charSpacing, 100);
}

void TextToolSettings::save(std::span<uint8_t, kBlockSize> block) const {
    // The zeros provide the terminators of both strings and fill the unused bytes.
    std::memset(block.data(), 0, block.size());
    textToolPut(block, 0, 72);
    std::memcpy(block.data() + kTextToolFaceAt, face.data(),
                std::min<size_t>(face.size(), kFaceBytes - 1));
    // The order of this array is the layout: entry i lies at 36 + 4 x i, so alignment, the tenth,
    // is at 72 and ends where the text begins at 76. load reads the same offsets, so both must
    // change together.
    const int32_t fields[] = {
        tenths, pixels, lineSpacing, lineSpacingPixels, charSpacing, charSpacingPixels,
        bold,   italic, antiAlias,   alignment};
    for (size_t i = 0; i < std::size(fields); ++i) textToolPut(block, 36 + 4 * i, fields[i]);
    // A text that would leave no room for its terminator is not written, and the field stays zero.
    if (text.size() < size_t{kTextBytes})
        std::memcpy(block.data() + kTextToolTextAt, text.data(), text.size());
    const int32_t tail[] = {colorChoice, opacity, destination, unit, showActual};
    for (size_t i = 0; i < std::size(tail); ++i) textToolPut(block, 1100 + 4 * i, tail[i]);
}

std::optional<TextToolSettings> TextToolSettings::load(std::span<const uint8_t> block) {
    if (block.size() != size_t{kBlockSize}) return std::nullopt;
    TextToolSettings s;
    s.resolution = textToolGet(block, 0);
    auto face = textToolString(block.subspan(kTextToolFaceAt, kFaceBytes));
    auto text = textToolString(block.subspan(kTextToolTextAt, kTextBytes));
    if (!face || !text) return std::nullopt;
    s.face = std::move(*face);
    s.text = std::move(*text);
    s.tenths = textToolGet(block, 36);
    s.pixels = textToolGet(block, 40);
    s.lineSpacing = textToolGet(block, 44);
    s.lineSpacingPixels = textToolGet(block, 48);
    s.charSpacing = textToolGet(block, 52);
    s.charSpacingPixels = textToolGet(block, 56);
    s.bold = textToolGet(block, 60);
    s.italic = textToolGet(block, 64);
    s.antiAlias = textToolGet(block, 68);
    s.alignment = textToolGet(block, 72);
    s.colorChoice = textToolGet(block, 1100);
    s.opacity = textToolGet(block, 1104);
    s.destination = textToolGet(block, 1108);
    s.unit = textToolGet(block, 1112);
    // The preview always starts switched off; the stored flag is only checked for range below.
    s.showActual = 0;
    // The size was confirmed at the document's resolution, which the block does not keep (it
    // always says 72): only the size in the unit in use means anything, and it is held to what
    // the size field takes at some resolution. The other unit's size follows it here, as it
    // follows it again when the view sets the document's resolution. The spacings in pixels are
    // kept as stored: OK computes them again from the percentages.
    const bool inUse = s.unit == unitPixels ? textToolIn(s.pixels, kMinPixels, kMaxPixels)
                                            : textToolIn(s.tenths, kMinAnyTenths, kMaxAnyTenths);
    // One value out of range refuses the whole block. The lower limit of 1 for the resolution
    // keeps the division in setResolution away from zero.
    const bool valid = textToolIn(s.resolution, 1, kMaxBlockResolution) && inUse &&
                       textToolIn(s.lineSpacing, kMinSpacing, kMaxSpacing) &&
                       textToolIn(s.charSpacing, kMinSpacing, kMaxSpacing) &&
                       textToolIn(s.bold, 0, 1) && textToolIn(s.italic, 0, 1) &&
                       textToolIn(s.antiAlias, 0, 1) && textToolIn(s.alignment, 0, 5) &&
                       textToolIn(s.colorChoice, 0, 2) && textToolIn(s.opacity, 0, 100) &&
                       textToolIn(s.destination, 0, 1) && textToolIn(s.unit, 0, 1) &&
                       textToolIn(textToolGet(block, 1116), 0, 1);
    if (!valid) return std::nullopt;
    // Called with the value already held, for its side effect: with 120 tenths in use at 72 dpi
    // the pixels become 12, whatever the block stored for them.
    s.setResolution(s.resolution);
    return s;
}

/*
 * Turns engine readouts into pane text: a readout with its changed flag set is formatted by kind
 * as UTF-8, stored as CP932 bytes in a fixed buffer, and the byte count gives the pane's width.
 * The kind number and the record's dynamic type must agree, else no text is made. The flag lives
 * in the engine's record and is written here: colours and single values clear it, positions set it
 * again. The eyedropper reads the same records and clears the same flag, so the two compete for a
 * change. The progress bar's split is plain arithmetic apart from this.
 */
#include "ui/frame/status_readouts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/native/doc_file_info.h"
#include "app/text/cp932_convert.h"
#include "engine/pinsel/info.h"
#include "platform/host/cp932_text.h"
#include "tools/params/color_value.h"

namespace {

using JQ::Pinsel::Info;

// A float truncated toward zero, held inside int32 (NaN gives 0).
int32_t readoutTruncate(float value) {
    // NaN has to go first: clamping would let it through, and converting it to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    // The limits are compared as doubles because a float cannot hold 2147483647 and would round it
    // up out of range. So 1e10 gives 2147483647 and -3.7 gives -3.
    const double clamped = std::clamp(static_cast<double>(value),
                                      static_cast<double>(std::numeric_limits<int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(clamped);
}

template <class... Args>
std::string readoutFormat(const char* format, Args... args) {
    // The first pass only measures. The second needs one byte more for the NUL that snprintf
    // writes, which the last resize drops again. An empty result or a format error gives an empty
    // string.
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) return {};
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<size_t>(size));
    return text;
}

// The drawing colour's record from a colour built as the colour box builds it: the model set
// last is authoritative and the others are marked not computed.
ColorSpec readoutColor(const JQ::ColorSpec& built) {
    // Copies between two types of the same name. A field left out here would lose the mark that
    // tells a computed model from one not computed.
    ColorSpec color;
    color.model = built.model;
    color.red = built.redValue;
    color.green = built.greenValue;
    color.blue = built.blueValue;
    color.hue = built.hueValue;
    color.saturation = built.saturationValue;
    color.brightness = built.brightnessValue;
    color.cyan = built.cyanValue;
    color.magenta = built.magentaValue;
    color.yellow = built.yellowValue;
    color.black = built.blackValue;
    return color;
}

ColorSpec readoutRgb(int32_t red, int32_t green, int32_t blue) {
    JQ::ColorSpec built;
    built.setRGB(red, green, blue);
    return readoutColor(built);
}

// The lead bytes of two-byte CP932 characters; the gap from 0xA0 to 0xDF holds the half-width
// kana, which take one byte.
bool readoutIsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The readout's text (UTF-8) for a known kind; false for an unknown kind or record.
bool readoutText(Info& readout, const ReadoutContext& context, std::string& text) {
    // Passing a null pointer to %s would be undefined, so a missing label becomes empty text.
    const char* label = readout.label() ? readout.label() : "";
    const int32_t kind = readout.kind();
    if (kind == 1) {
        auto* rgb = dynamic_cast<JQ::Pinsel::InfoRGB*>(&readout);
        if (!rgb) return false;
        // Cleared only after the cast succeeded: a record that does not match its kind keeps its
        // flag and is tried again on the next call.
        readout.changed = 0;
        const int r = rgb->red, g = rgb->green, b = rgb->blue;
        // Channels are 16-bit values. 4660 (0x1234) shows as 18 in the short form, as 18.052 in
        // format 1, where the digits after the point are the low byte from 0 to 255 and no decimal
        // fraction, and as 4660 otherwise.
        if (context.eightBitDocument || context.valueFormat == 2)
            text = readoutFormat("色 R:%3d,G:%3d,B:%3d", r >> 8, g >> 8, b >> 8);
        else if (context.valueFormat == 1)
            text = readoutFormat("色 R:%3d.%03d,G:%3d.%03d,B:%3d.%03d", r >> 8, r & 0xFF, g >> 8,
                                 g & 0xFF, b >> 8, b & 0xFF);
        else
            text = readoutFormat("色 R:%5d,G:%5d,B:%5d", r, g, b);
        return true;
    }
    if (kind == 2) {
        auto* cmyk = dynamic_cast<JQ::Pinsel::InfoCMYK*>(&readout);
        if (!cmyk) return false;
        readout.changed = 0;
        // Rounds down: 65535 gives 100, but 32767 gives 49.
        auto percent = [](int value) { return value * 100 / 65535; };
        text = readoutFormat("色 C:%3d,M:%3d,Y:%3d,K:%3d", percent(cmyk->cyan),
                             percent(cmyk->magenta), percent(cmyk->yellow), percent(cmyk->black));
        return true;
    }
    if (kind == 3) {
        auto* gray = dynamic_cast<JQ::Pinsel::InfoGray*>(&readout);
        if (!gray) return false;
        readout.changed = 0;
        text = readoutFormat("%s C:%3d", label, gray->gray >> 8);
        return true;
    }
    if ((kind >= 4 && kind <= 11) || kind == 13) {
        auto* point = dynamic_cast<JQ::Pinsel::InfoPoint*>(&readout);
        if (!point) return false;
        // Positions are shown on every call, changed or not.
        readout.changed = 1;
        // Kind 11 keeps two decimals; the other positions are cut toward zero, so 12.9 shows as
        // 12.
        if (kind == 11)
            text = readoutFormat("%s X:%3.2f,Y:%3.2f", label, static_cast<double>(point->x),
                                 static_cast<double>(point->y));
        else
            text = readoutFormat("%s X:%4d,Y:%4d", label, readoutTruncate(point->x),
                                 readoutTruncate(point->y));
        return true;
    }
    if (kind == 12 || kind == 14 || kind == 15) {
        auto* one = dynamic_cast<JQ::Pinsel::InfoValue*>(&readout);
        if (!one) return false;
        readout.changed = 0;
        if (kind == 12)
            text = readoutFormat("%s %3.2f", label, static_cast<double>(one->value));
        else
            text = readoutFormat(kind == 14 ? "%s L:%4d" : "%s R:%4d", label,
                                 readoutTruncate(one->value));
        return true;
    }
    return false;
}

}  // namespace

int32_t setPaneText(PaneText& text, const std::string& utf8) {
    // Text that cannot be converted leaves the pane empty and gives a count of 0.
    std::string bytes = cp932FromUtf8(utf8).value_or(std::string());
    size_t length = 0;
    // Whole characters only, leaving room for the NUL.
    while (length < bytes.size()) {
        const size_t step = readoutIsLeadByte(static_cast<unsigned char>(bytes[length])) ? 2 : 1;
        // With 126 bytes taken, a two-byte character would make 128, over the 127 allowed, so the
        // text ends at 126. The second test stops at a lead byte whose second byte is missing.
        if (length + step > text.size() - 1 || length + step > bytes.size()) break;
        length += step;
    }
    std::copy_n(bytes.begin(), length, text.begin());
    text[length] = '\0';
    return static_cast<int32_t>(length);
}

std::string paneTextUtf8(const PaneText& text) {
    const size_t length = std::find(text.begin(), text.end(), '\0') - text.begin();
    return JQ::utf8FromCp932(std::string_view(text.data(), length));
}

bool formatReadout(Info& readout, const ReadoutContext& context, PaneText& text, int32_t& width) {
    if (!readout.changed) return false;
    // Set before the kind is looked at, so an emptied pane and an unknown kind both get the
    // default width.
    width = context.defaultWidth;
    // Kind -1 empties the pane and leaves the flag set, so the next call answers true again.
    if (readout.kind() == -1) {
        text[0] = '\0';
        return true;
    }
    std::string utf8;
    if (!readoutText(readout, context, utf8)) return true;
    // The width follows bytes, not characters: a two-byte character counts twice, and 10 bytes
    // give 60.
    width = kPaneByteWidth * setPaneText(text, utf8);
    return true;
}

ProgressBarParts progressBarParts(int32_t total, int32_t done, int32_t width) {
    ProgressBarParts parts;
    if (total <= 0) return parts;
    const int64_t all = total;
    const int64_t part = std::clamp<int64_t>(done, 0, all);
    const int64_t w = width;
    // The black part is scaled to w - 1 and the rest to w, each rounded down. With total 4, done 1
    // and width 101, black is 25 wide and the rest starts at 25 and is 75 wide. When done reaches
    // total, black is 100 wide and there is no rest.
    parts.blackWidth = part * (w - 1) / all;
    if (part < all) {
        parts.restLeft = part * w / all;
        parts.restWidth = (all - part) * w / all;
    }
    return parts;
}

std::optional<ColorSpec> eyedropperColor(
    Info& first, int32_t sampleWidth, int32_t sampleHeight,
    const std::function<std::optional<ColorSpec>()>& sampleArea) {
    const bool onePixel = sampleWidth == 1 && sampleHeight == 1;
    const int32_t kind = first.kind();
    if (kind == 1 || kind == 2) {
        // The flag stays set here, since the colour comes from the sampler and not from this
        // readout. Without a sampler there is no colour.
        if (!onePixel) return sampleArea ? sampleArea() : std::nullopt;
        first.changed = 0;
        if (auto* rgb = dynamic_cast<JQ::Pinsel::InfoRGB*>(&first))
            return readoutRgb(rgb->red, rgb->green, rgb->blue);
        if (auto* cmyk = dynamic_cast<JQ::Pinsel::InfoCMYK*>(&first)) {
            JQ::ColorSpec built;
            built.setCMYK(cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black);
            return readoutColor(built);
        }
        return std::nullopt;
    }
    if (kind == 3) {
        auto* gray = dynamic_cast<JQ::Pinsel::InfoGray*>(&first);
        if (!gray) return std::nullopt;
        first.changed = 0;
        // Equal channels make the grey; the sample size plays no part for this kind.
        return readoutRgb(gray->gray, gray->gray, gray->gray);
    }
    return std::nullopt;
}

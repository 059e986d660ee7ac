/*
 * Sets options on an open SANE handle and reads one image from it into memory. Each name=value
 * pair is matched to an option by name and converted to that option's type. A scan then repeats
 * start, parameters and read until SANE marks the last frame. Grey and single-pass RGB data are
 * moved out as they came, while separate colour passes are kept as planes and interleaved at the
 * end.
 */
#include "imgcore/twain/sane_dsm/sane_frame.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Starts at 1 because option 0 holds the option count; a null descriptor marks the end of the
// list.
int saneFindOption(SANE_Handle h, const std::string& name) {
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d) return -1;
        if (d->name && name == d->name) return i;
    }
}

// False for an unknown or read-only option, a type without a value such as a button, or a value
// the backend refuses. A value the backend rounds still counts as set, since the info argument is
// null.
bool saneSetOne(SANE_Handle h, const std::string& name, const std::string& value) {
    const int i = saneFindOption(h, name);
    if (i < 0) return false;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    if (!SANE_OPTION_IS_SETTABLE(d->cap)) return false;
    SANE_Status st;
    switch (d->type) {
        case SANE_TYPE_BOOL: {
            // Other spellings, "on" included, switch the option off.
            SANE_Bool b =
                (value == "1" || value == "yes" || value == "true") ? SANE_TRUE : SANE_FALSE;
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &b, nullptr);
            break;
        }
        case SANE_TYPE_INT: {
            SANE_Int v = SANE_Int(std::strtol(value.c_str(), nullptr, 10));
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &v, nullptr);
            break;
        }
        case SANE_TYPE_FIXED: {
            // Fixed values carry 16 fraction bits: "1.5" becomes 98304.
            SANE_Fixed v = SANE_FIX(std::strtod(value.c_str(), nullptr));
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &v, nullptr);
            break;
        }
        case SANE_TYPE_STRING: {
            // The option's size is the buffer length a backend may use, so a shorter value is
            // padded with zeros, which also end the string.
            std::vector<char> buf(std::max<size_t>(size_t(d->size), value.size() + 1), 0);
            std::memcpy(buf.data(), value.data(), value.size());
            st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, buf.data(), nullptr);
            break;
        }
        default:
            return false;
    }
    return st == SANE_STATUS_GOOD;
}

// Gives 0 when the option is missing or unreadable. A fixed-point value loses its fraction.
int saneResolution(SANE_Handle h) {
    const int i = saneFindOption(h, "resolution");
    if (i < 0) return 0;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    SANE_Word w = 0;
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD) return 0;
    return d->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(w)) : int(w);
}

// Reads one frame to its end (also one of unknown length) straight into out, which
// grows only when the frame is longer than expected.
SANE_Status saneReadAll(SANE_Handle h, const SANE_Parameters& p, DsmBytes& out) {
    size_t used = 0;
    const size_t expected = p.lines > 0 && p.bytes_per_line > 0
                                ? size_t(p.lines) * size_t(p.bytes_per_line)
                                : size_t(1) << 20;
    // For 3508 lines of 2480 bytes this is 8699840 + 65536 bytes. Without the spare part, a frame
    // of exactly the expected length would double the buffer just to learn that it had ended.
    out.resize(expected + 65536);  // room for the read that reports the end
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        SANE_Int n = 0;
        // Never 0, as a full buffer was grown above; the cap of 1 MiB keeps the count within
        // SANE_Int.
        const SANE_Int room = SANE_Int(std::min<size_t>(out.size() - used, 1 << 20));
        const SANE_Status st = sane_read(h, out.data() + used, room, &n);
        if (st == SANE_STATUS_EOF) break;
        if (st != SANE_STATUS_GOOD) return st;
        // A read may return less than asked, so only the reported count advances.
        used += size_t(n);
    }
    out.resize(used);
    return SANE_STATUS_GOOD;
}

}  // namespace

// Options are set in the order given, and those before a failing one stay set. Empty items are
// skipped; a value may contain '=' but no comma.
bool saneApplyOptions(SANE_Handle h, const std::string& options, std::string* error) {
    size_t at = 0;
    while (at < options.size()) {
        size_t end = options.find(',', at);
        if (end == std::string::npos) end = options.size();
        const std::string item = options.substr(at, end - at);
        at = end + 1;
        const auto eq = item.find('=');
        if (item.empty()) continue;
        if (eq == std::string::npos || !saneSetOne(h, item.substr(0, eq), item.substr(eq + 1))) {
            if (error) *error = item;
            return false;
        }
    }
    return true;
}

SANE_Status saneReadFrame(SANE_Handle h, SaneFrame& out) {
    out = SaneFrame{};
    // Read after the caller has applied its options, so it reflects them.
    out.dpi = saneResolution(h);
    DsmBytes planes[3];
    bool last = false;
    SANE_Status st = SANE_STATUS_GOOD;
    while (!last) {
        if ((st = sane_start(h)) != SANE_STATUS_GOOD) break;
        SANE_Parameters p{};
        if ((st = sane_get_parameters(h, &p)) != SANE_STATUS_GOOD) break;
        DsmBytes data;
        if ((st = saneReadAll(h, p, data)) != SANE_STATUS_GOOD) break;
        last = p.last_frame;
        out.width = p.pixels_per_line;
        out.depth = p.depth;
        const int perRow = p.bytes_per_line;
        // Only whole rows count: 90150 bytes at 300 per row give 300 lines, and the last 150 bytes
        // are cut off below. This also finds the height when SANE reports the line count as
        // unknown (-1).
        const int lines = perRow > 0 ? int(data.size() / size_t(perRow)) : 0;
        out.height = p.lines > 0 ? std::min(p.lines, lines) : lines;
        data.resize(size_t(out.height) * size_t(perRow));
        switch (p.format) {
            case SANE_FRAME_GRAY:
                out.samples = 1;
                out.bytes = std::move(data);
                break;
            case SANE_FRAME_RGB:
                out.samples = 3;
                out.bytes = std::move(data);
                break;
            case SANE_FRAME_RED:
            case SANE_FRAME_GREEN:
            case SANE_FRAME_BLUE:
                out.samples = 3;
                // Red, green and blue are consecutive enum values, giving planes 0 to 2 in
                // whatever order the passes arrive.
                planes[p.format - SANE_FRAME_RED] = std::move(data);
                break;
            default:
                st = SANE_STATUS_UNSUPPORTED;
                last = true;
                break;
        }
    }
    // Needed after success as well as failure: it ends the scan, so that the next sane_start
    // begins a new image.
    sane_cancel(h);
    if (st != SANE_STATUS_GOOD) return st;
    // Single-pass RGB has already filled bytes, so empty bytes mean separate passes.
    if (out.samples == 3 && out.bytes.empty()) {
        // Three passes: interleave the channel planes.
        const int sampleBytes = out.depth / 8;
        if (sampleBytes < 1) return SANE_STATUS_UNSUPPORTED;
        const size_t pixels = size_t(out.width) * size_t(out.height);
        for (auto& pl : planes)
            if (pl.size() < pixels * sampleBytes) return SANE_STATUS_IO_ERROR;
        out.bytes.resize(pixels * 3 * sampleBytes);
        // With 16-bit samples, green of pixel 2 goes from offset 4 of its plane to offset 14.
        for (size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c)
                std::memcpy(&out.bytes[(i * 3 + c) * sampleBytes], &planes[c][i * sampleBytes],
                            sampleBytes);
    }
    return out.width > 0 && out.height > 0 ? SANE_STATUS_GOOD : SANE_STATUS_INVAL;
}

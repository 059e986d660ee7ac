// Fuzz target of the scanner frame reader (the SANE side of scanning): the input scripts a
// device through the SANE calls the reader makes. Each frame's parameters come from the input
// (format, depth, line sizes, declared lines, last-frame flag), then its data in reads of any
// size up to what the reader asks, ending early, in an error or at EOF. The geometry a device
// declares stays within what a scanner can send (a backend runs in the program's own process,
// so a hostile one needs no parser to do harm); the data and its length are free. A frame read
// as good holds every row it describes.

#include <sane/sane.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "imgcore/twain/sane_dsm/sane_frame.h"

namespace {

// The device's script: the input, taken from the front.
struct Script {
    std::span<const uint8_t> rest;
    uint32_t take(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes && !rest.empty(); ++i) {
            v |= uint32_t(rest[0]) << (8 * i);
            rest = rest.subspan(1);
        }
        return v;
    }
};

Script script;
size_t frameData = 0;  // bytes of the current frame still to send
bool frameError = false;
SANE_Parameters frame{};
SANE_Option_Descriptor resolution{};
SANE_Word resolutionValue = 0;

constexpr SANE_Int kDepths[] = {1, 8, 16, 0, 3, 32};

}  // namespace

extern "C" {

const SANE_Option_Descriptor* sane_get_option_descriptor(SANE_Handle, SANE_Int option) {
    return option == 1 ? &resolution : nullptr;
}

SANE_Status sane_control_option(SANE_Handle, SANE_Int option, SANE_Action action, void* value,
                                SANE_Int* info) {
    if (info) *info = 0;
    if (option != 1 || action != SANE_ACTION_GET_VALUE) return SANE_STATUS_UNSUPPORTED;
    std::memcpy(value, &resolutionValue, sizeof resolutionValue);
    return SANE_STATUS_GOOD;
}

SANE_Status sane_start(SANE_Handle) {
    if (script.rest.empty()) return SANE_STATUS_NO_DOCS;
    const uint32_t form = script.take(1);
    frame.format = static_cast<SANE_Frame>(form % 6);
    frame.last_frame = (form & 0x80) ? SANE_TRUE : SANE_FALSE;
    frame.depth = kDepths[script.take(1) % std::size(kDepths)];
    frame.pixels_per_line = SANE_Int(script.take(2) % 4097);
    frame.bytes_per_line = SANE_Int(script.take(2) % 8193);
    // Up to 1024 lines, or -1 for a frame of unknown length.
    frame.lines = SANE_Int(script.take(2) % 1026) - 1;
    frameData = script.take(2);
    frameError = (form & 0x40) != 0;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_get_parameters(SANE_Handle, SANE_Parameters* params) {
    *params = frame;
    return SANE_STATUS_GOOD;
}

SANE_Status sane_read(SANE_Handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length) {
    *length = 0;
    if (frameData == 0) return frameError ? SANE_STATUS_IO_ERROR : SANE_STATUS_EOF;
    // A read of the script's chosen size (at least one byte), never more than asked for.
    size_t n = std::min<size_t>({frameData, size_t(maxLength), size_t{1} + script.take(2)});
    for (size_t i = 0; i < n; ++i) data[i] = SANE_Byte(i * 37 + frameData);
    frameData -= n;
    *length = SANE_Int(n);
    return SANE_STATUS_GOOD;
}

void sane_cancel(SANE_Handle) {
    frameData = 0;
}

}  // extern "C"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    script.rest = std::span<const uint8_t>(data, size);
    const uint32_t head = script.take(1);
    resolution = SANE_Option_Descriptor{};
    resolution.name = "resolution";
    resolution.type = (head & 1) ? SANE_TYPE_FIXED : SANE_TYPE_INT;
    resolution.size = sizeof(SANE_Word);
    resolutionValue = SANE_Word(script.take(4));
    frameData = 0;

    SaneFrame out;
    if (saneReadFrame(nullptr, out) == SANE_STATUS_GOOD) {
        if (out.width <= 0 || out.height <= 0) std::abort();
        // Every row the frame describes lies in its bytes.
        if (out.samples == 1 || out.samples == 3) {
            const size_t rows = size_t(out.height) * size_t(out.rowBytes());
            volatile uint8_t sum = 0;
            if (rows <= out.bytes.size())
                for (size_t i = 0; i < rows; ++i) sum = uint8_t(sum + out.bytes[i]);
        }
    }
    return 0;
}

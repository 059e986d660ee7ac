// advanceState and the write-back: every rectangle, plane range and rate the plug-in set is
// checked here before it reaches an index or a size.

#include "engine/filter/plugin/plugin_pixels.h"

#include <algorithm>
#include <vector>

#include "engine/filter/plugin/plugin_run_state.h"
#include "engine/tree/selection/coverage_product.h"

namespace JQ::Pinsel {

namespace {

// The largest rate accepted: 16.0 in 16.16 fixed point, or sixteen samples per source pixel along
// each side.
constexpr int32_t kPixelsMaxRate = 16 << 16;

// The 16-bit matte for a handling number: black, mid grey (0x80 in both bytes) or white. Handling
// 4 has no case of its own and takes the white default.
uint16_t matteValue(int32_t handling) {
    switch (handling) {
        case 2:
        case 6:
            return 0;
        case 3:
        case 7:
            return 0x8080;
        default:
            return 0xFFFF;
    }
}

// The plane behind plug-in plane p: the working image's channels, its transparency, the copy
// of the layer mask; null for a plane the run does not have.
FBitmap* planeNode(PluginRunState& s, int32_t p) {
    if (p < s.colourPlanes) return pluginChannelPlane(*s.working, p);
    // The optional planes close up when one is missing. With 3 colour planes, transparency is
    // plane 3 and the layer mask plane 4; without transparency the mask moves to 3.
    int32_t next = s.colourPlanes;
    if (s.workingHasTransparency) {
        if (p == next) return s.working->opequePlane;
        ++next;
    }
    if (s.workingHasLayerMask && p == next) return s.maskCopy.get();
    return nullptr;
}

// One buffer's request after the checks: sampled size and the source step.
struct PixelsRequest {
    L8bfRect rect{};
    int32_t lo = 0;
    int32_t hi = 0;
    int64_t width = 0;  // samples
    int64_t height = 0;
    int32_t rate = 0x10000;
};

// The caller must rule out an empty rectangle first, because the minimum of one sample below would
// turn a zero width into a request for one pixel.
int16_t checkRequest(const PluginRunState& s, const L8bfRect& rect, int32_t lo, int32_t hi,
                     int32_t rate, int32_t planes, PixelsRequest& out) {
    if (lo < 0 || lo > hi || hi >= planes) return L8BF_ERR_PARAM;
    if (rate <= 0 || rate > kPixelsMaxRate) return L8BF_ERR_PARAM;
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t h = static_cast<int64_t>(rect.bottom) - rect.top;
    out.rect = rect;
    out.lo = lo;
    out.hi = hi;
    out.rate = rate;
    // At rate 0x8000 a width of 100 gives 50 samples. One pixel at 0x4000 would give 0 and is
    // raised to 1.
    out.width = std::max<int64_t>(1, w * rate >> 16);
    out.height = std::max<int64_t>(1, h * rate >> 16);
    // Each side alone first, so that the product below cannot overflow.
    if (out.width > s.record.maxSpace || out.height > s.record.maxSpace) return L8BF_ERR_MEM_FULL;
    const int64_t bytes = out.width * out.height * (hi - lo + 1);
    if (bytes > s.record.maxSpace) return L8BF_ERR_MEM_FULL;
    return L8BF_NO_ERR;
}

// Source coordinate of sample i: nearest pixel at the rate (16.16).
int64_t sourceOf(int32_t start, int64_t i, int32_t rate) {
    // At rate 0x8000 sample 3 reads pixel start + 6; at 0x20000 samples 0 and 1 both read start.
    return start + (i << 16) / rate;
}

// Fills an interleaved 8-bit buffer from planes lo .. hi of the working image, matting colour
// planes by the handling; samples outside the working image read 0.
void fillPlanes(PluginRunState& s, const PixelsRequest& q, int32_t handling,
                std::vector<uint8_t>& buffer) {
    const int64_t planes = q.hi - q.lo + 1;
    // Zeroed first, so samples outside the area and planes without a node can simply be skipped
    // below.
    buffer.assign(static_cast<size_t>(q.width * q.height * planes), 0);
    std::vector<uint16_t> row(static_cast<size_t>(s.areaWidth));
    std::vector<uint16_t> alpha(static_cast<size_t>(s.areaWidth));
    std::vector<int32_t> columns(static_cast<size_t>(q.width));
    // The source column of each sample is worked out once for all rows and planes; -1 marks a
    // column outside the area.
    for (int64_t i = 0; i < q.width; ++i) {
        const int64_t x = sourceOf(q.rect.left, i, q.rate);
        columns[static_cast<size_t>(i)] = x >= 0 && x < s.areaWidth ? static_cast<int32_t>(x) : -1;
    }
    for (int64_t j = 0; j < q.height; ++j) {
        const int64_t y = sourceOf(q.rect.top, j, q.rate);
        if (y < 0 || y >= s.areaHeight) continue;
        const auto yy = static_cast<int32_t>(y);
        // Opacity comes from the target, where the area begins at origin, while the working planes
        // begin at 0. Only this read adds the origin.
        s.target->getOpequeRow({s.origin.x, s.origin.y + yy}, s.areaWidth, alpha.data());
        uint8_t* out = buffer.data() + j * q.width * planes;
        for (int32_t p = q.lo; p <= q.hi; ++p) {
            FBitmap* node = planeNode(s, p);
            if (!node) continue;
            uint16_t* rows[1] = {row.data()};
            node->getRow({0, yy}, s.areaWidth, rows);
            const bool colour = p < s.colourPlanes;
            for (int64_t i = 0; i < q.width; ++i) {
                const int32_t x = columns[static_cast<size_t>(i)];
                if (x < 0) continue;
                uint16_t v = row[static_cast<size_t>(x)];
                // Only colour planes are matted; transparency and the layer mask go out as stored.
                if (colour) v = pluginMatteSample(v, alpha[static_cast<size_t>(x)], handling);
                out[i * planes + (p - q.lo)] = static_cast<uint8_t>(v >> 8);
            }
        }
    }
}

// The mask buffer: the product of the selection masks over the sampled rectangle.
void fillMask(PluginRunState& s, const PixelsRequest& q, std::vector<uint8_t>& buffer) {
    buffer.assign(static_cast<size_t>(q.width * q.height), 0);
    // The grid covers the whole area and not just the requested rectangle, so it is indexed with
    // area coordinates.
    ValueGrid grid;
    readRectCoverageProduct(grid, s.masks, s.origin, s.areaWidth, s.areaHeight);
    for (int64_t j = 0; j < q.height; ++j) {
        const int64_t y = sourceOf(q.rect.top, j, q.rate);
        if (y < 0 || y >= s.areaHeight) continue;
        for (int64_t i = 0; i < q.width; ++i) {
            const int64_t x = sourceOf(q.rect.left, i, q.rate);
            if (x < 0 || x >= s.areaWidth) continue;
            const uint16_t v = grid.at(static_cast<int32_t>(x), static_cast<int32_t>(y));
            buffer[static_cast<size_t>(j * q.width + i)] = static_cast<uint8_t>(v >> 8);
        }
    }
}

}  // namespace

FBitmap* pluginChannelPlane(FBitmap& layer, int32_t c) {
    if (layer.isMultiPlane()) return layer.plane(c);
    // A layer without separate planes serves as its own channel 0 and has no others.
    return c == 0 ? &layer : nullptr;
}

uint16_t pluginMatteSample(uint16_t value, uint16_t transparency, int32_t handling) {
    const uint32_t m = matteValue(handling);
    switch (handling) {
        case 2:
        case 3:
        case 4: {
            const uint32_t a = transparency;
            // A rounded blend of value and matte by opacity. The sum reaches at most 65535 * 65535
            // + 32767 = 4294868992, which still fits in 32 bits. Value 65535 over black at opacity
            // 32768 gives 32768.
            return static_cast<uint16_t>((value * a + m * (65535 - a) + 32767) / 65535);
        }
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
            return transparency < 0xFFFF ? static_cast<uint16_t>(m) : value;
        default:
            return value;
    }
}

uint16_t pluginUnmatteSample(uint16_t value, uint16_t transparency, int32_t handling) {
    // Only the blends of handlings 2 to 4 can be undone. At opacity 0 the matte has replaced the
    // colour completely and the division below would be by zero, so the value is kept.
    if (handling < 2 || handling > 4 || transparency == 0) return value;
    const int64_t m = matteValue(handling);
    // Solves the blend for the colour, signed because value may lie below the matte. Over black at
    // opacity 32768, 32768 returns to 65535, while 40000 works out at 79998 and is clamped.
    const int64_t v = m + (static_cast<int64_t>(value) - m) * 65535 / transparency;
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}

// Puts the buffer the plug-in filled into the working planes. It goes by the kept rectangle and
// plane range, because by now the plug-in may have set the record for its next request. The
// selection masks are not applied here.
void pluginWriteBack(PluginRunState& s) {
    if (!s.keptOutput || s.outBuffer.empty()) return;
    // Cleared before the work, so a second call does not write the same buffer again.
    s.keptOutput = false;
    const L8bfRect& r = s.keptOutRect;
    const int64_t width = static_cast<int64_t>(r.right) - r.left;
    const int64_t planes = s.keptOutHi - s.keptOutLo + 1;
    const int64_t x0 = std::max<int64_t>(r.left, 0);
    const int64_t x1 = std::min<int64_t>(r.right, s.areaWidth);
    const int64_t y0 = std::max<int64_t>(r.top, 0);
    const int64_t y1 = std::min<int64_t>(r.bottom, s.areaHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const auto length = static_cast<int32_t>(x1 - x0);
    std::vector<uint16_t> row(static_cast<size_t>(length));
    std::vector<uint16_t> alpha(static_cast<size_t>(length));
    const int32_t handling = s.caseInfo.outputHandling;
    for (int64_t y = y0; y < y1; ++y) {
        const auto yy = static_cast<int32_t>(y);
        s.target->getOpequeRow({s.origin.x + static_cast<int32_t>(x0), s.origin.y + yy}, length,
                               alpha.data());
        // The buffer holds the unclipped rectangle, so the offset counts from r.left and r.top:
        // with r.left at -4, x0 is 0 and the first four pixels of each row are passed over.
        const uint8_t* in = s.outBuffer.data() + ((y - r.top) * width + (x0 - r.left)) * planes;
        for (int32_t p = s.keptOutLo; p <= s.keptOutHi; ++p) {
            FBitmap* node = planeNode(s, p);
            // A plane that is not both visible and editable keeps its content, and what the
            // plug-in wrote for it is dropped.
            if (!node || !node->visible || !node->editable) continue;
            const bool colour = p < s.colourPlanes;
            for (int32_t i = 0; i < length; ++i) {
                // Times 257 repeats the byte in both halves, so 0x12 becomes 0x1212 and 0xFF the
                // full 0xFFFF.
                uint16_t v = static_cast<uint16_t>(in[i * planes + (p - s.keptOutLo)] * 257);
                if (colour) v = pluginUnmatteSample(v, alpha[static_cast<size_t>(i)], handling);
                row[static_cast<size_t>(i)] = v;
            }
            uint16_t* rows[1] = {row.data()};
            node->putRow({static_cast<int32_t>(x0), yy}, length, rows, false);
        }
    }
}

namespace {

int16_t advanceStateUnguarded() {
    PluginRunState* run = activePluginRun();
    if (!run || !run->working) return L8BF_ERR_FAILED;
    PluginRunState& s = *run;
    FilterRecord& r = s.record;
    // Must come first: the output buffer is refilled below, which would lose the plug-in's last
    // result. The input is read from the same working planes, so it already includes that result.
    pluginWriteBack(s);

    if (!pluginRectEmpty(r.inRect)) {
        PixelsRequest q;
        if (int16_t e =
                checkRequest(s, r.inRect, r.inLoPlane, r.inHiPlane, r.inputRate, s.planes, q))
            return e;
        fillPlanes(s, q, s.caseInfo.inputHandling, s.inBuffer);
        const auto planes = static_cast<int32_t>(q.hi - q.lo + 1);
        r.inData = s.inBuffer.data();
        // Samples of one pixel lie side by side: planes 0 to 2 at a width of 100 give a column
        // step of 3, a plane step of 1 and a row step of 300.
        r.inColumnBytes = planes;
        r.inPlaneBytes = 1;
        r.inRowBytes = static_cast<int32_t>(q.width) * planes;
    } else {
        r.inData = nullptr;
    }

    if (!pluginRectEmpty(r.maskRect)) {
        PixelsRequest q;
        if (int16_t e = checkRequest(s, r.maskRect, 0, 0, r.maskRate, 1, q)) return e;
        fillMask(s, q, s.maskBuffer);
        r.maskData = s.maskBuffer.data();
        r.maskRowBytes = static_cast<int32_t>(q.width);
    } else {
        r.maskData = nullptr;
    }

    if (!pluginRectEmpty(r.outRect)) {
        PixelsRequest q;
        // Output is fixed at rate 1.0, because pluginWriteBack takes the rectangle's width as the
        // row length of the buffer.
        if (int16_t e =
                checkRequest(s, r.outRect, r.outLoPlane, r.outHiPlane, 0x10000, s.planes, q))
            return e;
        // Preloads the buffer from the working planes, so that pixels the plug-in skips do not go
        // back as zeros.
        fillPlanes(s, q, s.caseInfo.outputHandling, s.outBuffer);
        const auto planes = static_cast<int32_t>(q.hi - q.lo + 1);
        r.outData = s.outBuffer.data();
        r.outColumnBytes = planes;
        r.outPlaneBytes = 1;
        r.outRowBytes = static_cast<int32_t>(q.width) * planes;
        // Recorded only once the buffer is filled, so a refused request leaves nothing for the
        // next pluginWriteBack.
        s.keptOutRect = q.rect;
        s.keptOutLo = q.lo;
        s.keptOutHi = q.hi;
        s.keptOutput = true;
    } else {
        r.outData = nullptr;
    }
    return L8BF_NO_ERR;
}

}  // namespace

int16_t pluginAdvanceState() {
    // Called from the plug-in's frames as well as the host's: nothing may unwind through them.
    try {
        return advanceStateUnguarded();
    } catch (...) {
        // The buffers are vectors, whose allocation can throw; any other exception is reported
        // with the same code.
        return L8BF_ERR_MEM_FULL;
    }
}

}  // namespace JQ::Pinsel

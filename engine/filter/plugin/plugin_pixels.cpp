// advanceState and the write-back: every rectangle, plane range and rate the plug-in set is
// checked here before it reaches an index or a size.

#include "engine/filter/plugin/plugin_pixels.h"

#include <algorithm>
#include <vector>

#include "engine/filter/plugin/plugin_run_state.h"
#include "engine/tree/selection/coverage_product.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kPixelsMaxRate = 16 << 16;

uint16_t pixelsMatteValue(int32_t handling) {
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
FBitmap* pixelsPlaneNode(PluginRunState& s, int32_t p) {
    if (p < s.colourPlanes) return pluginChannelPlane(*s.working, p);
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

int16_t pixelsCheckRequest(const PluginRunState& s, const L8bfRect& rect, int32_t lo, int32_t hi,
                           int32_t rate, int32_t planes, PixelsRequest& out) {
    if (lo < 0 || lo > hi || hi >= planes) return L8BF_ERR_PARAM;
    if (rate <= 0 || rate > kPixelsMaxRate) return L8BF_ERR_PARAM;
    const int64_t w = static_cast<int64_t>(rect.right) - rect.left;
    const int64_t h = static_cast<int64_t>(rect.bottom) - rect.top;
    out.rect = rect;
    out.lo = lo;
    out.hi = hi;
    out.rate = rate;
    out.width = std::max<int64_t>(1, w * rate >> 16);
    out.height = std::max<int64_t>(1, h * rate >> 16);
    // Each side alone first, so that the product below cannot overflow.
    if (out.width > s.record.maxSpace || out.height > s.record.maxSpace) return L8BF_ERR_MEM_FULL;
    const int64_t bytes = out.width * out.height * (hi - lo + 1);
    if (bytes > s.record.maxSpace) return L8BF_ERR_MEM_FULL;
    return L8BF_NO_ERR;
}

// Where a served buffer and its strides go in the record.
struct PixelsPlanesBuffer {
    const void** data;
    int32_t* rowBytes;
    int32_t* columnBytes;
    int32_t* planeBytes;
};

// Source coordinate of sample i: nearest pixel at the rate (16.16).
int64_t pixelsSourceOf(int32_t start, int64_t i, int32_t rate) {
    return start + (i << 16) / rate;
}

// The source columns (or rows) of a request's samples inside the working image, relative to
// the first one used; -1 outside. first and count give the span to read.
struct PixelsSourceSpan {
    std::vector<int32_t> at;
    int32_t first = 0;
    int32_t count = 0;
};

PixelsSourceSpan pixelsSourceSpan(int32_t start, int64_t samples, int32_t rate, int32_t limit) {
    PixelsSourceSpan span;
    span.at.assign(static_cast<size_t>(samples), -1);
    int64_t lo = limit, hi = -1;
    for (int64_t i = 0; i < samples; ++i) {
        const int64_t x = pixelsSourceOf(start, i, rate);
        if (x < 0 || x >= limit) continue;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        span.at[static_cast<size_t>(i)] = static_cast<int32_t>(x);
    }
    if (hi < lo) return span;
    span.first = static_cast<int32_t>(lo);
    span.count = static_cast<int32_t>(hi - lo + 1);
    for (int32_t& x : span.at)
        if (x >= 0) x -= span.first;
    return span;
}

// Whether the handling changes colour samples by the transparency.
bool pixelsHandlingMattes(int32_t handling) {
    return (handling >= 2 && handling <= 8) || handling == 10 || handling == 11;
}

// Fills an interleaved 8-bit buffer from planes lo .. hi of the working image, matting colour
// planes by the handling; samples outside the working image read 0.
void pixelsFillPlanes(PluginRunState& s, const PixelsRequest& q, int32_t handling,
                      std::vector<uint8_t>& buffer) {
    const int64_t planes = q.hi - q.lo + 1;
    buffer.assign(static_cast<size_t>(q.width * q.height * planes), 0);
    const PixelsSourceSpan columns = pixelsSourceSpan(q.rect.left, q.width, q.rate, s.areaWidth);
    const PixelsSourceSpan rowsAt = pixelsSourceSpan(q.rect.top, q.height, q.rate, s.areaHeight);
    if (columns.count == 0 || rowsAt.count == 0) return;
    std::vector<uint16_t> row(static_cast<size_t>(columns.count));
    std::vector<uint16_t> alpha(static_cast<size_t>(columns.count), 0xFFFF);
    const bool matting = pixelsHandlingMattes(handling);
    for (int64_t j = 0; j < q.height; ++j) {
        if (rowsAt.at[static_cast<size_t>(j)] < 0) continue;
        const int32_t y = rowsAt.first + rowsAt.at[static_cast<size_t>(j)];
        if (matting)
            s.target->getOpequeRow({s.origin.x + columns.first, s.origin.y + y}, columns.count,
                                   alpha.data());
        uint8_t* out = buffer.data() + j * q.width * planes;
        for (int32_t p = q.lo; p <= q.hi; ++p) {
            FBitmap* node = pixelsPlaneNode(s, p);
            if (!node) continue;
            uint16_t* rows[1] = {row.data()};
            node->getRow({columns.first, y}, columns.count, rows);
            const bool colour = matting && p < s.colourPlanes;
            for (int64_t i = 0; i < q.width; ++i) {
                const int32_t x = columns.at[static_cast<size_t>(i)];
                if (x < 0) continue;
                uint16_t v = row[static_cast<size_t>(x)];
                if (colour) v = pluginMatteSample(v, alpha[static_cast<size_t>(x)], handling);
                out[i * planes + (p - q.lo)] = static_cast<uint8_t>(v >> 8);
            }
        }
    }
}

// The mask buffer: the product of the selection masks over the sampled rectangle.
void pixelsFillMask(PluginRunState& s, const PixelsRequest& q, std::vector<uint8_t>& buffer) {
    buffer.assign(static_cast<size_t>(q.width * q.height), 0);
    const PixelsSourceSpan columns = pixelsSourceSpan(q.rect.left, q.width, q.rate, s.areaWidth);
    const PixelsSourceSpan rowsAt = pixelsSourceSpan(q.rect.top, q.height, q.rate, s.areaHeight);
    if (columns.count == 0 || rowsAt.count == 0) return;
    ValueGrid grid;
    readRectCoverageProduct(grid, s.masks, {s.origin.x + columns.first, s.origin.y + rowsAt.first},
                            columns.count, rowsAt.count);
    for (int64_t j = 0; j < q.height; ++j) {
        const int32_t y = rowsAt.at[static_cast<size_t>(j)];
        if (y < 0) continue;
        for (int64_t i = 0; i < q.width; ++i) {
            const int32_t x = columns.at[static_cast<size_t>(i)];
            if (x < 0) continue;
            buffer[static_cast<size_t>(j * q.width + i)] = static_cast<uint8_t>(grid.at(x, y) >> 8);
        }
    }
}

}  // namespace

FBitmap* pluginChannelPlane(FBitmap& layer, int32_t c) {
    if (layer.isMultiPlane()) return layer.plane(c);
    return c == 0 ? &layer : nullptr;
}

uint16_t pluginMatteSample(uint16_t value, uint16_t transparency, int32_t handling) {
    const uint32_t m = pixelsMatteValue(handling);
    switch (handling) {
        case 2:
        case 3:
        case 4: {
            const uint32_t a = transparency;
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
    if (handling < 2 || handling > 4 || transparency == 0) return value;
    const int64_t m = pixelsMatteValue(handling);
    const int64_t v = m + (static_cast<int64_t>(value) - m) * 65535 / transparency;
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}

void pluginWriteBack(PluginRunState& s) {
    if (!s.keptOutput || s.outBuffer.empty()) return;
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
        const uint8_t* in = s.outBuffer.data() + ((y - r.top) * width + (x0 - r.left)) * planes;
        for (int32_t p = s.keptOutLo; p <= s.keptOutHi; ++p) {
            FBitmap* node = pixelsPlaneNode(s, p);
            if (!node || !node->visible || !node->editable) continue;
            const bool colour = p < s.colourPlanes;
            for (int32_t i = 0; i < length; ++i) {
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
    pluginWriteBack(s);

    PixelsRequest q;
    const auto serve = [&](const L8bfRect& rect, int32_t lo, int32_t hi, int32_t rate,
                           int32_t handling, std::vector<uint8_t>& buffer,
                           PixelsPlanesBuffer out) -> int16_t {
        *out.data = nullptr;
        if (pluginRectEmpty(rect)) return L8BF_NO_ERR;
        if (int16_t e = pixelsCheckRequest(s, rect, lo, hi, rate, s.planes, q)) return e;
        pixelsFillPlanes(s, q, handling, buffer);
        const auto planes = static_cast<int32_t>(q.hi - q.lo + 1);
        *out.data = buffer.data();
        *out.columnBytes = planes;
        *out.planeBytes = 1;
        *out.rowBytes = static_cast<int32_t>(q.width) * planes;
        return L8BF_NO_ERR;
    };
    if (int16_t e =
            serve(r.inRect, r.inLoPlane, r.inHiPlane, r.inputRate, s.caseInfo.inputHandling,
                  s.inBuffer, {&r.inData, &r.inRowBytes, &r.inColumnBytes, &r.inPlaneBytes}))
        return e;

    r.maskData = nullptr;
    if (!pluginRectEmpty(r.maskRect)) {
        if (int16_t e = pixelsCheckRequest(s, r.maskRect, 0, 0, r.maskRate, 1, q)) return e;
        pixelsFillMask(s, q, s.maskBuffer);
        r.maskData = s.maskBuffer.data();
        r.maskRowBytes = static_cast<int32_t>(q.width);
    }

    void* outData = nullptr;
    const void* served = nullptr;
    if (int16_t e =
            serve(r.outRect, r.outLoPlane, r.outHiPlane, 0x10000, s.caseInfo.outputHandling,
                  s.outBuffer, {&served, &r.outRowBytes, &r.outColumnBytes, &r.outPlaneBytes}))
        return e;
    if (served) {
        outData = s.outBuffer.data();
        s.keptOutRect = q.rect;
        s.keptOutLo = q.lo;
        s.keptOutHi = q.hi;
        s.keptOutput = true;
    }
    r.outData = outData;
    return L8BF_NO_ERR;
}

}  // namespace

int16_t pluginAdvanceState() {
    // Called from the plug-in's frames as well as the host's: nothing may unwind through them.
    try {
        return advanceStateUnguarded();
    } catch (...) {
        return L8BF_ERR_MEM_FULL;
    }
}

}  // namespace JQ::Pinsel

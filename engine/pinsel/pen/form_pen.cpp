/*
 * Builds a pen's tip and the tables derived from it. setSize draws a cone into tipPlane;
 * rebuildTips reads that into tipSamples and derives the edge width, size variants, sub-pixel
 * copies, noise plane and sparse list, so a change to tipPlane takes effect only after it has run.
 * block can be overwritten from outside, and dataChanged then checks the size and rebuilds, while
 * tipRadius keeps the radius the current tip was built for. The remaining methods give dab
 * spacing, the radius under pressure, and outlines.
 */
#include "engine/pinsel/pen/form_pen.h"

#include <algorithm>
#include <cmath>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ::Pinsel {

namespace {

// Tips with more non-zero samples than this are rotated as planes, not splatted.
constexpr size_t kPenSparseLimit = 31;
constexpr int32_t kPenSubPixelMaxRadius = 20;
constexpr int32_t kPenVariantStep = 20;

// Length of the run of non-zero samples starting at the row's first non-zero sample; 0 when the
// row has none.
int32_t penFirstRun(const ValueGrid& g, int32_t y) {
    int32_t x = 0;
    while (x < g.width && g.at(x, y) == 0) ++x;
    int32_t n = 0;
    while (x + n < g.width && g.at(x + n, y) != 0) ++n;
    return n;
}

}  // namespace

FormPen::FormPen(float size, int32_t interval) {
    block.size = size;
    block.interval = interval;
    setSize(size);
}

FormPen::~FormPen() = default;
CWFormPen::~CWFormPen() = default;

uint8_t* FormPen::getData(int32_t* size) {
    if (size) *size = static_cast<int32_t>(sizeof(PenBlock));
    // The pointer leads straight into block, so after a write through it the tips are stale until
    // dataChanged runs.
    return reinterpret_cast<uint8_t*>(&block);
}

void FormPen::dataChanged() {
    const float r = block.size;
    // NaN compares false with both limits, so the range tests alone would let it through.
    if (!std::isfinite(r) || r < 0.5f || r > kLargestRadius) {
        // The block was overwritten by the reader: put back the size the tips were built for.
        block.size = tipRadius;
        throwError(errMalformed);
    }
    setSize(r);
}

void FormPen::readData(ARCBase& archive) {
    // dataChanged puts back only the size; this copy also restores interval, reserved and density
    // when reading throws.
    const PenBlock before = block;
    try {
        Obj::readData(archive);
    } catch (...) {
        block = before;
        throw;
    }
}

bool FormPen::previewIsFinal(Engine&) {
    return !pressureToOpacity && subPixelSteps <= 1 && !noise && !textureImage;
}

void FormPen::setSize(float r) {
    const auto n = static_cast<int32_t>(2.0f * r);
    ValueGrid cone(n, n);
    if (r == 0.5f) {
        cone.setUniform(0xFFFF);
    } else if (n > 0) {
        uint16_t* v = cone.ensure();
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t x = 0; x < n; ++x) {
                // Distances are taken from pixel centres. At r = 16 the sample (15,15) has dx = dy
                // = -0.5, e = 0.707 and the value 62639, so with an even diameter no sample
                // reaches 65535.
                const double dx = x - r + 0.5;
                const double dy = y - r + 0.5;
                const double e = std::sqrt(dx * dx + dy * dy);
                if (e <= r)
                    v[y * n + x] =
                        static_cast<uint16_t>(65535 - static_cast<int32_t>(e * 65535 / r));
            }
        }
    }
    tipPlane = std::make_unique<FBitmap16Bit>(n, n, 1);
    tipPlane->writeRectRaw({0, 0}, {0, 0}, n, n, cone, false);
    tipRadius = r;
    // Must be set before rebuildTips, which takes the variant sizes, the sub-pixel limit and the
    // noise size from it.
    block.size = r;
    rebuildTips(true);
}

void FormPen::prepareTip(bool subPixel) {
    // Goes back to the radius of the existing tip plane, so that the tables match the bitmap
    // whatever block.size held.
    block.size = tipRadius;
    rebuildTips(subPixel);
}

void CWFormPen::setSoftTip(float radius, float hardness, float aspect, float angle) {
    buildSoftTip(radius, hardness, aspect, angle);
}

void FormPen::rebuildTips(bool subPixel) {
    const int32_t w = tipPlane ? tipPlane->width : 0;
    const int32_t h = tipPlane ? tipPlane->height : 0;
    tipSamples = ValueGrid(w, h);
    if (tipPlane && w > 0 && h > 0) {
        tipSamples.ensure();
        tipPlane->readRectRaw({0, 0}, {0, 0}, w, h, tipSamples);
    }
    // The cached rotation was made from the old samples; without this rotatedDenseTip would go on
    // using it for the same angle.
    cacheValid_ = false;

    int32_t top = 0;
    int32_t bottom = 0;
    // Takes the run in the first non-empty row from the top, then from the bottom, and keeps the
    // shorter. For the r = 16 cone both are 8 samples wide.
    for (int32_t y = 0; y < h && top == 0; ++y) top = penFirstRun(tipSamples, y);
    for (int32_t y = h - 1; y >= 0 && bottom == 0; --y) bottom = penFirstRun(tipSamples, y);
    edgeWidth_ = std::max(std::min(top, bottom), 1);

    buildSizeVariants();
    subPixelTips.clear();
    subPixelSteps = 0;
    // The table holds steps x steps planes of the whole tip, hence the radius limit. Without it
    // subPixelSteps stays 0 and tipPlaneAt uses the unshifted tip.
    if (subPixel && tipPlane && block.size <= kPenSubPixelMaxRadius) buildSubPixelTips();
    buildNoise();
    buildSparseList();
}

// Pre-scaled tips for pressure-dependent sizes; above 50 pixels every second, above 100 every
// fourth step is skipped to bound the memory.
void FormPen::buildSizeVariants() {
    sizeVariants.clear();
    sizeVariantMade.clear();
    const auto d = static_cast<int32_t>(2.0f * block.size);
    if (d <= kPenVariantStep || !tipPlane || tipPlane->width <= 0) return;
    for (int32_t s = kPenVariantStep, k = 0; s < d; s += kPenVariantStep, ++k) {
        // The diameters made are 20, 40, 60, 100, 180, 260 and so on, as far as they lie below d.
        const bool skip = (s > 50 && k % 2 != 0) || (s > 100 && k % 4 != 0);
        ValueGrid scaled;
        if (!skip) {
            const std::unique_ptr<FBitmap> resized(createResized(
                *tipPlane, s, s, false, s > 100 ? resizeNearest : resizeInterpolate, nullptr));
            scaled = ValueGrid(s, s);
            scaled.ensure();
            if (resized) resized->readRectRaw({0, 0}, {0, 0}, s, s, scaled);
        }
        // Skipped sizes still get an empty entry, because scaledTip works out the diameter from
        // the index as 20 (k + 1).
        sizeVariants.push_back(std::move(scaled));
        sizeVariantMade.push_back(skip ? 0 : 1);
    }
}

void FormPen::buildSubPixelTips() {
    // Smaller tips get finer steps: radius 4 gives 16, radius 16 gives 4, and radius 20 is raised
    // to 3.
    const int32_t v = std::clamp(static_cast<int32_t>(20.0f - block.size), 3, 16);
    const int32_t w = tipSamples.width;
    const int32_t h = tipSamples.height;
    // s(x, y) of the tip with a zero border: indexes -1 .. w.
    const auto s = [&](int32_t x, int32_t y) -> double {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0 : tipSamples.at(x, y);
    };
    subPixelTips.reserve(static_cast<size_t>(v) * static_cast<size_t>(v));
    // Vertical phase outside, horizontal inside: tipPlaneAt computes its index in this order, so
    // the two must change together.
    for (int32_t i = 0; i < v; ++i) {
        const double py = static_cast<double>(i) / v;
        for (int32_t j = 0; j < v; ++j) {
            const double px = static_cast<double>(j) / v;
            ValueGrid plane(w + 1, h + 1);
            uint16_t* out = plane.ensure();
            for (int32_t y = 0; y <= h; ++y) {
                for (int32_t x = 0; x <= w; ++x) {
                    // The four weights add up to 1, so the sum fits 16 bits. The extra row and
                    // column take what the shift pushes over the edge.
                    const double sum = s(x, y - 1) * py * (1 - px) + s(x - 1, y - 1) * px * py +
                                       s(x - 1, y) * px * (1 - py) + s(x, y) * (1 - px) * (1 - py);
                    out[y * (w + 1) + x] = static_cast<uint16_t>(sum);
                }
            }
            subPixelTips.push_back(std::move(plane));
        }
    }
    subPixelSteps = v;
}

void FormPen::buildNoise() {
    noisePlanes.clear();
    // Leaves room for the random window of modulationPlane: at size 16 the side is 54, and the
    // window is 33 wide.
    const auto side = static_cast<int32_t>((block.size + 2.0f) * 3.0f);
    ValueGrid plane(side, side);
    if (side > 0) {
        uint16_t* v = plane.ensure();
        const size_t n = static_cast<size_t>(side) * static_cast<size_t>(side);
        for (size_t i = 0; i < n; ++i) v[i] = jqGlobal.nextNoise();
    }
    noisePlanes.push_back(std::move(plane));
    noiseRebuilt();
}

void FormPen::buildSparseList() {
    sparse = 1;
    sparseSamples.clear();
    for (int32_t y = 0; y < tipSamples.height; ++y) {
        for (int32_t x = 0; x < tipSamples.width; ++x) {
            const uint16_t value = tipSamples.at(x, y);
            if (value == 0) continue;
            // The 32nd non-zero sample ends the scan with an empty list and sparse = 0. A blank
            // tip keeps sparse = 1 with no samples.
            if (sparseSamples.size() == kPenSparseLimit) {
                sparseSamples.clear();
                sparse = 0;
                return;
            }
            sparseSamples.push_back({x, y, value});
        }
    }
}

float FormPen::spacing(int32_t pressure) {
    // 0.02 turns a percentage of the diameter into a factor on the radius: 25 at size 16 gives 8
    // pixels. The minimum of 1 applies before the pressure factors, so light pressure can return
    // less.
    const float s = std::max(static_cast<float>(block.interval) * block.size * 0.02f, 1.0f);
    if (pressure == 65535) return s;
    const float t = static_cast<float>(pressure) / 65535.0f;
    float r = s;
    if (pressureToSize) r = t * r;
    if (pressureToOpacity) r = r * (t + 1.0f) * 0.5f;
    return r;
}

bool FormPen::sizeFor(float& radius, int32_t pressure) {
    radius = block.size;
    if (pressureToSize) radius *= static_cast<float>(pressure) / 65535.0f;
    return true;
}

void FormPen::feedback(const TmpPoint& p, Array<GStroke*>& out, int32_t, int32_t, int32_t) {
    // The corner moves by the whole-pixel part of the radius while the box keeps the full
    // diameter: size 16.5 starts at p - 16 and is 33 wide.
    const auto t = static_cast<float>(static_cast<int32_t>(block.size));
    const TmpPoint corner{p.x - t, p.y - t};
    FRectF box;
    box.set(corner, {corner.x + 2.0f * block.size, corner.y + 2.0f * block.size}, false);
    // The array holds raw pointers, so release hands the new stroke over to whoever owns the
    // array's contents.
    out.add(std::make_unique<GStrokeOval>(box, 0).release());
}

void FormPen::outlineBetween(Engine&, const TmpPoint& p0, const TmpPoint& p1, TmpPolyPolygon& out) {
    TmpPolygon line(0);
    // The half pixel moves the line from the pixel corners to the pixel centres.
    line.add({p0.x + 0.5f, p0.y + 0.5f});
    line.add({p1.x + 0.5f, p1.y + 0.5f});
    out.add(line);
}

void FormPen::outline(Engine&, const FRectF& r, TmpPolyPolygon& out) {
    TmpPolygon point(0);
    point.add({r.x0, r.y0});
    point.add({r.x0, r.y0});
    out.add(point);
}

}  // namespace JQ::Pinsel

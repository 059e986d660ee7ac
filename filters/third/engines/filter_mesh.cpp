/*
 * Paints a woven mesh in bands of two strand widths, with strands coloured from averages of the
 * picture beneath them. processBand stores the band's position, then lays short cords, long
 * threads or both, and optionally fills the holes between them. Each strand takes mean source
 * colours, converts them to HSV and replaces only the value with a profile that makes it look
 * round. Cords change columns from band to band through bandIndex_, so bands have to arrive in
 * order after getMargins has reset it. Drawing routines may overhang the area because put drops
 * what falls outside.
 */
#include "filters/third/engines/filter_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/storage/ramp/color_hsv.h"
#include "filters/third/base/hsv_to_rgb.h"

namespace {

// The colour with its HSV value replaced.
std::array<uint16_t, 3> meshWithValue(const JQ::ColorHSV& hsv, float value) {
    JQ::ColorHSV shaded = hsv;
    shaded.value = value;
    return hsvToRgb(shaded);
}

JQ::ColorHSV meshHsv(const std::array<int32_t, 3>& c) {
    return JQ::rgbToHsvFloat(static_cast<uint16_t>(c[0]), static_cast<uint16_t>(c[1]),
                             static_cast<uint16_t>(c[2]));
}

// The cord's value along a strand of 3w: brightest in the middle, up to 55 darker at the ends.
std::vector<float> meshCordValues(float value, int32_t w) {
    // The value is raised by 30 percent before shading. With value 50 and w = 4, v is 65 and the
    // middle index 6: entry 6 gets 65, entry 0 gets 65 - 55 = 10.
    const float v = std::clamp(value * 1.3f, 0.0f, 100.0f);
    // The drop is limited to v itself, so the ends of dark cords reach 0 and not less.
    const float depth = std::min(v, 55.0f);
    const auto middle = static_cast<float>(3 * w / 2);
    std::vector<float> out(static_cast<size_t>(3 * w));
    for (int32_t k = 0; k < 3 * w; ++k) {
        const double a =
            std::fabs(middle - static_cast<float>(k)) / middle * 90.0 * 0.01745329277777778;
        out[static_cast<size_t>(k)] =
            std::clamp(v - depth * static_cast<float>(1.0 - std::cos(a)), 0.0f, 100.0f);
    }
    return out;
}

// The tent's value across a thread of width w: rising to the middle, falling after it.
std::vector<float> meshTentValues(float value, int32_t w) {
    // The rise is limited to 40 or to the value itself. With value 70 and w = 8 the entries are
    // 40, 50, 60, 70, 60, 50, 40, 30.
    const float high = std::min(value, 40.0f);
    const float step = high / static_cast<float>(std::max(w / 2, 1));
    float v = std::clamp(value - high, 0.0f, 100.0f);
    std::vector<float> out(static_cast<size_t>(w));
    for (int32_t i = 0; i < w; ++i) {
        v = std::clamp(i < w / 2 ? v + step : v - step, 0.0f, 100.0f);
        out[static_cast<size_t>(i)] = v;
    }
    return out;
}

}  // namespace

bool FilterMesh::initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                              uint16_t& opacity) {
    colour = JQ::FColorValue(JQ::FColor16(0, 0, 0, 0xFFFF));
    opacity = 0xFFFF;
    return true;
}

void FilterMesh::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                            int32_t& bandRows, int32_t& writeMode) {
    top = left = right = 0;
    // Cords start at row 0 and are three strands long, so they run one strand past the band of
    // two; verticalThread also samples the first row below the band.
    bottom = 3 * strandWidth;
    bandRows = 2 * strandWidth;
    writeMode = 1;
    // The stagger depends on the parity of this counter, so each run has to start again from 0.
    bandIndex_ = 0;
}

bool FilterMesh::rowInside(int32_t r) const {
    const int64_t row = int64_t{bandStart_} + r;
    return row >= 0 && row < areaHeight_;
}

// The colour is averaged over pixels that are not fully transparent, the opacity over all of them.
// Of four pixels, two opaque with red 40000 and two clear, the mean is red 40000 at opacity 32767.
FilterMesh::Mean FilterMesh::windowMean(int64_t first, int64_t step, int32_t count) const {
    Mean m;
    int64_t sum[3] = {}, opacity = 0;
    int32_t counted = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int64_t at = first + k * step;
        const uint16_t a = band_->srcOpacity[at];
        opacity += a;
        if (a == 0) continue;
        for (size_t i = 0; i < 3; ++i) sum[i] += band_->src[i][at];
        ++counted;
    }
    for (size_t i = 0; counted && i < 3; ++i) m.colour[i] = static_cast<int32_t>(sum[i] / counted);
    // A window clipped to nothing has a count of 0 or less and yields opacity 0.
    m.opacity = count > 0 ? static_cast<int32_t>(opacity / count) : 0;
    return m;
}

FilterMesh::Mean FilterMesh::rowMean(int32_t c, int32_t r) const {
    const int32_t first = std::max(c, 0);
    // A strand cut by the edge is averaged over its remaining pixels; the missing ones do not
    // count as transparent.
    const int32_t count = std::min(c + strandWidth, areaWidth_) - first;
    return windowMean(r * band_->stride + first, 1, count);
}

FilterMesh::Mean FilterMesh::columnMean(int32_t c, int32_t r) const {
    // Band row -bandStart_ is the area's row 0, so the window is cut to the area's rows, not to
    // the band's.
    const int32_t first = std::max(r, -bandStart_);
    const int32_t count = std::min(r + strandWidth, areaHeight_ - bandStart_) - first;
    return windowMean(first * band_->stride + c, band_->stride, count);
}

void FilterMesh::put(int32_t c, int32_t r, const std::array<uint16_t, 3>& colour, int32_t opacity) {
    if (c < 0 || c >= areaWidth_ || !rowInside(r)) return;
    const int64_t at = r * band_->stride + c;
    for (size_t i = 0; i < 3; ++i) band_->dst[i][at] = colour[i];
    band_->dstOpacity[at] = static_cast<uint16_t>(std::clamp(opacity, 0, 65535));
}

// One averaged row near the cord's middle colours the whole cord; only the value changes along its
// length. b may be negative for a cord that begins above the area.
void FilterMesh::shortVertical(int32_t c, int32_t b) {
    const int32_t w = strandWidth;
    int32_t e = std::max(b + 3 * w / 2, 0);
    // The last band may hold a single row: the sample row stays inside it.
    if (bandStart_ + e >= areaHeight_) e = std::max(areaHeight_ - bandStart_ - 2, 0);
    const Mean mean = rowMean(c, e);
    const JQ::ColorHSV hsv = meshHsv(mean.colour);
    const std::vector<float> values = meshCordValues(hsv.value, w);
    for (int32_t k = 0; k < 3 * w; ++k) {
        const int32_t r = b + k;
        if (int64_t{bandStart_} + r >= areaHeight_) break;
        // Rows above the area are skipped, not ended on, because later rows of the same cord can
        // still be inside.
        if (!rowInside(r)) continue;
        const auto colour = meshWithValue(hsv, values[static_cast<size_t>(k)]);
        for (int32_t x = c; x < c + w; ++x) put(x, r, colour, mean.opacity);
    }
}

void FilterMesh::shortHorizontal(int32_t c, int32_t b) {
    const int32_t w = strandWidth;
    // Below the area there is no row to average, and the window would have a negative count.
    if (int64_t{bandStart_} + b >= areaHeight_) return;
    // A cord starting at -2w has its middle left of the area, so column 0 is sampled instead.
    const int32_t x = std::clamp(c + 3 * w / 2, 0, areaWidth_ - 1);
    const Mean mean = columnMean(x, b);
    const JQ::ColorHSV hsv = meshHsv(mean.colour);
    const std::vector<float> values = meshCordValues(hsv.value, w);
    for (int32_t k = 0; k < 3 * w; ++k) {
        if (c + k < 0 || c + k >= areaWidth_) continue;
        const auto colour = meshWithValue(hsv, values[static_cast<size_t>(k)]);
        for (int32_t r = b; r < b + w; ++r) put(c + k, r, colour, mean.opacity);
    }
}

namespace {

// t A + (1 - t) B per channel, and the opacities alike.
FilterMesh::Mean meshBlend(const FilterMesh::Mean& a, const FilterMesh::Mean& b, float t) {
    FilterMesh::Mean m;
    for (size_t i = 0; i < 3; ++i)
        m.colour[i] = static_cast<int32_t>(t * static_cast<float>(a.colour[i]) +
                                           (1.0f - t) * static_cast<float>(b.colour[i]));
    m.opacity = static_cast<int32_t>((1.0f - t) * static_cast<float>(b.opacity) +
                                     t * static_cast<float>(a.opacity));
    return m;
}

}  // namespace

// Draws one segment of an unbroken thread, blending from the mean at its start to the mean two
// strands on, with the tent profile across its rows.
void FilterMesh::horizontalThread(int32_t c, int32_t b) {
    const int32_t w = strandWidth;
    if (int64_t{bandStart_} + b >= areaHeight_) return;
    const Mean a = columnMean(c, b);
    const Mean z = columnMean(std::min(c + 2 * w, areaWidth_ - 1), b);
    for (int32_t k = 0; k < 2 * w && c + k < areaWidth_; ++k) {
        // Dividing by 2w - 1 makes the last pixel exactly the end colour, which is also the next
        // segment's start: for w = 4, t goes from 1 at k = 0 to 0 at k = 7.
        const float t = 1.0f - static_cast<float>(k) / static_cast<float>(2 * w - 1);
        const Mean m = meshBlend(a, z, t);
        const JQ::ColorHSV hsv = meshHsv(m.colour);
        const std::vector<float> values = meshTentValues(hsv.value, w);
        for (int32_t r = b; r < b + w; ++r)
            put(c + k, r, meshWithValue(hsv, values[static_cast<size_t>(r - b)]), m.opacity);
    }
}

void FilterMesh::verticalThread(int32_t c) {
    const int32_t w = strandWidth;
    int32_t lower = 2 * w;
    // Near the bottom the lower sample moves up to the area's second last row: a final band of 5
    // rows with w = 4 uses row 3, not row 8.
    if (int64_t{bandStart_} + 2 * w >= areaHeight_)
        lower = std::max(areaHeight_ - bandStart_ - 2, 0);
    const Mean a = rowMean(c, 0);
    const Mean z = rowMean(c, lower);
    for (int32_t k = 0; k < 2 * w; ++k) {
        const float t = 1.0f - static_cast<float>(k) / static_cast<float>(2 * w - 1);
        const Mean m = meshBlend(a, z, t);
        const JQ::ColorHSV hsv = meshHsv(m.colour);
        const std::vector<float> values = meshTentValues(hsv.value, w);
        for (int32_t x = c; x < c + w; ++x)
            put(x, k, meshWithValue(hsv, values[static_cast<size_t>(x - c)]), m.opacity);
    }
}

// Fills a hole with a bilinear gradient between its four corner pixels, darkened to 40 percent.
// Corners beyond the area are pulled back to its last column or row.
void FilterMesh::holeBlock(int32_t c) {
    const int32_t w = strandWidth;
    if (bandStart_ >= areaHeight_) return;
    const int32_t c2 = std::min(c + w - 1, areaWidth_ - 1);
    const int32_t r2 = std::min(w - 1, areaHeight_ - bandStart_ - 1);
    // The order is top left, top right, bottom left, bottom right, and weight below must keep the
    // same order.
    const int32_t corners[4][2] = {{c, 0}, {c2, 0}, {c, r2}, {c2, r2}};
    std::array<std::array<int32_t, 3>, 4> colour{};
    std::array<float, 4> opacity{};
    for (size_t k = 0; k < 4; ++k) {
        const int64_t at = corners[k][1] * band_->stride + corners[k][0];
        for (size_t i = 0; i < 3; ++i)
            colour[k][i] = static_cast<int32_t>(0.4f * static_cast<float>(band_->src[i][at]));
        opacity[k] = band_->srcOpacity[at];
    }
    const bool allClear = opacity[0] == 0 && opacity[1] == 0 && opacity[2] == 0 && opacity[3] == 0;
    for (int32_t i = 0; i < w; ++i)
        for (int32_t m = 0; m < w; ++m) {
            const float fx = static_cast<float>(m) / static_cast<float>(w);
            const float fy = static_cast<float>(i) / static_cast<float>(w);
            const float weight[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            // With four clear corners the hole becomes opaque black; otherwise its opacity follows
            // the blend of the corners.
            if (allClear) {
                put(c + m, i, {0, 0, 0}, 65535);
                continue;
            }
            float alpha = 0, share = 0;
            float sum[3] = {};
            for (size_t k = 0; k < 4; ++k) {
                alpha += weight[k] * opacity[k];
                // Colours are weighted by opacity and later divided by the total share, so clear
                // corners fade the hole without tinting it. With only the top left corner opaque
                // at a darkened 20000, the point halfway along the top keeps 20000 at opacity
                // 32767.
                const float part = weight[k] * opacity[k] / 65535.0f;
                share += part;
                for (size_t ch = 0; ch < 3; ++ch)
                    sum[ch] += part * static_cast<float>(colour[k][ch]);
            }
            // Only transparent corners carrying weight leave no colour: black.
            std::array<uint16_t, 3> out{};
            for (size_t ch = 0; share > 0 && ch < 3; ++ch)
                out[ch] = static_cast<uint16_t>(std::clamp(sum[ch] / share, 0.0f, 65535.0f));
            put(c + m, i, out, static_cast<int32_t>(alpha));
        }
}

bool FilterMesh::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    // The pointer refers to the caller's band and is set anew on each call, before any helper uses
    // it.
    band_ = &band;
    areaWidth_ = band.width;
    areaHeight_ = band.area.bottom - band.area.top + 1;
    bandStart_ = band.originY - band.area.top;
    const int32_t w = strandWidth;
    const bool odd = bandIndex_ % 2 != 0;
    auto verticalStrands = [&] {
        // These cords would have begun in the band above the first one; only their last strand
        // width of rows is visible.
        if (bandIndex_ == 0)
            for (int32_t c = 3 * w; c < areaWidth_; c += 4 * w) shortVertical(c, -2 * w);
        // For w = 8 the cords stand at columns 8, 40, 72 in even bands and at 24, 56, 88 in odd
        // ones.
        for (int32_t c = odd ? 3 * w : w; c < areaWidth_; c += 4 * w) shortVertical(c, 0);
    };
    auto horizontalStrands = [&] {
        for (int32_t c = odd ? 0 : -2 * w; c < areaWidth_; c += 4 * w) shortHorizontal(c, w);
    };
    // In the cross weave the cords leave gaps for each other, so over and under come from the
    // layout. In the other two the continuous threads must be drawn second, because they cover the
    // cords where they cross.
    if (weave == meshCross) {
        verticalStrands();
        horizontalStrands();
    } else if (weave == meshHorizontal) {
        verticalStrands();
        for (int32_t c = 0; c < areaWidth_; c += 2 * w) horizontalThread(c, w);
    } else {
        horizontalStrands();
        for (int32_t c = w; c < areaWidth_; c += 2 * w) verticalThread(c);
    }
    if (holeGradation)
        for (int32_t c = 0; c < areaWidth_; c += 2 * w) holeBlock(c);
    // Advances only after the whole band is drawn, since the first-band test and the parity above
    // both read it.
    ++bandIndex_;
    return true;
}

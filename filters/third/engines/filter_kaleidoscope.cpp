/*
 * Folds the picture into mirrored wedges in two passes, one row per call. Pass 0 copies the whole
 * area into one buffer; pass 1 asks the geometry for the source points of each row and samples
 * that buffer. The geometry stretches the area's shorter side so that directions are measured on a
 * circle, and shrinks the result back afterwards. setParams must come before the run, and the
 * first row of pass 0 sets up the sizes and buffers that pass 1 relies on.
 */
#include "filters/third/engines/filter_kaleidoscope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/third/base/sample_bilinear.h"

void KaleidoscopeGeometry::setArea(int32_t width, int32_t height) {
    cx = static_cast<float>(width - 1) * 0.5f;
    cy = static_cast<float>(height - 1) * 0.5f;
    // cx and cy are divisors later on, so a side of one pixel must not leave them at 0.
    if (cx == 0.0f) cx = 1.0f;
    if (cy == 0.0f) cy = 1.0f;
    const int32_t w = std::max(width, 0);
    columnDx_.resize(static_cast<size_t>(w));
    columnShare_.resize(static_cast<size_t>(w));
    columnsMirrored_ = true;
    for (int32_t i = 0; i < w; ++i) {
        const float x = static_cast<float>(i), mirror = static_cast<float>(w - 1 - i);
        float dx = x - cx;
        // Only the shorter half-side is stretched: with cx = 50 and cy = 100, a dx of 50 becomes
        // 100. mapRow does the same to dy when cx is the larger.
        if (!(cx > cy)) dx = dx * cy / cx;
        columnDx_[static_cast<size_t>(i)] = dx;
        columnShare_[static_cast<size_t>(i)] = std::fabs(x - cx) / cx;
        if (mirror - cx != -(x - cx)) columnsMirrored_ = false;
    }
    // A second loop because each column is compared with its partner, which must already be
    // filled. The match has to be exact, since mapRow reuses one column's angle and length for the
    // other.
    for (int32_t i = 0; i < w; ++i)
        if (columnDx_[static_cast<size_t>(w - 1 - i)] != -columnDx_[static_cast<size_t>(i)])
            columnsMirrored_ = false;
}

void KaleidoscopeGeometry::mapRow(int32_t y, std::span<float> sx, std::span<float> sy) const {
    const auto yf = static_cast<float>(y);
    float dy = cy - yf;
    if (cx > cy) dy = dy * cx / cy;
    const float r0 = cx > cy ? cx : cy;
    const float rowShare = std::fabs(cy - yf) / cy;
    // With two segments of 180 degrees the upper and lower halves differ, so a folded lower corner
    // must stay below. With four or more, each quadrant repeats the same wedge and all corners can
    // fold into the upper right.
    const bool lowerHalf = divisions == 1 && yf > cy;
    // The shortest length bounds the writes; the pairing counts from w, so the spans should cover
    // the full width.
    const auto w = static_cast<int32_t>(std::min({columnDx_.size(), sx.size(), sy.size()}));
    // Columns x and W - 1 - x have opposite dx and the same dy: one atan2 and one length serve
    // both (atan2 is odd in its first argument), and a folded pair meets at one point.
    for (int32_t i = 0; i < w; ++i) {
        const int32_t m = w - 1 - i;
        // Past the middle, the columns were already filled as partners.
        if (columnsMirrored_ && m < i) break;
        const auto at = static_cast<size_t>(i), partner = static_cast<size_t>(m);
        float dx = columnDx_[at], rowDy = dy;
        const bool folded = reflect == 1 && columnShare_[at] + rowShare > 1.0f;
        if (folded) {
            // Mirrors the point across the diamond's edge: with r0 = 100, (80, 60) has shares
            // adding up to 1.4 and moves to (40, 20), where they add up to 0.6.
            const float ax = std::fabs(dx), ay = std::fabs(dy);
            dx = r0 - ay;
            rowDy = lowerHalf ? ax - r0 : r0 - ax;
        }
        const float turn = std::atan2(dx, rowDy);
        const float r = std::sqrt(dx * dx + rowDy * rowDy);
        sourcePoint(turn, r, sx[at], sy[at]);
        if (!columnsMirrored_ || m == i) continue;
        if (folded) {
            sx[partner] = sx[at];
            sy[partner] = sy[at];
        } else {
            sourcePoint(-turn, r, sx[partner], sy[partner]);
        }
    }
}

void KaleidoscopeGeometry::sourcePoint(float turn, float r, float& sx, float& sy) const {
    float t = turn;
    // Radians to degrees; zero is left out because it would be a divisor.
    if (t != 0.0f) t = 180.0f / (3.1415927f / t);
    // Adding 360 to a tiny negative angle can round to exactly 360. That gives an even k and a
    // remainder of 0, the same as angle 0.
    if (t < 0.0f) t += 360.0f;
    const auto k = static_cast<int32_t>(t / segmentAngle);
    auto f = static_cast<double>(kaleidoscopeRemainder(t, segmentAngle));
    // Odd segments run backwards so that neighbours meet at the same source. With segments of
    // 22.5, t = 30 gives k = 1 and f = 7.5, turned into 15; an angle of 45 then makes it 60
    // degrees.
    if (k % 2 == 1) f = segmentAngle - f;
    const auto at = static_cast<float>((f + angle) * 0.01745329277777778);
    float ox = r * std::sin(at), oy = r * std::cos(at);
    // Undoes the stretch on the axis that received it.
    if (cx > cy)
        oy = oy * cy / cx;
    else
        ox = ox * cx / cy;
    sx = cx + ox;
    sy = cy - oy;
}

int32_t kaleidoscopeAngle(float recordAngle) {
    if (!std::isfinite(recordAngle)) return 0;
    // Converting a double outside the target's range is undefined, so the value is limited before
    // the cast.
    const double held = std::clamp(static_cast<double>(recordAngle), -2147483648.0, 2147483647.0);
    int64_t a = static_cast<int64_t>(held);
    // -400 becomes -40 and then 320, while 725 loses a single turn and stays 365; the sine and
    // cosine accept either.
    if (a < 0) a += 360;
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    // Far beyond a turn (only from records the dialog never writes) the result stays an int32.
    return static_cast<int32_t>(std::clamp<int64_t>(a, INT32_MIN, INT32_MAX));
}

void FilterKaleidoscope::setParams(int32_t divisions, int32_t angle, int32_t reflect) {
    geometry_.divisions = std::clamp(divisions, 1, 10);
    // Uses the limited value, so the shift stays between 2 and 1024 segments; 3 divisions give 45
    // degrees.
    geometry_.segmentAngle = 360.0f / static_cast<float>(1 << geometry_.divisions);
    geometry_.angle = angle;
    geometry_.reflect = reflect;
}

void FilterKaleidoscope::getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows,
                                    int32_t&) {
    // processBand counts calls as rows, so a band must be exactly one row.
    bandRows = 1;
    rowCounter_ = 0;
}

bool FilterKaleidoscope::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    // Each pass starts again at the area's top row, and the counter has to follow.
    if (band.originY == band.area.top) rowCounter_ = 0;
    if (passIndex == 0 && rowCounter_ == 0) {
        width_ = std::abs(band.area.right - band.area.left) + 1;
        height_ = std::abs(band.area.bottom - band.area.top) + 1;
        geometry_.setArea(width_, height_);
        // The limit matches the fixed sample array in sampleRow.
        channels_ = std::min(band.channels, kSampleMaxChannels);
        // The whole area is kept because a pixel in pass 1 can come from any row.
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                           static_cast<size_t>(channels_ + 1),
                       0);
        sourceX_.assign(static_cast<size_t>(width_), 0.0f);
        sourceY_.assign(static_cast<size_t>(width_), 0.0f);
    }
    if (rowCounter_ < height_) {
        if (passIndex == 0) {
            const auto w = static_cast<size_t>(width_);
            const size_t planes = static_cast<size_t>(channels_) + 1;
            uint16_t* row = pixels_.data() + static_cast<size_t>(rowCounter_) * planes * w;
            // Each pixel's values side by side, so that a sample's four pixels share few cache
            // lines.
            for (size_t c = 0; c < static_cast<size_t>(channels_); ++c) {
                const uint16_t* from = band.src[c];
                for (size_t i = 0; i < w; ++i) row[i * planes + c] = from[i];
            }
            for (size_t i = 0; i < w; ++i)
                row[i * planes + static_cast<size_t>(channels_)] = band.srcOpacity[i];
        } else {
            sampleRow(band);
        }
    }
    ++rowCounter_;
    return true;
}

void FilterKaleidoscope::sampleRow(const EffectBand& band) {
    geometry_.mapRow(rowCounter_, sourceX_, sourceY_);
    const size_t planes = static_cast<size_t>(channels_) + 1;
    // The strides count values, not bytes: with three channels a pixel takes 4 and a row 4 * W.
    const SampleImage image{pixels_.data(),
                            width_,
                            height_,
                            channels_,
                            static_cast<int64_t>(planes * static_cast<size_t>(width_)),
                            static_cast<int64_t>(planes),
                            1};
    uint16_t out[kSampleMaxChannels + 1];
    for (int32_t i = 0; i < width_; ++i) {
        const auto at = static_cast<size_t>(i);
        // Only a partner to the left is reused, since its output is already written.
        const auto partner = static_cast<size_t>(width_ - 1 - i);
        if (partner < at && sourceX_[partner] == sourceX_[at] &&
            sourceY_[partner] == sourceY_[at]) {
            // The same source point as a column already done (folded corners pair up).
            for (int32_t c = 0; c < channels_; ++c)
                band.dst[static_cast<size_t>(c)][at] = band.dst[static_cast<size_t>(c)][partner];
            band.dstOpacity[at] = band.dstOpacity[partner];
            continue;
        }
        sampleMirrored(image, sourceX_[at], sourceY_[at], out);
        for (int32_t c = 0; c < channels_; ++c) band.dst[static_cast<size_t>(c)][at] = out[c];
        band.dstOpacity[at] = out[channels_];
    }
}

/*
 * Builds a one-row ramp bitmap from two colours. createGradationBitmap first has
 * gradationSegmentWidths lay out the segments, then walks them from left to right, taking each
 * column's parameter from gradationSegmentParams and its colour from ColumnColours, and writes the
 * gathered channel rows in one call. Sizes are checked in the widths step, so the allocations and
 * the column index after it rely on those widths being non-negative and bounded.
 */
#include "engine/storage/ramp/gradation_bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/storage/ramp/gradation.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace JQ {

std::vector<int32_t> gradationSegmentWidths(bool reflect, double ratio, int32_t repeats,
                                            int32_t widthKind, int32_t baseWidth) {
    // Doubled in 64 bits so a large repeats cannot overflow; the count is bounded before the
    // vector is allocated.
    const int64_t n = reflect ? int64_t{2} * repeats : repeats;
    if (n <= 0 || n > kMaxRampWidth || baseWidth < 0) return {};
    // Widths in double: a preset's ratio must not reach an integer conversion out of range.
    std::vector<double> widths(static_cast<size_t>(n), static_cast<double>(baseWidth));
    const auto count = static_cast<size_t>(n);
    auto grow = [&](size_t steps, auto&& place) {
        // The power runs on unrounded and each width is truncated separately: base 5 and ratio 1.5
        // give 5, 7 and 11, not 5, 7 and 10.
        double power = 1.0;
        for (size_t k = 0; k < steps; ++k) {
            place(k, std::trunc(baseWidth * power));
            power *= ratio;
        }
    };
    // Rounded up so that an odd count includes its middle segment. Five segments with base 10 and
    // ratio 2 become 10, 20, 40, 20, 10 for kind 3 and 40, 20, 10, 20, 40 for kind 4.
    const size_t half = (count + 1) / 2;
    switch (widthKind) {
        case 1:
            grow(count, [&](size_t k, double w) { widths[count - 1 - k] = w; });
            break;
        case 2:
            grow(count, [&](size_t k, double w) { widths[k] = w; });
            break;
        case 3:
            grow(half, [&](size_t k, double w) { widths[k] = widths[count - 1 - k] = w; });
            break;
        case 4:
            grow(half,
                 [&](size_t k, double w) { widths[half - 1 - k] = widths[count - half + k] = w; });
            break;
        default:
            break;
    }
    double total = 0;
    for (double w : widths) {
        if (!std::isfinite(w) || w < 0) return {};
        total += w;
        // Holding the total to the limit also bounds each width, so the conversion to int32_t
        // below stays in range.
        if (total > static_cast<double>(kMaxRampWidth)) return {};
    }
    if (total <= 0) return {};
    std::vector<int32_t> out(count);
    std::transform(widths.begin(), widths.end(), out.begin(),
                   [](double w) { return static_cast<int32_t>(w); });
    return out;
}

std::vector<float> gradationSegmentParams(float mid, int32_t w, bool mirrored) {
    std::vector<float> params(static_cast<size_t>(std::max(w, 0)), 0.0f);
    if (w <= 0) return params;
    // Outside 0 .. 1 the curve leaves the segment's columns.
    if (!(mid >= 0.0f)) mid = 0.0f;
    mid = std::min(mid, 1.0f);
    // x rises at most three times as fast as s, so 4 * w samples move less than one column per
    // step and no column is skipped. Several samples may fall in one column and the last one
    // stays: for w = 1 that is t = 1, the end colour.
    const int32_t samples = 4 * w;
    const auto last = static_cast<float>(samples - 1);
    for (int32_t i = 0; i < samples; ++i) {
        const float s = static_cast<float>(i) / last;
        const float cube = s * s * s;
        // With mid = 0.5 the two curves are the same, so t equals x. In general t = 0.5 falls at x
        // = 0.125 + 0.75 * mid, which is 0.3125 for mid = 0.25.
        const float x = cube + 3.0f * mid * s * (1.0f - s);
        const float t = cube + 1.5f * s * (1.0f - s);
        int32_t column = static_cast<int32_t>(static_cast<float>(w - 1) * x);
        column = std::clamp(column, 0, w - 1);
        if (mirrored) column = w - 1 - column;
        params[static_cast<size_t>(column)] = t;
    }
    return params;
}

namespace {

std::unique_ptr<FBitmap> newRampBitmap(int32_t width, int32_t channels) {
    if (channels == 1)
        return std::unique_ptr<FBitmap>(FBitmap::createPlane(width, 1, 0, 16, nullptr));
    if (channels == 3) return std::make_unique<FBitmapRGB>(width, 1, 0, 16, true);
    auto node = std::make_unique<FBitmapMLT>(width, 1, 0);
    for (int32_t i = 0; i < channels; ++i) {
        const int32_t slot = node->appendPlane(false);
        node->setPlane(slot, FBitmap::createPlane(width, 1, 0, 16, nullptr), false);
    }
    return node;
}

// Colour of one column by the space.
class ColumnColours {
  public:
    ColumnColours(const PixVec& start, const PixVec& end, int32_t space)
        : start_(start), end_(end), space_(space) {
        const bool longWay = space == gradationHlsLongWay || space == gradationHsvLongWay;
        if (space == gradationHls || space == gradationHlsLongWay)
            hls_.setColors(start, end, longWay);
        if (space == gradationHsv || space == gradationHsvLongWay)
            hsv_.setColors(start, end, longWay);
    }

    PixVec at(float t) const {
        switch (space_) {
            case gradationHls:
            case gradationHlsLongWay:
                return hls_.colorAt(t);
            case gradationHsv:
            case gradationHsvLongWay:
                return hsv_.colorAt(t);
            default:
                break;
        }
        // Here each channel is blended, including those past the third, which the hue spaces copy
        // from the start colour.
        PixVec out = start_;
        for (int32_t c = 0; c < out.size(); ++c) {
            const double v = (1.0 - t) * start_.get(c) + static_cast<double>(t) * end_.get(c);
            *out.at(c) = static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
        }
        return out;
    }

  private:
    // Held by reference, so both colours must outlive this object.
    const PixVec& start_;
    const PixVec& end_;
    int32_t space_;
    GradationHLS hls_;
    GradationHSV hsv_;
};

}  // namespace

// The end colour comes first here, while ColumnColours takes the start first.
FBitmap* createGradationBitmap(const PixVec& endColour, const PixVec& startColour, bool reflect,
                               float mid, float ratio, int32_t repeats, int32_t widthKind,
                               int32_t space, int32_t baseWidth) {
    const int32_t channels = startColour.size();
    if (channels != endColour.size() || channels == 0) return nullptr;
    const std::vector<int32_t> widths =
        gradationSegmentWidths(reflect, ratio, repeats, widthKind, baseWidth);
    if (widths.empty()) return nullptr;
    int32_t total = 0;
    for (int32_t w : widths) total += w;

    std::unique_ptr<FBitmap> ramp = newRampBitmap(total, channels);
    std::vector<std::vector<uint16_t>> rows(static_cast<size_t>(channels),
                                            std::vector<uint16_t>(static_cast<size_t>(total)));
    const ColumnColours colours(startColour, endColour, space);
    size_t column = 0;
    for (size_t segment = 0; segment < widths.size(); ++segment) {
        // With reflect the odd segments run back from end to start, so segments 0 and 1 meet at
        // the end colour.
        const bool mirrored = reflect && segment % 2 == 1;
        for (float t : gradationSegmentParams(mid, widths[segment], mirrored)) {
            const PixVec colour = colours.at(t);
            for (int32_t c = 0; c < channels; ++c)
                rows[static_cast<size_t>(c)][column] = colour.get(c);
            ++column;
        }
    }
    std::vector<uint16_t*> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    ramp->putRow({0, 0}, total, rowPointers.data(), false);
    return ramp.release();
}

}  // namespace JQ

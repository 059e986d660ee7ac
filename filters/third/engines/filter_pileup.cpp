/*
 * Covers a ground of paper colour with randomly placed pieces, band by band. setSize derives the
 * piece sizes and the band height, getMargins asks for room for pieces that reach past the band,
 * and processBand lays two staggered rows of pieces per band. Each piece takes its colour from the
 * source and is written with its shadow to the destination through PileupBand, so later pieces
 * cover earlier ones. The order of the random draws decides the result, and the triangle counter
 * is the one state shared between runs.
 */
#include "filters/third/engines/filter_pileup.h"

#include <algorithm>
#include <cmath>

#include "filters/common/runtime_random.h"

std::atomic<int32_t> FilterPileup::triangles_{0};

int32_t FilterPileup::triangleCount() {
    return triangles_.load();
}

// An even count makes the next triangle one with its right angle at the top left, an odd count one
// with it at the bottom left.
void FilterPileup::setTriangleCount(int32_t count) {
    triangles_.store(count);
}

void FilterPileup::setSize(int32_t size, bool scattered) {
    // The lower bound of 6 also keeps the divisions by the size valid and leaves maxSize above
    // minSize, which the random modulus in processBand needs: 6 gives 3 and 9.
    baseSize = std::clamp(size, 6, 200);
    scatter = scattered;
    currentSize = baseSize;
    bandRowCount = baseSize;
    if (scatter) {
        minSize = baseSize / 2;
        maxSize = static_cast<int32_t>(baseSize * 1.5);
        // The band height follows the largest piece, so the margins built from it suit every size
        // drawn: 16 gives pieces from 8 and a band of 24 rows.
        bandRowCount = maxSize;
    }
}

bool FilterPileup::initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                                uint16_t& opacity) {
    colour = JQ::FColorValue(JQ::FColor16(paperColour[0], paperColour[1], paperColour[2], 0xFFFF));
    opacity = 0xFFFF;
    return true;
}

void FilterPileup::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                              int32_t& bandRows, int32_t& writeMode) {
    // These two band heights above and below are the same rows that PileupBand::pixel accepts;
    // change both together.
    top = bottom = 2 * bandRowCount;
    left = right = 0;
    bandRows = bandRowCount;
    writeMode = 1;
}

namespace {

using PileupColour = std::array<uint16_t, 3>;

// The band's buffers as the pieces see them: reads clamped to the area, writes kept inside it
// and inside the rows the margins hold.
struct PileupBand {
    const EffectBand& band;
    int32_t w, h, firstRow, rows;

    PileupColour sample(int32_t x, int32_t y) const {
        x = std::clamp(x, 0, w - 1);
        // y counts from the band's first row, so it is clamped in area rows and then taken back.
        // The result may be negative and point into the upper margin.
        const int64_t at = (std::clamp(y + firstRow, 0, h - 1) - firstRow) * band.stride + x;
        if (band.srcOpacity[at] == 0) return {0, 0, 0};
        return {band.src[0][at], band.src[1][at], band.src[2][at]};
    }
    uint16_t* pixel(int32_t x, int32_t y, size_t c) const {
        // A null result makes the callers skip the pixel, so pieces may hang over any side of the
        // area.
        if (x < 0 || x >= w || y + firstRow < 0 || y + firstRow >= h) return nullptr;
        if (y < -2 * rows || y >= 3 * rows) return nullptr;
        return band.dst[c] + y * band.stride + x;
    }
    void darken(int32_t x, int32_t y, float keep) const {
        for (size_t c = 0; c < 3; ++c)
            if (uint16_t* p = pixel(x, y, c)) *p = static_cast<uint16_t>(keep * float(*p));
    }
    void halve(int32_t x, int32_t y) const {
        for (size_t c = 0; c < 3; ++c)
            if (uint16_t* p = pixel(x, y, c)) *p = static_cast<uint16_t>(float(*p) * 0.5f);
    }
    void cover(int32_t x, int32_t y, float k, const PileupColour& colour) const {
        for (size_t c = 0; c < 3; ++c)
            if (uint16_t* p = pixel(x, y, c))
                *p = static_cast<uint16_t>((1.0f - k) * float(*p) + k * float(colour[c]));
    }
    void paint(int32_t x, int32_t y, const PileupColour& colour) const {
        for (size_t c = 0; c < 3; ++c)
            if (uint16_t* p = pixel(x, y, c)) *p = colour[c];
    }
};

// Averages a cross of five pixels at the piece's centre, not the whole surface it covers. At the
// area's border the clamped reads count the border pixel again. The sum is 32-bit because five
// channel values overflow 16 bits.
PileupColour pileupMean(const PileupBand& b, int32_t x, int32_t y) {
    const PileupColour s[5] = {b.sample(x, y), b.sample(x - 1, y), b.sample(x + 1, y),
                               b.sample(x, y - 1), b.sample(x, y + 1)};
    PileupColour out{};
    for (size_t c = 0; c < 3; ++c)
        out[c] =
            static_cast<uint16_t>((int32_t{s[0][c]} + s[1][c] + s[2][c] + s[3][c] + s[4][c]) / 5);
    return out;
}

}  // namespace

bool FilterPileup::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    const PileupBand b{band, band.width, band.area.bottom - band.area.top + 1,
                       band.originY - band.area.top, bandRowCount};
    int32_t n = b.w / baseSize + 1;
    float spacing;
    if (scatter) {
        // Width 100 and base size 16 give n = 7. Scattered, that becomes 18 pieces about 6 pixels
        // apart; otherwise 14 pieces 8 apart. Either way the row spans the width with much
        // overlap.
        n = static_cast<int32_t>(n * 2.67);
        spacing = float(baseSize) * 0.37735849056603776f;
    } else {
        n *= 2;
        spacing = float(bandRowCount) * 0.5f;
    }
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t j = 0; j < n; ++j) {
            // Separate statements fix the order of the two draws, x before y; within one
            // expression C++ would leave it open.
            const int32_t a = runtimeRandom();
            const int32_t bb = runtimeRandom();
            const auto px = static_cast<int32_t>(float(a % (2 * baseSize)) + float(j) * spacing -
                                                 float(baseSize));
            const auto py = static_cast<int32_t>(float(bb % (2 * baseSize)) + float(r) * spacing -
                                                 float(baseSize));
            const PileupColour colour = pileupMean(b, px, py);
            // maxSize itself is not reached: base size 16 draws 8 to 23. This draw happens only
            // when scattered, so the setting also shifts the random sequence for all that follows.
            if (scatter) currentSize = minSize + runtimeRandom() % (maxSize - minSize);
            const int32_t c = currentSize;
            if (pieceType == 1) {
                const int32_t o = (runtimeRandom() & 1) ? c / 4 : c / 2;
                // An even size has no middle pixel, so the far side stops one short: 16 runs from
                // -8 to 7, while 7 runs from -3 to 3.
                const int32_t last = c % 2 == 0 ? c / 2 - 1 : c / 2;
                for (int32_t dy = -(c / 2); dy <= last; ++dy)
                    for (int32_t dx = -(c / 2); dx <= last; ++dx) {
                        // Shadow comes before paint. The scan moves right and down, so shadow that
                        // falls inside the square is painted over later and only the part beyond
                        // it stays dark.
                        b.halve(px + dx + o, py + dy + o);
                        b.paint(px + dx, py + dy, colour);
                    }
            } else if (pieceType == 2) {
                const int32_t half = c / 2;
                const int32_t last = c % 2 == 0 ? half - 1 : half;
                const int32_t o = (runtimeRandom() & 1) ? c / 4 : half;
                const bool upper = triangles_.load() % 2 == 0;
                for (int32_t dy = -half; dy <= last; ++dy) {
                    // For size 4 the upper form has rows of 4, 3, 2 and 1 pixels, the other form
                    // 1, 2, 3 and 4.
                    const int32_t right = upper ? last - (dy + half) : dy;
                    for (int32_t dx = -half; dx <= right; ++dx) {
                        b.halve(px + dx + o, py + dy + o);
                        b.paint(px + dx, py + dy, colour);
                    }
                }
                triangles_.fetch_add(1);
            } else {  // round, also for types outside 0..2
                const int32_t hh = c / 2 + 1;
                const int32_t o = (runtimeRandom() & 1) ? hh / 2 : hh;
                const float rad = float(c) * 0.5f;
                for (int32_t dy = -(c / 2) - 1; dy <= hh; ++dy)
                    for (int32_t dx = -(c / 2) - 1; dx <= hh; ++dx) {
                        const float dist = std::sqrt(float(dx * dx + dy * dy));
                        if (rad <= dist) continue;
                        // k is the depth inside the rim, and its last pixel fades out. For size 16
                        // the radius is 8: at distance 7.5 the piece covers half and its shadow
                        // keeps 0.75 of the ground, while from 7 inwards it covers fully and the
                        // shadow halves.
                        const float k = rad - dist;
                        const float shade = k >= 1.0f ? 0.5f : k * 0.5f;
                        const float coverage = k >= 1.0f ? 1.0f : k;
                        b.darken(px + dx + o, py + dy + o, 1.0f - shade);
                        b.cover(px + dx, py + dy, coverage, colour);
                    }
            }
        }
    return true;
}

/*
 * Takes a matte colour out of image tiles, swaps it for a replacement, or adds it under
 * transparent pixels. Each kernel first leaves if no pixel can change, then builds a MatteWork
 * that makes the image and alpha writable and prepares the read rows, and finally walks the
 * samples. In the removing kernels gather must run for a pixel before similarity, replaceShare or
 * removeShare, because these read the values it stored. Shares, alphas and similarities all use
 * the 65535 scale.
 */
#include "engine/color/similarity/matte_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/color/similarity/colour_similarity.h"
#include "engine/color/similarity/tile_samples.h"

namespace JQ {

namespace {

constexpr uint32_t kFull = 65535;

// The top band of width t stretched to the whole range; 0 at or below it.
uint16_t band(uint32_t v, uint32_t t) {
    // With t = 10000 the band starts above 55535, so v = 60535 gives 5000 / 10000, about half. For
    // t = 0 every sample returns here, which keeps the divisor above zero.
    if (v <= kFull - t) return 0;
    return ratio16(v - (kFull - t), t);
}

uint16_t clamp16(int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, kFull));
}

uint32_t absDiff(uint32_t a, uint32_t b) {
    return a > b ? a - b : b - a;
}

// The threshold as a sample level: trunc(x * 65536), kept within what a similarity can exceed.
int64_t thresholdLevel(float x) {
    // The caller skips similarities at or below the level, so -1 lets even 0 pass and 65536 stops
    // everything, 65535 included.
    const double level = std::trunc(static_cast<double>(x) * 65536.0);
    return static_cast<int64_t>(std::clamp(level, -1.0, 65536.0));
}

// The writable samples of the image planes and the alpha, and the read pointers of everything
// else, with one pixel's channel values gathered for the similarity rule.
class MatteWork {
  public:
    // Only channels present in both image and matte are processed. A replacement with fewer planes
    // than that counts as none, and the kernels then take their path without replacement.
    MatteWork(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
              std::span<const PixBlk16* const> matte, std::span<const PixBlk16* const> replacement,
              const PixBlk16* selection)
        : count(std::min<size_t>(byteCount / sizeof(uint16_t), kTileSamples)),
          n(std::min(image.size(), matte.size())),
          alphaRow(writable(alpha)),
          matteRows(matte.first(n)),
          replacementRows(replacement.size() >= n ? replacement.first(n) : replacement.first(0)),
          selectionRows(selection),
          pixel(n),
          mattePixel(n) {
        imageRows.reserve(n);
        for (size_t c = 0; c < n; ++c) imageRows.push_back(writable(*image[c]));
    }

    uint16_t selectionAt(size_t i) const {
        return selectionRows.empty() ? uint16_t{0xFFFF} : selectionRows[0][i];
    }
    // Gathers the pixel's image and matte values; true when they are bitwise equal.
    bool gather(size_t i) {
        // The loop runs through all channels even after a mismatch, since the later steps need
        // every value.
        bool same = true;
        for (size_t c = 0; c < n; ++c) {
            pixel[c] = imageRows[c][i];
            mattePixel[c] = matteRows[c][i];
            same = same && pixel[c] == mattePixel[c];
        }
        return same;
    }
    uint16_t similarity() const { return colourSimilarity(pixel, mattePixel, true, true, true); }

    // Every channel exchanges the matte share `share` for the replacement colour, clamped.
    void replaceShare(size_t i, uint32_t share) {
        // Moves the pixel by share * (r - m), so a pixel equal to the matte goes to the
        // replacement at full share. The two branches keep the difference passed to mul16
        // unsigned.
        for (size_t c = 0; c < n; ++c) {
            const uint32_t r = replacementRows[c][i], m = mattePixel[c];
            const int64_t v = pixel[c];
            imageRows[c][i] =
                r >= m ? clamp16(v + mul16(share, r - m)) : clamp16(v - mul16(share, m - r));
        }
    }
    // Every channel loses the matte share `share`: the matte itself when the share is whole,
    // else |v - share * matte| / (1 - share).
    void removeShare(size_t i, uint32_t share) {
        // Solves v = share * m + (1 - share) * result for the result: m = 60000, v = 40000 and a
        // half share give about 10000 / 0.5 = 20000. A full share would divide by zero, hence the
        // separate case.
        for (size_t c = 0; c < n; ++c) {
            const uint32_t m = mattePixel[c];
            imageRows[c][i] = share == kFull
                                  ? static_cast<uint16_t>(m)
                                  : ratio16(absDiff(pixel[c], mul16(share, m)), kFull - share);
        }
    }

    const size_t count;
    // Must stay declared before the rows and pixel buffers, whose initialisers use it: members are
    // initialised in declaration order.
    const size_t n;
    uint16_t* const alphaRow;
    std::vector<uint16_t*> imageRows;
    const TileSamples matteRows;
    const TileSamples replacementRows;
    const TileSamples selectionRows;
    std::vector<uint16_t> pixel;
    std::vector<uint16_t> mattePixel;

  private:
    // The tile is marked changed here, even if the loop later skips every pixel, so the kernels
    // test their early exits before building a MatteWork.
    static uint16_t* writable(PixBlk16& tile) {
        uint16_t* p = tile.writableData();
        tile.dirty = 1;
        return p;
    }
};

}  // namespace

void removeMatteTile(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                     std::span<const PixBlk16* const> matte,
                     std::span<const PixBlk16* const> replacement, const PixBlk16* selection,
                     uint16_t tolerance, float threshold) {
    // Nothing is selected or nothing is there: no pixel can change.
    if (alpha.isUniform(0) || (selection && selection->isUniform(0))) return;
    MatteWork w(byteCount, image, alpha, matte, replacement, selection);
    const int64_t level = thresholdLevel(threshold);
    for (size_t i = 0; i < w.count; ++i) {
        const uint32_t s = w.selectionAt(i);
        if (s == 0) continue;
        const uint32_t a = w.alphaRow[i];
        if (a == 0) continue;
        uint32_t c = w.gather(i) ? kFull : w.similarity();
        if (tolerance != kFull) {
            if (c <= kFull - tolerance) continue;
            c = band(c, tolerance);
        }
        if (static_cast<int64_t>(c) <= level) continue;
        const uint32_t d = mul16(s, c);
        if (!w.replacementRows.empty()) {
            w.replaceShare(i, d);
        } else {
            // The alpha shrinks by the same share the colour loses: an opaque pixel with a quarter
            // share keeps about three quarters.
            w.alphaRow[i] = mul16(a, kFull - d);
            w.removeShare(i, d);
        }
    }
}

void removeMatteWithCoverage(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                             std::span<const PixBlk16* const> matte, const PixBlk16& coverage,
                             std::span<const PixBlk16* const> replacement,
                             const PixBlk16* coverage2, const PixBlk16* selection,
                             uint16_t tolerance, float threshold) {
    // A missing second coverage counts as full.
    if (coverage.isUniform(0xFFFF) && (!coverage2 || coverage2->isUniform(0xFFFF))) {
        removeMatteTile(byteCount, image, alpha, matte, replacement, selection, tolerance,
                        threshold);
        return;
    }
    // A fully transparent alpha is no reason to leave here, unlike in removeMatteTile: with
    // replacement tiles a pixel of alpha 0 can gain opacity.
    if (selection && selection->isUniform(0)) return;
    MatteWork w(byteCount, image, alpha, matte, replacement, selection);
    const TileSamples coverageRows(&coverage);
    const TileSamples coverage2Rows(coverage2);
    const int64_t level = thresholdLevel(threshold);
    for (size_t i = 0; i < w.count; ++i) {
        const uint32_t s = w.selectionAt(i);
        if (s == 0) continue;
        const uint32_t a = w.alphaRow[i];
        const uint32_t k = coverageRows[0][i];
        const bool same = w.gather(i);
        uint32_t c;
        if (a == k && same) {
            c = kFull;
        } else {
            const uint32_t s0 = w.similarity();
            // The similarity is scaled by alpha over coverage: a = 20000 under k = 40000 halves
            // it. Zero coverage is handled apart to avoid a zero divisor.
            c = k == 0 ? 0 : ratio16(mul16(a, s0), mul16(k, kFull));
        }
        if (tolerance != kFull) {
            if (c <= kFull - tolerance) continue;
            c = band(c, tolerance);
        }
        if (static_cast<int64_t>(c) <= level) continue;
        const uint32_t p = mul16(c, s);
        // bigQ is the opacity attributed to the matte, and q is what remains of the full scale.
        const uint32_t bigQ = mul16(p, k);
        const uint32_t q = kFull - bigQ;
        if (w.replacementRows.empty()) {
            w.alphaRow[i] = mul16(a, q);
            w.removeShare(i, bigQ);
            continue;
        }
        const uint32_t k2 = coverage2Rows.empty() ? kFull : coverage2Rows[0][i];
        const uint32_t u0 = mul16(p, k2);
        int64_t x;
        // Takes the matte's opacity out of the alpha, then lays the replacement's opacity u0 over
        // the rest: x = u0 + (1 - u0) * (a - bigQ) / (1 - bigQ). On a 0 to 1 scale, a = 0.75 with
        // bigQ = u0 = 0.5 leaves 0.5 and gives 0.75. At full bigQ the divisor q is zero, so u0
        // stands alone.
        if (bigQ == kFull) {
            x = u0;
        } else if (a < bigQ) {
            x = std::max<int64_t>(0, int64_t{u0} - ratio16(mul16(kFull - u0, bigQ - a), q));
        } else {
            x = std::min<int64_t>(kFull, int64_t{u0} + ratio16(mul16(a - bigQ, kFull - u0), q));
        }
        const auto newAlpha = static_cast<uint32_t>(x);
        // u is the replacement's part of the new alpha, y the matte's part of the old one, and f
        // rescales the remaining colour from 1 - y to 1 - u, capped at full. The guards cover a
        // zero alpha and a zero 1 - y.
        const uint32_t u = newAlpha == 0 ? 0 : (u0 >= newAlpha ? kFull : ratio16(u0, newAlpha));
        const uint32_t y = bigQ < a ? ratio16(bigQ, a) : kFull;
        const uint32_t f = (y == kFull || y >= u) ? kFull : ratio16(kFull - u, kFull - y);
        for (size_t ch = 0; ch < w.n; ++ch) {
            const uint32_t r = w.replacementRows[ch][i];
            const uint32_t v = w.pixel[ch];
            // The result is r * u + f * (v - matte * y); the sign of the last difference picks the
            // branch.
            const uint32_t shown = mul16(w.mattePixel[ch], y);
            const int64_t base = mul16(r, u);
            w.imageRows[ch][i] = v >= shown ? clamp16(base + mul16(f, v - shown))
                                            : clamp16(base - mul16(f, shown - v));
        }
        w.alphaRow[i] = static_cast<uint16_t>(newAlpha);
    }
}

void addMatteTile(size_t byteCount, std::span<PixBlk16* const> image, PixBlk16& alpha,
                  std::span<const PixBlk16* const> matte, const PixBlk16* coverage,
                  const PixBlk16* selection, uint16_t tolerance) {
    // Opaque everywhere or nothing selected: no pixel can change.
    if (alpha.isUniform(0xFFFF) || (selection && selection->isUniform(0))) return;
    MatteWork w(byteCount, image, alpha, matte, {}, selection);
    const TileSamples coverageRows(coverage);
    for (size_t i = 0; i < w.count; ++i) {
        const uint32_t s = w.selectionAt(i);
        if (s == 0) continue;
        uint32_t a = w.alphaRow[i];
        if (a == kFull) continue;
        if (tolerance != kFull) a = band(a, tolerance);
        const uint32_t u = mul16(s, kFull - a);
        const uint32_t e = coverageRows.empty() ? kFull : coverageRows[0][i];
        const uint32_t v = mul16(e, u);
        // Cannot pass 65535, as v is a share of kFull - a.
        const uint32_t total = v + a;
        w.alphaRow[i] = static_cast<uint16_t>(total);
        const uint32_t h = ratio16(v, total);
        // Raises 65535 to 65536 so that the shift by 16 returns the whole difference at full
        // weight; values of h below 32768 stay as they are.
        const int64_t weight = h + (h >> 15);
        for (size_t c = 0; c < w.n; ++c) {
            const int64_t m = w.matteRows[c][i];
            const int64_t value = w.imageRows[c][i];
            // Floor division by 65536 of a signed product.
            w.imageRows[c][i] = static_cast<uint16_t>(m + (((value - m) * weight) >> 16));
        }
    }
}

}  // namespace JQ

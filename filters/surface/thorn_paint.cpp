// Painting thorn faces: straight into the planes one face at a time, or a band of rows at a time
// by walking the band's faces from the last drawn to the first and keeping only the writes that
// stay visible. A fill hides every earlier write to its pixels, so once a later fill is known
// for a pixel, the earlier fills and mixes there need not be done; the mixes that came after
// that fill are kept per pixel and replayed in drawing order.

#include <algorithm>
#include <bit>
#include <cstring>

#include "filters/surface/thorn_kernel.h"
#include "filters/surface/thorn_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Spreads 64 packed paints (a sample every 16 bits: three colours, then the opacity) over the
// four planes at the same offset.
inline void thornSpreadWord(const uint64_t* paint, const std::array<uint16_t*, 4>& planes) {
#if defined(__SSE2__)
    const auto load = [&](int64_t i) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(paint + i));
    };
    const auto store = [&](size_t ch, int64_t i, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[ch] + i), v);
    };
    for (int64_t i = 0; i < 64; i += 8) {
        // Eight pixels of four samples turned into four rows of eight samples.
        const __m128i a = load(i), b = load(i + 2), c = load(i + 4), d = load(i + 6);
        const __m128i ab0 = _mm_unpacklo_epi16(a, b), ab1 = _mm_unpackhi_epi16(a, b);
        const __m128i cd0 = _mm_unpacklo_epi16(c, d), cd1 = _mm_unpackhi_epi16(c, d);
        const __m128i rg0 = _mm_unpacklo_epi16(ab0, ab1), ba0 = _mm_unpackhi_epi16(ab0, ab1);
        const __m128i rg1 = _mm_unpacklo_epi16(cd0, cd1), ba1 = _mm_unpackhi_epi16(cd0, cd1);
        store(0, i, _mm_unpacklo_epi64(rg0, rg1));
        store(1, i, _mm_unpackhi_epi64(rg0, rg1));
        store(2, i, _mm_unpacklo_epi64(ba0, ba1));
        store(3, i, _mm_unpackhi_epi64(ba0, ba1));
    }
#else
    for (int64_t i = 0; i < 64; ++i)
        for (size_t ch = 0; ch < 4; ++ch)
            planes[ch][i] = static_cast<uint16_t>(paint[i] >> (16 * ch));
#endif
}

// Four samples of value v in one word.
inline uint64_t thornFour(uint16_t v) {
    return v * uint64_t{0x0001000100010001};
}

// Sets n samples to the value of four, four at a time with the last four overlapping the ones
// before: the rows are short and many, too short for the library fill to pay off.
inline void thornFillSamples(uint16_t* at, int64_t n, uint64_t four) {
    if (n < 4) {
        for (int64_t i = 0; i < n; ++i) at[i] = static_cast<uint16_t>(four);
        return;
    }
    for (int64_t i = 0; i < n - 4; i += 4) std::memcpy(at + i, &four, sizeof four);
    std::memcpy(at + n - 4, &four, sizeof four);
}

// Writes one face straight into the planes.
struct ThornDirectSink {
    ThornDirectSink(const SurfacePlanes& planes, const ThornFace& face)
        : p(planes),
          tone{static_cast<double>(face.colour[0]), static_cast<double>(face.colour[1]),
               static_cast<double>(face.colour[2])},
          fours{thornFour(face.colour[0]), thornFour(face.colour[1]), thornFour(face.colour[2]),
                thornFour(face.opacity)},
          planes{planes.result[0], planes.result[1], planes.result[2]} {}

    const SurfacePlanes& p;
    std::array<double, 3> tone;
    std::array<uint64_t, 4> fours;
    std::array<uint16_t*, 3> planes;

    // All three samples are read before any is written: the planes may lie a multiple of 4 KiB
    // apart, and a read right behind a write to such an address waits for it.
    void mix(int64_t at, double w) const {
        const uint16_t r = planes[0][at], g = planes[1][at], b = planes[2][at];
        planes[0][at] = thornMixed(tone[0], r, w);
        planes[1][at] = thornMixed(tone[1], g, w);
        planes[2][at] = thornMixed(tone[2], b, w);
    }
    void blend(int32_t x, int32_t y, double w) const { mix(p.index(x, y), w); }
    void ramp(const ThornRamp& r) const {
        const int64_t row = p.index(0, r.y);
        for (int64_t x = r.x0; x <= r.x1; ++x) {
            const double rise = static_cast<double>(x - r.before) / r.steps;
            mix(row + x, r.falling ? 1.0 - rise : rise);
        }
    }
    void fill(int64_t from, int64_t to, int32_t y) const {
        const int64_t at = p.index(0, y) + from;
        for (size_t ch = 0; ch < 3; ++ch) thornFillSamples(planes[ch] + at, to - from, fours[ch]);
        thornFillSamples(p.resultOpacity + at, to - from, fours[3]);
    }
};

// The visible writes of a band of rows, gathered from the last face to the first. A bit per
// pixel tells whether a fill taken before (drawn later) covers it.
class ThornBand {
  public:
    explicit ThornBand(int32_t width)
        : width_(width), words_((static_cast<size_t>(width) + 63) / 64) {}

    void start(int32_t rowBegin, int32_t rowEnd) {
        rowBegin_ = rowBegin;
        rowEnd_ = rowEnd;
        const auto rows = static_cast<size_t>(rowEnd - rowBegin);
        covered_.assign(rows * words_, 0);
        mixed_.assign(rows * words_, 0);
        if (filler_.size() < rows * width()) {
            filler_.resize(rows * width());
            mixes_.resize(rows * width(), -1);
            last_.resize(rows * width());
        }
        pools_.resize(std::max(pools_.size(), rows));
        for (auto& pool : pools_) pool.clear();
    }

    // Whether every pixel lo .. hi of row y is covered (rows outside the band count as covered).
    bool hidden(int32_t y, int64_t lo, int64_t hi) const {
        if (y < rowBegin_ || y >= rowEnd_) return true;
        return allSet(y, y, lo, hi);
    }

    // Whether none of a face's writes in the band would show.
    bool hides(const ThornEdges& edges) const {
        const auto reach = edges.reach();
        return allSet(std::max(edges.firstRow(), rowBegin_), std::min(edges.lastRow(), rowEnd_ - 1),
                      reach[0], reach[1]);
    }

    // The face whose writes the band takes next, from the last face drawn to the first.
    void setFace(const ThornFace& face) {
        colour_ = face.colour;
        paint_ = uint64_t{face.colour[0]} | uint64_t{face.colour[1]} << 16 |
                 uint64_t{face.colour[2]} << 32 | uint64_t{face.opacity} << 48;
    }

    // Writes of the current face, from the last to the first, behind every one taken before.
    void fill(int64_t from, int64_t to, int32_t y) {
        uint64_t* bits = covered_.data() + bitsOf(y);
        uint64_t* filler = filler_.data() + cellOf(y);
        for (int64_t w = from >> 6; w <= (to - 1) >> 6; ++w) {
            const uint64_t mask = maskOf(w, from, to - 1);
            for (uint64_t fresh = ~bits[w] & mask; fresh != 0; fresh &= fresh - 1)
                filler[w * 64 + std::countr_zero(fresh)] = paint_;
            bits[w] |= mask;
        }
    }
    void blend(int32_t x, int32_t y, double w) {
        if ((covered_[bitsOf(y) + static_cast<size_t>(x >> 6)] >> (x & 63) & 1) == 0) keep(y, x, w);
    }
    void ramp(const ThornRamp& r) {
        const uint64_t* bits = covered_.data() + bitsOf(r.y);
        for (int64_t w = r.x0 >> 6; w <= r.x1 >> 6; ++w)
            for (uint64_t fresh = ~bits[w] & maskOf(w, r.x0, r.x1); fresh != 0;
                 fresh &= fresh - 1) {
                const int64_t x = w * 64 + std::countr_zero(fresh);
                const double rise = static_cast<double>(x - r.before) / r.steps;
                keep(r.y, x, r.falling ? 1.0 - rise : rise);
            }
    }

    // Writes the band's visible result into the planes.
    void finish(const SurfacePlanes& p) {
        const std::array<uint16_t*, 3> planes{p.result[0], p.result[1], p.result[2]};
        for (int32_t y = rowBegin_; y < rowEnd_; ++y) {
            const int64_t at = p.index(0, y);
            const uint64_t* bits = covered_.data() + bitsOf(y);
            const uint64_t* mixed = mixed_.data() + bitsOf(y);
            const uint64_t* filler = filler_.data() + cellOf(y);
            int32_t* mixes = mixes_.data() + cellOf(y);
            const Mix* last = last_.data() + cellOf(y);
            const std::vector<Kept>& pool = pools_[static_cast<size_t>(y - rowBegin_)];
            for (size_t w = 0; w < words_; ++w) {
                const auto x0 = static_cast<int64_t>(w * 64);
                // Fills first, then the mixes over them or over what the layer held.
                const auto put = [&](int64_t x) {
                    const uint64_t paint = filler[x];
                    planes[0][at + x] = static_cast<uint16_t>(paint);
                    planes[1][at + x] = static_cast<uint16_t>(paint >> 16);
                    planes[2][at + x] = static_cast<uint16_t>(paint >> 32);
                    p.resultOpacity[at + x] = static_cast<uint16_t>(paint >> 48);
                };
                if (bits[w] == ~uint64_t{0}) {
                    thornSpreadWord(filler + x0, {planes[0] + at + x0, planes[1] + at + x0,
                                                  planes[2] + at + x0, p.resultOpacity + at + x0});
                } else {
                    for (uint64_t fill = bits[w]; fill != 0; fill &= fill - 1)
                        put(x0 + std::countr_zero(fill));
                }
                for (uint64_t mix = mixed[w]; mix != 0; mix &= mix - 1) {
                    const int64_t x = x0 + std::countr_zero(mix);
                    std::array<uint16_t, 3> c{planes[0][at + x], planes[1][at + x],
                                              planes[2][at + x]};
                    const auto apply = [&](const Mix& m) {
                        for (size_t ch = 0; ch < 3; ++ch)
                            c[ch] = thornMixed(static_cast<double>(m.colour[ch]), c[ch], m.w);
                    };
                    for (int32_t k = mixes[x]; k >= 0; k = pool[static_cast<size_t>(k)].next)
                        apply(pool[static_cast<size_t>(k)].mix);
                    apply(last[x]);
                    mixes[x] = -1;
                    for (size_t ch = 0; ch < 3; ++ch) planes[ch][at + x] = c[ch];
                }
            }
        }
    }

  private:
    // A mix still visible at the end: its weight and its face's colour.
    struct Mix {
        double w;
        std::array<uint16_t, 3> colour;
    };
    // One before the pixel's last visible mix, and the next such (later) one in the pool.
    struct Kept {
        Mix mix;
        int32_t next;
    };

    size_t width() const { return static_cast<size_t>(width_); }
    size_t cellOf(int32_t y) const { return static_cast<size_t>(y - rowBegin_) * width(); }
    size_t bitsOf(int32_t y) const { return static_cast<size_t>(y - rowBegin_) * words_; }

    // Whether pixels lo .. hi (cut to the row) of rows first .. last of the band are all covered.
    bool allSet(int32_t first, int32_t last, int64_t lo, int64_t hi) const {
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, width_ - 1);
        if (lo > hi) return true;
        const auto from = static_cast<size_t>(lo >> 6), to = static_cast<size_t>(hi >> 6);
        const uint64_t head = ~uint64_t{0} << (lo & 63), tail = ~uint64_t{0} >> (63 - (hi & 63));
        for (int32_t y = first; y <= last; ++y) {
            const uint64_t* bits = covered_.data() + bitsOf(y);
            if (from == to) {
                if ((~bits[from] & head & tail) != 0) return false;
                continue;
            }
            if ((~bits[from] & head) != 0 || (~bits[to] & tail) != 0) return false;
            for (size_t w = from + 1; w < to; ++w)
                if (~bits[w] != 0) return false;
        }
        return true;
    }

    // The bits of word w for pixels lo .. hi.
    static uint64_t maskOf(int64_t w, int64_t lo, int64_t hi) {
        const int64_t a = std::max<int64_t>(lo - w * 64, 0), b = std::min<int64_t>(hi - w * 64, 63);
        return (~uint64_t{0} >> (63 - b)) & (~uint64_t{0} << a);
    }

    // Kept mixes are met from the last to the first, so each goes in front of the pixel's list.
    // The first met is the pixel's last mix and has a place of its own; most pixels have no
    // other.
    void keep(int32_t y, int64_t x, double w) {
        const size_t cell = cellOf(y) + static_cast<size_t>(x);
        uint64_t& mixed = mixed_[bitsOf(y) + static_cast<size_t>(x >> 6)];
        const uint64_t bit = uint64_t{1} << (x & 63);
        if ((mixed & bit) == 0) {
            mixed |= bit;
            last_[cell] = {w, colour_};
            return;
        }
        std::vector<Kept>& pool = pools_[static_cast<size_t>(y - rowBegin_)];
        pool.push_back({{w, colour_}, mixes_[cell]});
        mixes_[cell] = static_cast<int32_t>(pool.size() - 1);
    }

    int32_t width_;
    size_t words_;  // 64-pixel words a row
    int32_t rowBegin_ = 0, rowEnd_ = 0;
    uint64_t paint_ = 0;  // the colour and opacity a fill leaves, a sample every 16 bits
    std::array<uint16_t, 3> colour_{};
    std::vector<uint64_t> covered_;  // a bit per pixel of the band: a later fill covers it
    std::vector<uint64_t> mixed_;    // a bit per pixel of the band: it has a visible mix
    std::vector<uint64_t> filler_;   // per pixel: the paint of the fill that shows, where covered
    std::vector<Mix> last_;          // per pixel with a visible mix: the last one
    std::vector<int32_t> mixes_;     // per pixel: the first of the others in its row's pool, or -1
    std::vector<std::vector<Kept>> pools_;  // a row's kept mixes: small enough to stay in cache
};

// The rows of the area a face can write: its own rows inside the area (the edge blends of a
// row reach back one row, never before the first scanned one).
std::array<int32_t, 2> thornFaceRows(const SurfacePlanes& p, const ThornFace& t) {
    return {std::max(t.v[0][1], 0), std::min(t.v[2][1], p.height - 1)};
}

}  // namespace

int32_t thornBandRows(int64_t stride) {
    constexpr int64_t kBandBytes = 512 * 1024;
    return static_cast<int32_t>(
        std::clamp<int64_t>(kBandBytes / (8 * std::max<int64_t>(stride, 1)), 4, 64));
}

ThornFace thornFace(std::array<std::array<int32_t, 2>, 3> corners,
                    const std::array<uint16_t, 3>& colour, uint16_t opacity) {
    // A stable sort of three by row (only a strictly smaller row moves ahead); the library's
    // stable sort takes a buffer from the heap, for each of hundreds of thousands of faces.
    const auto order = [&](size_t a, size_t b) {
        if (corners[b][1] < corners[a][1]) std::swap(corners[a], corners[b]);
    };
    order(1, 2);
    order(0, 1);
    order(1, 2);
    return {corners, colour, opacity};
}

void thornFillTriangle(const SurfacePlanes& p, std::array<std::array<int32_t, 2>, 3> v,
                       const std::array<uint16_t, 3>& colour, uint16_t opacity) {
    const ThornFace face = thornFace(v, colour, opacity);
    ThornDirectSink sink(p, face);
    thornScanFace(p.width, p.height, face, 0, p.height, sink);
}

void thornPaintFaces(const SurfacePlanes& p, const std::vector<ThornFace>& faces,
                     int32_t bandRows) {
    if (p.height <= 0 || p.width <= 0) return;
    bandRows = std::max(bandRows, 1);
    const auto bands = static_cast<size_t>((p.height + bandRows - 1) / bandRows);
    // Each band's faces, in drawing order, in one array.
    std::vector<size_t> count(bands, 0);
    for (const ThornFace& t : faces) {
        const auto rows = thornFaceRows(p, t);
        for (int32_t b = rows[0] / bandRows; rows[0] <= rows[1] && b <= rows[1] / bandRows; ++b)
            ++count[static_cast<size_t>(b)];
    }
    std::vector<size_t> offset(bands + 1, 0);
    for (size_t b = 0; b < bands; ++b) offset[b + 1] = offset[b] + count[b];
    std::vector<uint32_t> members(offset[bands]);
    std::vector<size_t> next(offset.begin(), offset.end() - 1);
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto rows = thornFaceRows(p, faces[i]);
        for (int32_t b = rows[0] / bandRows; rows[0] <= rows[1] && b <= rows[1] / bandRows; ++b)
            members[next[static_cast<size_t>(b)]++] = static_cast<uint32_t>(i);
    }
    ThornBand band(p.width);
    for (size_t b = 0; b < bands; ++b) {
        const auto rowBegin = static_cast<int32_t>(b) * bandRows;
        const int32_t rowEnd = std::min(p.height, rowBegin + bandRows);
        band.start(rowBegin, rowEnd);
        for (size_t k = offset[b + 1]; k-- > offset[b];) {
            const ThornEdges edges(p.width, p.height, faces[members[k]], rowBegin, rowEnd);
            if (edges.lastRow() < edges.firstRow() || band.hides(edges)) continue;
            band.setFace(faces[members[k]]);
            thornScanFaceBackwards(edges, band);
        }
        band.finish(p);
    }
}

/*
 * Paves the picture with stones in two passes that share one height map and one list of seeds. The
 * first band of pass 0 sizes the map and scatters a seed per grid cell; each band then writes
 * height bytes from the distance to the borders between seeds, and the last one blurs and remaps
 * the finished map. Pass 1 reads that map for light and mortar and takes each stone's colour at
 * its seed. Bands must arrive in order from the top, since bandCounter_ gives their position, and
 * pass 1 relies on pass 0 having finished.
 */
#include "filters/third/engines/filter_stone_pavement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/third/base/height_map_blur.h"

namespace {

constexpr float kStoneUnit = 1.5259022e-05f;  // 1 / 65535

struct StoneGreyStop {
    int32_t position;  // per mille
    uint16_t grey;
};
// The long flat start turns the lower 70 percent of the blurred heights into joint; only the rest
// rises to full height.
constexpr StoneGreyStop kStoneStops[] = {{0, 0}, {700, 0}, {1000, 65535}};

constexpr uint16_t kStoneMortar[6] = {0x8000, 0x7000, 0x9000, 0x6000, 0x7800, 0x6800};

// The perpendicular bisector of seeds s and m, its terms worked out once for many points. Two
// seeds on one column or one row measure straight across; that also covers two seeds held at the
// same edge point.
struct StoneBisector {
    float mx = 0, my = 0, dx = 0, dy = 0, length = 0;
    bool sameColumn = false, sameRow = false;

    StoneBisector() = default;
    StoneBisector(const StoneSeed& s, const StoneSeed& m)
        : mx((static_cast<float>(s.x) + static_cast<float>(m.x)) * 0.5f),
          my((static_cast<float>(s.y) + static_cast<float>(m.y)) * 0.5f),
          dx(static_cast<float>(m.x - s.x)),
          dy(static_cast<float>(m.y - s.y)),
          length(std::sqrt(dx * dx + dy * dy)),
          sameColumn(s.x == m.x),
          sameRow(s.y == m.y) {}

    // The distance from (px, py) to the bisector.
    float distance(float px, float py) const {
        if (sameColumn) return std::fabs(my - py);
        if (sameRow) return std::fabs(mx - px);
        // Projects the offset from the midpoint onto the line joining the seeds. For seeds (0, 0)
        // and (30, 40), the point (0, 0) gives |-15 * 30 - 20 * 40| / 50 = 25, half the distance
        // between them.
        return std::fabs((px - mx) * dx + (py - my) * dy) / length;
    }
};

}  // namespace

std::array<uint8_t, 256> stoneRemapTable() {
    std::array<uint8_t, 256> table{};
    for (int32_t v = 0; v < 256; ++v) {
        const int32_t g = v * 257;
        // Finds the first stop at or above g. The stops scale to 0, 45874 and 65535, so bytes up
        // to 178 give 0, while 217 (g = 55769) lies halfway up the last stretch and gives 128.
        size_t k = 0;
        while (k + 1 < std::size(kStoneStops) && kStoneStops[k].position * 65535 / 1000 < g) ++k;
        const StoneGreyStop& lo = kStoneStops[k > 0 ? k - 1 : 0];
        const StoneGreyStop& hi = kStoneStops[k];
        const int32_t f = hi.position * 65535 / 1000, f0 = lo.position * 65535 / 1000;
        // h is the share of the lower stop. Byte 0 stops at the first entry, where both stops are
        // the same, and the test avoids a division by zero.
        const float h =
            f == f0 ? 1.0f
                    : 1.0f - static_cast<float>(std::abs(g - f0)) / static_cast<float>(f - f0);
        const auto o = static_cast<int32_t>((1.0f - h) * static_cast<float>(hi.grey) +
                                            h * static_cast<float>(lo.grey));
        const float unit = static_cast<float>(o) * kStoneUnit;
        table[static_cast<size_t>(v)] =
            unit == 1.0f ? 255 : static_cast<uint8_t>(std::clamp(unit * 255.0f, 0.0f, 255.0f));
    }
    return table;
}

FilterStonePavement::FilterStonePavement() : EffectBandEngine("石畳") {
    seeds_.reserve(250);
    setParams(30, 25, 50);
}

void FilterStonePavement::setParams(int32_t size, int32_t joint, int32_t roundness) {
    // At least 4, because the size divides coordinates and startRun takes a modulo by size - 1.
    size_ = std::clamp(size, 4, 300);
    joint_ = std::clamp(joint, 0, 100);
    roundness_ = roundness;
    // The defaults 30, 25 and 50 give a joint width of 30 * 0.25 * 0.25 = 1.875, a blur radius of
    // 50 * 15 / 100 = 7 and a light gain of 0.9375. The lower limits also catch a zero or negative
    // roundness, which is stored unclamped.
    jointWidth_ =
        std::max(1.0f, static_cast<float>(size_) * 0.25f * static_cast<float>(joint_) * 0.01f);
    blurRadius_ =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{roundness} * (size_ / 2) / 100, 4, 99));
    float gain = static_cast<float>(int64_t{roundness} * 2) * 0.01f;
    if (size_ < 32) gain *= static_cast<float>(size_) * 0.03125f;
    lightGain_ = std::max(gain, 0.1f);
}

void FilterStonePavement::getMargins(int32_t& top, int32_t& bottom, int32_t&, int32_t&,
                                     int32_t& bandRows, int32_t&) {
    // shadeRow reads the picture at seeds, not at its own pixels, so a band needs one stone size
    // of rows above it and two below.
    top = size_;
    bottom = 2 * size_;
    bandRows = size_;
    seeds_.clear();
    // Seeds and mortar both draw from this one series, so changing the number or order of draws
    // changes the whole picture.
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
    for (int k = 0; k < 13; ++k) runtimeRandom();
    bandCounter_ = 0;
}

void FilterStonePavement::startRun(const EffectBand& band) {
    width_ = std::abs(band.area.right - band.area.left) + 1;
    height_ = std::abs(band.area.bottom - band.area.top) + 1;
    heightMap_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    // Seeds and pixels both lie inside the area, so width times height exceeds the distances
    // between them and can stand for "none found yet".
    farDistance_ = static_cast<float>(width_) * static_cast<float>(height_);
    // Rounds up so that a partly filled cell counts: width 100 at size 30 gives 3, then 4, since
    // 90 falls short.
    cellsX_ = std::max(1, width_ / size_);
    if (width_ != size_ * cellsX_) ++cellsX_;
    cellsY_ = std::max(1, height_ / size_);
    if (height_ != size_ * cellsY_) ++cellsY_;
    seeds_.clear();
    for (int32_t j = 0; j < cellsY_; ++j)
        for (int32_t k = 0; k < cellsX_; ++k) {
            const int32_t r1 = runtimeRandom(), r2 = runtimeRandom();
            // Seeds of cells that stick out are held at the edge: in the fourth column of a width
            // of 100, offsets 90 to 118 become at most 99. This keeps later picture reads inside
            // the row.
            seeds_.push_back({std::min(r2 % (size_ - 1) + k * size_, width_ - 1),
                              std::min(r1 % (size_ - 1) + j * size_, height_ - 1)});
        }
}

// Lists the seed indexes of the 3 x 3 cells around the pixel and returns how many there are. Only
// the flat index is checked, so at a side edge it runs into the neighbouring grid row: with 4
// columns, the left neighbour of index 4 is index 3, the end of the row above.
int32_t FilterStonePavement::candidates(int32_t x, int32_t y, std::array<int64_t, 9>& out) const {
    const int64_t cx = x / size_, cy = y / size_;
    int32_t count = 0;
    // Lower and right cells come first, and nearestSeeds compares strictly, so of equally near
    // seeds the one listed first wins.
    for (int64_t dr : {1, 0, -1})
        for (int64_t dc : {1, 0, -1}) {
            const int64_t n = int64_t{cellsX_} * (cy + dr) + (cx + dc);
            if (n >= 0 && n < static_cast<int64_t>(seeds_.size()))
                out[static_cast<size_t>(count++)] = n;
        }
    return count;
}

FilterStonePavement::Nearest FilterStonePavement::nearestSeeds(int32_t x, int32_t y,
                                                               const std::array<int64_t, 9>& list,
                                                               int32_t count) const {
    const int64_t cx = x / size_, cy = y / size_;
    const int64_t start = std::max<int64_t>(0, int64_t{cellsX_} * (cy - 1) + (cx - 1));
    Nearest n{start, start};
    float first = farDistance_, second = farDistance_;
    for (int32_t k = 0; k < count; ++k) {
        const StoneSeed& s = seeds_[static_cast<size_t>(list[static_cast<size_t>(k)])];
        const auto dx = static_cast<float>(s.x - x), dy = static_cast<float>(s.y - y);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < first) {
            // The former nearest moves down to second place: distances 9, 5, 7 end with 5 first
            // and 7 second.
            n.second = n.first;
            second = first;
            n.first = list[static_cast<size_t>(k)];
            first = d;
        } else if (d < second) {
            n.second = list[static_cast<size_t>(k)];
            second = d;
        }
    }
    return n;
}

void FilterStonePavement::factorRow(int32_t y, uint8_t* out) const {
    std::array<int64_t, 9> list{};
    // The bisectors between the candidate taken as nearest (row) and each other one (column),
    // worked out for a row the first time that candidate is the nearest in a cell.
    std::array<StoneBisector, 81> bisectors{};
    std::array<bool, 9> built{};
    for (int32_t x0 = 0; x0 < width_;) {
        // Every pixel of the cell's span of this row has the same candidates.
        const int32_t end =
            static_cast<int32_t>(std::min<int64_t>(width_, (int64_t{x0} / size_ + 1) * size_));
        const int32_t count = candidates(x0, y, list);
        built.fill(false);
        for (int32_t x = x0; x < end; ++x) {
            const Nearest n = nearestSeeds(x, y, list, count);
            float t = 1.0f;
            if (n.first != n.second && !seeds_.empty()) {
                const StoneSeed& s = seeds_[static_cast<size_t>(n.first)];
                const auto listed = static_cast<size_t>(
                    std::find(list.begin(), list.begin() + count, n.first) - list.begin());
                // Keyed by the nearest seed's place in the list, so the square roots are taken
                // once per cell span and nearest seed; built is cleared with each new list.
                if (listed < static_cast<size_t>(count) && !built[listed]) {
                    for (int32_t k = 0; k < count; ++k)
                        bisectors[listed * 9 + static_cast<size_t>(k)] =
                            StoneBisector(s, seeds_[static_cast<size_t>(list[size_t(k)])]);
                    built[listed] = true;
                }
                for (int32_t k = 0; k < count; ++k) {
                    const int64_t m = list[static_cast<size_t>(k)];
                    if (m == n.first) continue;
                    // The nearest seed lies outside the list only when no candidate is nearer
                    // than the far distance: its bisectors are worked out here.
                    const StoneBisector bisector =
                        listed < static_cast<size_t>(count)
                            ? bisectors[listed * 9 + static_cast<size_t>(k)]
                            : StoneBisector(s, seeds_[static_cast<size_t>(m)]);
                    const float distance =
                        bisector.distance(static_cast<float>(x), static_cast<float>(y));
                    // Only borders within the joint width lower t, and the deepest one decides. At
                    // width 1.875, a distance of 1.2 gives d = 0.675, t = 0.325 and byte 82; a
                    // distance of 0.5 gives d = 1.375, which is full joint, so the search can
                    // stop. The ramp of one pixel softens the edge.
                    if (distance > jointWidth_) continue;
                    const float d = jointWidth_ - distance;
                    if (d > 1.0f) {
                        t = -1.0f;
                        break;
                    }
                    t = std::min(t, 1.0f - d);
                }
            }
            out[x] = t == 1.0f ? 255 : (t < 0.0f ? 0 : static_cast<uint8_t>(t * 255.0f));
        }
        x0 = end;
    }
}

int32_t FilterStonePavement::heightAt(int64_t x, int64_t y) const {
    // Clamping repeats the border heights, so the slope and neighbour tests may reach up to two
    // pixels outside the map.
    x = std::clamp<int64_t>(x, 0, width_ - 1);
    y = std::clamp<int64_t>(y, 0, height_ - 1);
    return heightMap_[static_cast<size_t>(y * width_ + x)] * 257;
}

void FilterStonePavement::shadeRow(const EffectBand& band, int32_t i) {
    const int32_t y = bandCounter_ * size_ + i;
    std::array<int64_t, 9> list{};
    constexpr int32_t kSlope[6][2] = {{1, 0}, {0, 1}, {2, 0}, {0, 2}, {1, 1}, {2, 2}};
    constexpr int32_t kAround[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                       {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    int32_t count = 0;
    for (int32_t x = 0; x < width_; ++x) {
        // The candidates change only where a new cell starts.
        if (x % size_ == 0) count = candidates(x, y, list);
        const int32_t h0 = heightAt(x, y);
        int64_t slope = 0;
        // Compares the pixel with six points to its right and below: ground falling that way gets
        // lighter, ground rising that way darker. One byte step down to all six adds 6 * 257 /
        // 65535 * 0.9375 * 16384, about 361, at the default gain.
        for (const auto& p : kSlope) slope += h0 - heightAt(x + p[0], y + p[1]);
        float light = static_cast<float>(slope) * kStoneUnit * lightGain_;
        // All pixels nearest to one seed read the same picture pixel, which gives the stone its
        // single base colour and opacity.
        const StoneSeed& s = seeds_[static_cast<size_t>(nearestSeeds(x, y, list, count).first)];
        // A seed beyond the buffered rows (reached through the row ends of the cell list) is read
        // from the nearest row the buffers hold.
        const int64_t row = std::clamp<int64_t>(int64_t{s.y} - int64_t{bandCounter_} * size_,
                                                -size_, 3 * int64_t{size_} - 1);
        const int64_t at = row * band.stride + s.x;
        std::array<float, 3> c{static_cast<float>(band.src[0][at]),
                               static_cast<float>(band.src[1][at]),
                               static_cast<float>(band.src[2][at])};
        const uint16_t opacity = band.srcOpacity[at];
        if (h0 == 0) {
            // Drawn only for joint pixels, so the random series in pass 1 depends on the height
            // map.
            const auto mortar = static_cast<float>(kStoneMortar[runtimeRandom() % 6]);
            int64_t sum = h0;
            bool nearStone = false;
            for (const auto& p : kAround) {
                const int32_t v = heightAt(x + p[0], y + p[1]);
                sum += v;
                nearStone = nearStone || v != 0;
            }
            if (nearStone) {
                // Next to a stone the mortar makes up at least three quarters of the mix and the
                // stone's colour the rest; deeper in the joint it is plain mortar without relief.
                const float p = static_cast<float>(sum / 9) * kStoneUnit * 0.25f + 0.75f;
                for (float& v : c) v = std::trunc(p * mortar + (1.0f - p) * v);
            } else {
                c = {mortar, mortar, mortar};
                light = 0.0f;
            }
        }
        const int64_t out = int64_t{i} * band.stride + x;
        for (size_t k = 0; k < 3; ++k)
            band.dst[k][out] =
                static_cast<uint16_t>(std::clamp(light * 16384.0f + c[k], 0.0f, 65535.0f));
        band.dstOpacity[out] = opacity;
    }
}

bool FilterStonePavement::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    // Each pass starts again at the area's top, so this restarts the count for pass 1 as well.
    if (band.originY == band.area.top) bandCounter_ = 0;
    if (band.channels < 3) return true;
    if (passIndex == 0 && bandCounter_ == 0) startRun(band);
    const int64_t top = int64_t{bandCounter_} * size_;
    // The last band may be short: height 100 at size 30 leaves 10 rows for the fourth. A band
    // below the area gets none.
    const auto rows = static_cast<int32_t>(std::clamp<int64_t>(height_ - top, 0, size_));
    if (passIndex == 0) {
        for (int32_t i = 0; i < rows; ++i) {
            const auto y = static_cast<int32_t>(top + i);
            factorRow(y, heightMap_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_));
        }
        // The blur needs the complete map, so it waits for the last band; asking for rows above 0
        // keeps a further band from blurring again. The remap has to follow it, since it cuts the
        // joints and slopes out of the blurred heights.
        if ((top + size_) >= height_ && rows > 0) {
            blurHeightMap(heightMap_.values(), width_, height_, blurRadius_, blurRadius_);
            const auto table = stoneRemapTable();
            for (uint8_t& v : heightMap_) v = table[v];
        }
    } else {
        for (int32_t i = 0; i < rows; ++i) shadeRow(band, i);
    }
    ++bandCounter_;
    return true;
}

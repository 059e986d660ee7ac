/*
 * Recolours a picture through a repeating grey ramp in two passes over one-row bands. The first
 * pass gathers the high bytes of every row and blurs them once the last row is in; the second
 * reads the result, so it needs a completed first pass. Both count rows in counter_, which
 * restarts at the area's top row. setParams builds the ramp and drops the lookup table, which the
 * next written row fills again through rampColour.
 */
#include "filters/third/engines/filter_metallic.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/bitmap/runtime/jq_err.h"
#include "filters/third/engines/filter_metallic_blur.h"

namespace {

constexpr int32_t kMetallicBlurRadius = 6;
constexpr int32_t kMetallicLastPosition = 1000;

JQ::FColor16 metallicColourOfIndex(size_t k) {
    switch (k % 3) {
        case 0:
            return JQ::FColor16(0x8888);
        case 1:
            return JQ::FColor16(0);
        default:
            return JQ::FColor16(0xFFFF);
    }
}

// Moves a position from the 0..1000 scale to 16 bits, rounding down: 45 gives 2949, 1000 gives
// 65535.
int32_t metallicScaled(int32_t position) {
    return static_cast<int32_t>(int64_t{position} * 65535 / 1000);
}

}  // namespace

FilterMetallic::FilterMetallic(const char* name) : EffectBandEngine(name) {
    setParams(10, 50);
}

void FilterMetallic::setParams(int32_t degree, int32_t basePoint) {
    degree_ = std::clamp(degree, kDegreeMin, kDegreeMax);
    basePoint_ = std::clamp(basePoint, kBasePointMin, kBasePointMax);
    const int32_t n = degree_;
    // n + 1 entries are spread evenly from 0 towards the base and n + 1 from there up to 1000.
    // Degree 10 and base point 50 give base 500 and steps of 45.45, so 22 entries: 0, 45, 90 ..
    // 454, then 545 .. 954 and 1000.
    const int32_t base = basePoint_ * 1000 / 100;
    const float below = static_cast<float>(base) / static_cast<float>(n + 1);
    const float above = static_cast<float>(1000 - base) / static_cast<float>(n + 1);
    bands_.clear();
    for (int32_t i = 0; i <= n; ++i)
        bands_.push_back({static_cast<int32_t>(static_cast<float>(i) * below),
                          metallicColourOfIndex(bands_.size())});
    for (int32_t j = 0; j <= n; ++j) {
        const size_t k = bands_.size();
        if (j == n) {
            // The ramp ends at full brightness on white or grey, never black.
            bands_.push_back(
                {kMetallicLastPosition, k % 3 == 1 ? JQ::FColor16(0xFFFF) : JQ::FColor16(0x8888)});
        } else {
            bands_.push_back(
                {static_cast<int32_t>(static_cast<float>(j + 1) * above + static_cast<float>(base)),
                 metallicColourOfIndex(k)});
        }
    }
    // The table belongs to the old ramp; kept, it would hide the new parameters from writeRow,
    // which fills it only when empty.
    rampTable_.clear();
}

JQ::FColor16 FilterMetallic::rampColour(int32_t brightness) const {
    const auto count = bands_.size();
    // i stops at the first entry at or above the brightness, and the colour is mixed between it
    // and the entry before. Both are the same entry at brightness 0 and past the last position,
    // where t is set to 1 to avoid dividing by zero. t is the lower entry's share: halfway from
    // grey 0x8888 to black it is 0.5 and gives 0x4444.
    size_t i = 0;
    while (i < count && metallicScaled(bands_[i].position) < brightness) ++i;
    const dataOfMetallic& lower = bands_[i == 0 ? 0 : i - 1];
    const dataOfMetallic& upper = bands_[std::min(i, count - 1)];
    const int32_t pl = metallicScaled(lower.position), pu = metallicScaled(upper.position);
    const float t = pu == pl ? 1.0f
                             : 1.0f - static_cast<float>(std::abs(brightness - pl)) /
                                          static_cast<float>(pu - pl);
    auto mix = [t](uint16_t a, uint16_t b) {
        return static_cast<uint16_t>(t * static_cast<float>(a) +
                                     (1.0f - t) * static_cast<float>(b));
    };
    return JQ::FColor16(mix(lower.colour.red, upper.colour.red),
                        mix(lower.colour.green, upper.colour.green),
                        mix(lower.colour.blue, upper.colour.blue), 0xFFFF);
}

void FilterMetallic::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                int32_t& bandRows, int32_t& writeMode) {
    top = bottom = left = right = 0;
    bandRows = 1;
    writeMode = 1;
    counter_ = 0;
}

bool FilterMetallic::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.channels < 3) return true;
    const ::BoundRect& work = band.area;
    if (band.originY == work.top) counter_ = 0;
    if (passIndex == 0) {
        if (band.originY == work.top) {
            width_ = work.right - work.left + 1;
            height_ = work.bottom - work.top + 1;
            // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8.
            rowBytes_ = (width_ + 3) / 4 * 4;
            try {
                shadeBuffer_.assign(static_cast<size_t>(3) * static_cast<size_t>(rowBytes_) *
                                        static_cast<size_t>(height_),
                                    0);
            } catch (const std::bad_alloc&) {
                JQ::throwError(JQ::errMemory);
            }
        }
        storeRow(band);
    } else {
        writeRow(band);
    }
    ++counter_;
    return true;
}

void FilterMetallic::storeRow(const EffectBand& band) {
    if (counter_ >= height_ || shadeBuffer_.empty()) return;
    const size_t plane = static_cast<size_t>(rowBytes_) * static_cast<size_t>(height_);
    const size_t row = static_cast<size_t>(counter_) * static_cast<size_t>(rowBytes_);
    const int32_t n = std::min(band.width, width_);
    for (size_t c = 0; c < 3; ++c) {
        uint8_t* out = shadeBuffer_.data() + c * plane + row;
        const uint16_t* in = band.src[c];
        for (int32_t x = 0; x < n; ++x) out[x] = static_cast<uint8_t>(in[x] >> 8);
    }
    // The blur works in place and reads rows below the one it writes, so it has to wait for the
    // last row. The three planes go through in one call as a single image of 3 * height_ rows.
    if (counter_ == height_ - 1)
        gaussianBlurBytes(shadeBuffer_.data(), width_, 3 * height_, rowBytes_, kMetallicBlurRadius);
}

void FilterMetallic::writeRow(const EffectBand& band) {
    if (shadeBuffer_.empty() || counter_ >= height_) return;
    if (rampTable_.empty()) {
        // Brightness of 8-bit values shifted up is 76 r + 151 g + 29 b <= 65280.
        rampTable_.resize(65281);
        // One channel is enough, since the ramp's colours all have equal red, green and blue.
        for (int32_t l = 0; l <= 65280; ++l) rampTable_[static_cast<size_t>(l)] = rampColour(l).red;
    }
    const size_t plane = static_cast<size_t>(rowBytes_) * static_cast<size_t>(height_);
    const size_t row = static_cast<size_t>(counter_) * static_cast<size_t>(rowBytes_);
    const uint8_t* red = shadeBuffer_.data() + row;
    const uint8_t* green = red + plane;
    const uint8_t* blue = green + plane;
    for (int32_t x = 0; x < band.width; ++x) {
        const auto bx = static_cast<size_t>(std::min(x, width_ - 1));
        const int32_t l =
            (76 * (red[bx] << 8) + 151 * (green[bx] << 8) + 29 * (blue[bx] << 8)) / 256;
        const uint16_t v = rampTable_[static_cast<size_t>(l)];
        band.dst[0][x] = v;
        band.dst[1][x] = v;
        band.dst[2][x] = v;
    }
}

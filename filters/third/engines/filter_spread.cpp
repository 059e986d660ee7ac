/*
 * Works one row per call over two passes. startRun derives sizes and steps on the first row of
 * pass 0, and the first row of pass 1 prepares the tile from the collected picture. From then on a
 * row is a straight walk through the tile: a start position, a constant step per column and a wrap
 * at the edges. rowCounter_ ties this together, so rows must arrive in order from the top.
 */
#include "filters/third/engines/filter_spread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/third/base/sample_bilinear.h"

namespace {

SampleImage spreadImage(const uint16_t* entries, int32_t width, int32_t height) {
    return SampleImage{entries, width, height, 3, int64_t{width} * 4, 4, 1};
}

// Brings v into 0 <= v < size by whole sizes.
float spreadIntoRange(float v, int32_t size) {
    const auto s = static_cast<float>(size);
    // An infinity would never leave the loops below.
    if (!std::isfinite(v)) return 0.0f;
    // fmod keeps the sign, so the loops still have work: with size 100, -250 becomes -50 and then
    // 50. A tiny negative can round up to the size itself, which is why the subtracting loop comes
    // last.
    if (v < -s || v >= 2 * s) v = std::fmod(v, s);
    while (v < 0.0f) v += s;
    while (v >= s) v -= s;
    return v;
}

}  // namespace

int32_t spreadReducedAngle(int32_t angle) {
    int64_t b = angle;
    if (b >= 360) b %= 360;
    // Adds just enough turns to reach 0 or more: -30 gets one and gives 330, -360 gets one and
    // gives 0, -361 gets two and gives 359.
    if (b < 0) b += 360 * ((359 - b) / 360);
    return static_cast<int32_t>(b);
}

void FilterSpread::setParams(int32_t rate, int32_t angle) {
    rate_ = rate < 0 ? 1 : std::min(rate, 100);
    rawAngle_ = angle;
    // The walk maps screen to tile, so it turns the opposite way: 90 is stored as 270. The outer
    // remainder brings 360 back to 0.
    rotation_ = (360 - spreadReducedAngle(angle)) % 360;
}

void FilterSpread::getMargins(int32_t&, int32_t&, int32_t&, int32_t&, int32_t& bandRows, int32_t&) {
    bandRows = 1;
    rowCounter_ = 0;
}

void FilterSpread::startRun(const EffectBand& band) {
    width_ = std::abs(band.area.right - band.area.left) + 1;
    height_ = std::abs(band.area.bottom - band.area.top) + 1;
    // The lower bound of 1 covers rate 0 and very small areas. These nominal sizes stay fixed for
    // the run, while makeTile may replace tileWidth_ and tileHeight_.
    tileWidth0_ = std::max<int32_t>(1, static_cast<int32_t>(int64_t{rate_} * width_ / 100));
    tileHeight0_ = std::max<int32_t>(1, static_cast<int32_t>(int64_t{rate_} * height_ / 100));
    tileWidth_ = tileWidth0_;
    tileHeight_ = tileHeight0_;
    scale_ = 1.0;
    const double r = rotation_ * 0.01745329277777778;
    sinR_ = std::sin(r);
    cosR_ = std::cos(r);
    stepX_ = cosR_;
    stepY_ = sinR_;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    tile_.clear();
    tileIsArea_ = false;
}

// Above a shrink factor of 2 a real tile is built. Otherwise the area itself serves as the tile
// and the walk takes longer steps: an area 200 wide at 75 percent keeps its 200 columns and moves
// 200 / 150 = 1.33 of them per screen pixel.
void FilterSpread::makeTile() {
    const float h = static_cast<float>(width_) / static_cast<float>(tileWidth_);
    if (h > 2.0f) {
        // Shrunk from a copy of the whole area, so the last tile rows never read rows the tile
        // already replaced.
        const SampleImage image = spreadImage(pixels_.data(), width_, height_);
        tile_.assign(static_cast<size_t>(tileWidth_) * static_cast<size_t>(tileHeight_) * 4, 0);
        uint16_t* entry = tile_.data();
        float y0 = 0.0f;
        for (int32_t i = 0; i < tileHeight_; ++i, y0 += h) {
            float x0 = 0.0f;
            for (int32_t j = 0; j < tileWidth_; ++j, x0 += h, entry += 4) {
                // With more than 4 source pixels per tile pixel a single sample would skip too
                // much, so four, half a step apart, are averaged.
                if (h > 4.0f) {
                    uint16_t s[4][4];
                    sampleWrapped(image, x0, y0, s[0]);
                    sampleWrapped(image, x0 + h / 2, y0, s[1]);
                    sampleWrapped(image, x0, y0 + h / 2, s[2]);
                    sampleWrapped(image, x0 + h / 2, y0 + h / 2, s[3]);
                    for (int v = 0; v < 4; ++v)
                        entry[v] = static_cast<uint16_t>(
                            (uint32_t{s[0][v]} + s[1][v] + s[2][v] + s[3][v]) / 4);
                } else {
                    sampleWrapped(image, x0, y0, entry);
                }
            }
        }
        return;
    }
    tileWidth_ = width_;
    tileHeight_ = height_;
    tileIsArea_ = true;
    scale_ = static_cast<double>(width_) / tileWidth0_;
    stepX_ = scale_ * cosR_;
    stepY_ = scale_ * sinR_;
}

bool FilterSpread::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.originY == band.area.top) rowCounter_ = 0;
    if (rate_ == 100 && rawAngle_ == 0) {
        ++rowCounter_;
        return true;
    }
    if (passIndex == 0 && rowCounter_ == 0) startRun(band);
    if (rowCounter_ < height_ && band.channels >= 3) {
        const auto w = static_cast<size_t>(width_);
        if (passIndex == 0) {
            uint16_t* entry = pixels_.data() + static_cast<size_t>(rowCounter_) * w * 4;
            for (size_t i = 0; i < w; ++i, entry += 4) {
                for (size_t c = 0; c < 3; ++c) entry[c] = band.src[c][i];
                entry[3] = band.srcOpacity[i];
            }
        } else {
            if (rowCounter_ == 0) {
                if (width_ != tileWidth_ || height_ != tileHeight_)
                    makeTile();
                else
                    tileIsArea_ = true;
            }
            const SampleImage image =
                spreadImage(tileIsArea_ ? pixels_.data() : tile_.data(), tileWidth_, tileHeight_);
            const float e = static_cast<float>(tileWidth_ - 1) * 0.5f;
            const float f = static_cast<float>(tileHeight_ - 1) * 0.5f;
            const auto scale = static_cast<float>(scale_);
            // g and k are the offsets of the row's first pixel from the tile centre, in tile
            // pixels. With width 200, nominal tile 150 and no turn, g = -25 * 1.33 - 99.5 =
            // -132.83, so posX is -33.33, wrapped to 166.67. After 25 columns it reaches 0, the
            // left edge of the centred tile.
            const float g = (0.0f - static_cast<float>(width_ - tileWidth0_) * 0.5f) * scale - e;
            const float k = scale * (static_cast<float>(rowCounter_) -
                                     static_cast<float>(height_ - tileHeight0_) * 0.5f) -
                            f;
            float posX = spreadIntoRange(e + static_cast<float>(g * cosR_ - k * sinR_), tileWidth_);
            float posY =
                spreadIntoRange(f + static_cast<float>(g * sinR_ + cosR_ * k), tileHeight_);
            const auto stepX = static_cast<float>(stepX_), stepY = static_cast<float>(stepY_);
            const auto wrapW = static_cast<float>(tileWidth_),
                       wrapH = static_cast<float>(tileHeight_);
            uint16_t out[4];
            for (size_t i = 0; i < w; ++i) {
                sampleWrapped(image, posX, posY, out);
                for (size_t c = 0; c < 3; ++c) band.dst[c][i] = out[c];
                band.dstOpacity[i] = out[3];
                posX += stepX;
                posY += stepY;
                if (posX < 0.0f)
                    posX += wrapW;
                else if (posX >= wrapW)
                    posX -= wrapW;
                if (posY < 0.0f)
                    posY += wrapH;
                else if (posY >= wrapH)
                    posY -= wrapH;
            }
        }
    }
    ++rowCounter_;
    return true;
}

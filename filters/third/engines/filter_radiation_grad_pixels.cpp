/*
 * Keeps a four-value-per-pixel copy of a whole area and drives the two passes that use it. The
 * engine takes one row per call: pass 0 sizes the copy at the area's top row and stores each row,
 * and pass 1 hands each row number to renderRow. A counter, not the band's position, supplies that
 * number, so rows must arrive from the top down without gaps.
 */
#include "filters/third/engines/filter_radiation_grad_pixels.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "engine/bitmap/runtime/jq_err.h"

void RadialAreaPixels::reset(int32_t width, int32_t height, std::array<uint16_t, 4> fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const uint64_t count = uint64_t(width_) * uint64_t(height_);
    try {
        values_.clear();
        values_.resize(static_cast<size_t>(count) * 4);
    } catch (const std::bad_alloc&) {
        JQ::throwError(JQ::errMemory);
    } catch (const std::length_error&) {
        JQ::throwError(JQ::errMemory);
    }
    for (size_t i = 0; i < values_.size(); i += 4) std::copy(fill.begin(), fill.end(), &values_[i]);
}

void RadialAreaPixels::storeRow(const EffectBand& band, int32_t y) {
    if (y < 0 || y >= height_ || band.channels < 3) return;
    // A band narrower than the area leaves the rest of the row at the fill given to reset.
    const int32_t n = std::min(band.width, width_);
    uint16_t* out = values_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    for (int32_t x = 0; x < n; ++x) {
        out[4 * x] = band.src[0][x];
        out[4 * x + 1] = band.src[1][x];
        out[4 * x + 2] = band.src[2][x];
        out[4 * x + 3] = band.srcOpacity[x];
    }
}

SampleImage RadialAreaPixels::image() const {
    SampleImage image;
    // The image borrows the vector's storage, so it must not be used across a later reset.
    image.data = values_.data();
    image.width = width_;
    image.height = height_;
    image.channels = 3;
    image.rowStep = int64_t{width_} * 4;
    image.pixelStep = 4;
    image.valueStep = 1;
    return image;
}

void RadialStoreEngine::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                   int32_t& bandRows, int32_t& writeMode) {
    top = bottom = left = right = 0;
    bandRows = 1;
    writeMode = 1;
    counter_ = 0;
}

bool RadialStoreEngine::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.channels < 3) return true;
    if (band.originY == band.area.top) counter_ = 0;
    if (passIndex == 0) {
        if (band.originY == band.area.top) {
            const int32_t w = band.area.right - band.area.left + 1;
            const int32_t h = band.area.bottom - band.area.top + 1;
            // Runs before the copy is resized, so an override must work from w and h and not from
            // pixels_.
            beginRun(w, h);
            pixels_.reset(w, h, fill_);
        }
        pixels_.storeRow(band, counter_);
    } else if (counter_ < pixels_.height()) {
        renderRow(band, counter_);
    }
    ++counter_;
    return true;
}

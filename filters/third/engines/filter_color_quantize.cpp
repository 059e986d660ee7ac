/*
 * Gathers the whole area before reducing it, because the reduction needs all rows at once while
 * the engine is handed one row at a time. Rows must arrive from top to bottom in both passes, as
 * counter_ alone says which buffer row a call belongs to. setParams marks a reduction as pending
 * and the first row of pass 1 uses that mark up, so setParams must be called again before another
 * run can reduce.
 */
#include "filters/third/engines/filter_color_quantize.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <stdexcept>

#include "engine/bitmap/runtime/jq_err.h"
#include "filters/third/engines/filter_color_quantize_io.h"
#include "imgcore/core/image_lib.h"

namespace {

int quantizeWithLibrary(iPIXIO& source, iPIXIO& destination, int method, int dither) {
    ImageLIB library;
    return library.quantize(source, destination, method, dither);
}

// Starts with the library's function, and the setter replaces null with it, so a loaded pointer
// can be called without a test.
std::atomic<FilterColorQuantize::QuantizeFunction> quantizeFunction{&quantizeWithLibrary};

}  // namespace

void FilterColorQuantize::setQuantizeFunction(QuantizeFunction function) {
    quantizeFunction.store(function ? function : &quantizeWithLibrary);
}

FilterColorQuantize::FilterColorQuantize(const char* name) : EffectBandEngine(name) {}

void FilterColorQuantize::setParams(int32_t method, int32_t dither) {
    method_ = std::clamp(method, kMethodMin, kMethodMax);
    dither_ = std::clamp(dither, kDitherMin, kDitherMax);
    quantizePending_ = 1;
}

void FilterColorQuantize::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                     int32_t& bandRows, int32_t& writeMode) {
    top = bottom = left = right = 0;
    // processBand copies a single row per call and relies on this height.
    bandRows = 1;
    writeMode = 1;
    counter_ = 0;
}

void FilterColorQuantize::quantize() {
    // Source and destination are built over the same planes, so the reduction works in place.
    FBitmapFilterIO block{width_, height_, channels_, planes_.data()};
    ConvIO source(block), destination(block);
    // Failure has to arrive as an iXERR; other exceptions pass through. An error code of 0 is
    // replaced, so that the failure isn't reported as success.
    try {
        quantizeFunction.load()(source, destination, method_, dither_);
    } catch (const iXERR& error) {
        // A half-reduced buffer must not pass for a result: the run ends here, before any of
        // it is written back.
        JQ::throwError(error.xerr() != 0 ? error.xerr() : IXERR_PROGRAM);
    }
}

bool FilterColorQuantize::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.channels < 1) return true;
    // Pass 0 leaves counter_ at the area's height, so each pass has to start again from 0.
    if (band.originY == band.area.top) counter_ = 0;
    if (passIndex == 0) {
        if (band.originY == band.area.top) {
            width_ = band.area.right - band.area.left + 1;
            height_ = band.area.bottom - band.area.top + 1;
            channels_ = band.channels;
            // Each row holds its colour planes one after another and then its opacity. An area of
            // 100 x 50 with 3 channels needs 20000 samples; 64-bit factors keep large areas from
            // overflowing.
            const uint64_t count = uint64_t(height_) * uint64_t(channels_ + 1) * uint64_t(width_);
            try {
                // Clearing first makes resize zero every sample and spares moving old contents if
                // the buffer grows.
                planes_.clear();
                planes_.resize(static_cast<size_t>(count));
            } catch (const std::bad_alloc&) {
                JQ::throwError(JQ::errMemory);
            } catch (const std::length_error&) {
                JQ::throwError(JQ::errMemory);
            }
        }
        if (counter_ < height_) {
            uint16_t* row = bufferRow(counter_);
            const auto w = static_cast<size_t>(width_);
            // The copy is held to the shorter width, while the planes stay width_ apart.
            const int32_t n = std::min(band.width, width_);
            for (int32_t c = 0; c < channels_; ++c)
                std::copy_n(band.src[static_cast<size_t>(c)], n, row + static_cast<size_t>(c) * w);
            std::copy_n(band.srcOpacity, n, row + static_cast<size_t>(channels_) * w);
        }
    } else {
        // The reduction must come before the first row is copied back, or that row would keep its
        // old colours.
        if (band.originY == band.area.top && quantizePending_ != 0 && !planes_.empty()) {
            quantizePending_ = 0;
            quantize();
        }
        if (counter_ < height_ && !planes_.empty()) {
            const uint16_t* row = bufferRow(counter_);
            const auto w = static_cast<size_t>(width_);
            const int32_t n = std::min(band.width, width_);
            for (int32_t c = 0; c < channels_; ++c)
                std::copy_n(row + static_cast<size_t>(c) * w, n, band.dst[static_cast<size_t>(c)]);
            std::copy_n(row + static_cast<size_t>(channels_) * w, n, band.dstOpacity);
        }
    }
    ++counter_;
    return true;
}

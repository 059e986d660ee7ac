/*
 * Converts grey lines to packed bits by error diffusion over two line buffers. begin sets the
 * widths and clears the carried errors; each convertLine then picks its input bytes through
 * resampleSources, thresholds them from the right edge to the left, and swaps the buffers so that
 * its errors reach the next line. Lines must therefore be passed in order.
 */
#include "filters/engines/one_bit_converter.h"

#include <algorithm>

namespace {

constexpr int32_t kConverterThreshold = 128;
constexpr int32_t kConverterErrorLimit = 255;
constexpr int32_t kConverterMaxWidth = 32767;

}  // namespace

bool OneBitConverter::begin(int32_t outputWidth, int32_t inputWidth) {
    if (outputWidth < 1 || inputWidth < 1 || outputWidth > kConverterMaxWidth ||
        inputWidth > kConverterMaxWidth)
        return false;
    outputWidth_ = outputWidth;
    inputWidth_ = inputWidth;
    step_ = 0;
    // The step is the narrower width over the wider as a 16-bit fraction: 100 in and 200 out give
    // 32768. Equal widths keep 0, since 65536 would not fit, and resampleSources handles them
    // apart. The width limit keeps the product within 32 bits.
    if (inputWidth < outputWidth)
        step_ = static_cast<uint16_t>(static_cast<uint32_t>(inputWidth) * 65536u / outputWidth);
    else if (inputWidth > outputWidth)
        step_ = static_cast<uint16_t>(static_cast<uint32_t>(outputWidth) * 65536u / inputWidth);
    previous_.assign(outputWidth, 0);
    current_.assign(outputWidth, 0);
    return true;
}

void OneBitConverter::end() {
    outputWidth_ = inputWidth_ = 0;
    step_ = 0;
    previous_.clear();
    current_.clear();
}

std::vector<int32_t> OneBitConverter::resampleSources() const {
    const int32_t w = outputWidth_, v = inputWidth_;
    std::vector<int32_t> sources(w, -1);
    if (v == w) {
        for (int32_t j = 0; j < w; ++j) sources[j] = v - 1 - j;
    } else if (v < w) {
        // Each carry out of 16 bits moves on one input byte: 2 bytes over 4 entries fill entries 3
        // down to 0 with bytes 0, 1, 1, 1.
        uint16_t acc = step_;
        int32_t d = 0;
        for (int32_t j = 0; j < w; ++j) {
            // The last entry can land one past the input when the step divides exactly: it
            // repeats the last byte rather than reading beyond the line.
            sources[w - 1 - j] = std::min(d, v - 1);
            const uint32_t sum = static_cast<uint32_t>(acc) + step_;
            acc = static_cast<uint16_t>(sum);
            if (sum > 0xFFFF) ++d;
        }
    } else {
        // Only bytes that cause a carry are kept: 4 bytes into 2 entries pick bytes 3 and 1.
        uint16_t acc = step_;
        int32_t next = 0;
        for (int32_t b = v - 1; b >= 0 && next < w; --b) {
            const uint32_t sum = static_cast<uint32_t>(acc) + step_;
            acc = static_cast<uint16_t>(sum);
            if (sum > 0xFFFF) sources[next++] = b;
        }
    }
    return sources;
}

void OneBitConverter::convertLine(std::span<uint8_t> outBits, std::span<const uint8_t> input) {
    const int32_t w = outputWidth_;
    const size_t byteCount = std::min(outBits.size(), static_cast<size_t>((w + 7) / 8));
    std::fill_n(outBits.begin(), byteCount, uint8_t{0});
    if (w == 0) return;
    const std::vector<int32_t> sources = resampleSources();
    for (int32_t j = 0; j < w; ++j) {
        const int32_t s = sources[j];
        current_[j] = (s >= 0 && static_cast<size_t>(s) < input.size()) ? input[s] : 0;
    }
    const std::vector<int32_t>& r = previous_;
    std::vector<int32_t>& e = current_;
    auto at = [w](const std::vector<int32_t>& line, int32_t i) {
        return (i >= 0 && i < w) ? line[i] : 0;
    };
    for (int32_t i = 0; i < w; ++i) {
        // e is overwritten in place, so e[i - 1] and e[i - 2] are already errors of this line
        // while e[i] is still grey. The weights are 1/8, 1/8 and three times 1/4, which add up to
        // 1.
        const int32_t s =
            (((at(r, i - 1) + at(e, i - 2)) >> 1) + at(e, i - 1) + at(r, i) + at(r, i + 1)) >> 2;
        const int32_t v = static_cast<int16_t>(s + e[i]);
        const int32_t bit = w - 1 - i;
        if (v > kConverterThreshold) {
            if (static_cast<size_t>(bit / 8) < byteCount)
                outBits[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
            // A set bit passes on what it overshot: 200 leaves -55, while an unset 100 leaves 100.
            // Stored errors stay within -255..128.
            e[i] = v > kConverterErrorLimit ? 0 : v - kConverterErrorLimit;
        } else {
            e[i] = v < -kConverterErrorLimit ? -kConverterErrorLimit : v;
        }
    }
    previous_.swap(current_);
}

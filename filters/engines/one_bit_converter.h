#pragma once
// Turns lines of 8-bit grey values into lines of bits by error diffusion, carrying the errors of
// one line into the next. Each engine owns its converter, so ending one run never disturbs
// another run that is still converting.

#include <cstdint>
#include <span>
#include <vector>

class OneBitConverter {
  public:
    // False (and the converter stays idle) when a width is outside 1..32767.
    bool begin(int32_t outputWidth, int32_t inputWidth);
    // Writes (outputWidth + 7) / 8 bytes, most significant bit first; input holds inputWidth bytes.
    void convertLine(std::span<uint8_t> outBits, std::span<const uint8_t> input);
    void end();
    bool active() const { return outputWidth_ > 0; }
    int32_t outputWidth() const { return outputWidth_; }
    // The input bytes that fill the current line, entry j first (entry j is output pixel W-1-j);
    // -1 for entries that receive no byte.
    std::vector<int32_t> resampleSources() const;

  private:
    int32_t outputWidth_ = 0;
    int32_t inputWidth_ = 0;
    uint16_t step_ = 0;
    std::vector<int32_t> previous_;  // errors of the previous line
    std::vector<int32_t> current_;
};

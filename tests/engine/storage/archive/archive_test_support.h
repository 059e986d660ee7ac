#pragma once
// Helpers of the layer archive tests: saving into memory, comparing trees, a seeded tree builder.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace archivetest {

// Notes every progress call: b<total>, s<count>, e.
class ProgressLog : public JQ::FBitmap::Progress {
  public:
    std::string log;
    void begin(int32_t total, const char* /*label*/) override {
        log += "b" + std::to_string(total);
    }
    void step(int32_t count) override { log += "s" + std::to_string(count); }
    int32_t end() override {
        log += "e";
        return 0;
    }
};

// Saves the node's record into a byte vector at a level and kind mask.
std::vector<uint8_t> savedRecord(JQ::FBitmap& node, int32_t level, int32_t kindMask = -1);
// Expects equal bytes, reporting the first offset where they differ.
void expectSameBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want);

// Reads one record from bytes at a level.
std::unique_ptr<JQ::FBitmap> readRecord(const std::vector<uint8_t>& bytes, int32_t level);

// A root with layers of every kind the format keeps, sized across several 256-pixel areas, with
// samples and attributes drawn from the seed.
std::unique_ptr<JQ::FBitmap> randomTree(uint32_t seed);

// Expects equal attributes, structure and samples. With flattened16, the expected 16-bit planes
// are compared as the 8-bit planes a flat archive makes of them.
void expectSameTree(JQ::FBitmap& want, JQ::FBitmap& got, bool flattened16);

}  // namespace archivetest

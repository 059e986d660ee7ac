// Blocks of every shape and depth limit round-trip through the coded-block form, with content
// chosen to hit each mode and the edges of the delta widths.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/codec/tile_codec_block.h"
#include "engine/bitmap/codec/tile_codec_grow_buffer.h"

namespace JQ {
namespace {

// Runs of values, small steps or wide jumps (around the limits of the widest delta field).
template <class T>
std::vector<T> content(std::mt19937& rng, int n, uint32_t maxValue) {
    std::vector<T> s(static_cast<size_t>(n));
    const int style = static_cast<int>(rng() % 4);
    uint32_t v = rng() % (maxValue + 1);
    for (int i = 0; i < n; ++i) {
        switch (style) {
            case 0:
                if (rng() % 7 == 0) v = rng() % (maxValue + 1);
                break;
            case 1:
                v = (v + rng() % 5 - 2) & maxValue;
                break;
            case 2:
                v = rng() % (maxValue + 1);
                break;
            default: {
                const uint32_t jump = maxValue > 255 ? 16383 + rng() % 3 : 63 + rng() % 3;
                v = (rng() & 1) ? (v + jump) & maxValue : (v - jump) & maxValue;
            }
        }
        s[static_cast<size_t>(i)] = static_cast<T>(v);
    }
    return s;
}

TEST(TileCodecShapes, EveryShapeRoundTrips) {
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 64);
        const int h = 1 + static_cast<int>(rng() % (4096 / w < 64 ? 4096 / w : 64));
        const int maxDepth = static_cast<int>(rng() % 7);
        const bool wide = (trial % 2) != 0;
        GrowBuffer out;
        if (wide) {
            const auto s = content<uint16_t>(rng, w * h, 65535);
            encodeBlock16(w, h, s.data(), out, 0, maxDepth);
            std::vector<uint16_t> back(s.size());
            MemArc arc(out.data(), out.length());
            decodeBlock16(w, h, back.data(), arc);
            ASSERT_EQ(back, s) << w << "x" << h << " depth " << maxDepth;
            ASSERT_EQ(arc.position, out.length());
        } else {
            const auto s = content<uint8_t>(rng, w * h, 255);
            encodeBlock8(w, h, s.data(), out, 0, maxDepth);
            std::vector<uint8_t> back(s.size());
            MemArc arc(out.data(), out.length());
            decodeBlock8(w, h, back.data(), arc);
            ASSERT_EQ(back, s) << w << "x" << h << " depth " << maxDepth;
            ASSERT_EQ(arc.position, out.length());
        }
    }
}

// Every delta width, with field counts that end anywhere inside a byte or word.
template <class T>
void everyWidth(int maxWidth) {
    for (int width = 1; width <= maxWidth; ++width) {
        const int hi = 1 << (width - 1);  // the steps hi and 1 - hi span the width exactly
        for (int n = 40; n <= 64; ++n) {
            // steps of hi and 1 - hi, drifting up by one every two samples
            const int maxValue = sizeof(T) == 1 ? 255 : 65535;
            const int base = maxValue - hi - 33;
            std::vector<T> s(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) s[i] = static_cast<T>(base + i / 2 + (i % 2 ? hi : 0));
            GrowBuffer out;
            std::vector<T> back(s.size());
            if constexpr (sizeof(T) == 1) {
                encodeBlock8(n, 1, s.data(), out, 0, 0);
                MemArc in(out.data(), out.length());
                decodeBlock8(n, 1, back.data(), in);
            } else {
                encodeBlock16(n, 1, s.data(), out, 0, 0);
                MemArc in(out.data(), out.length());
                decodeBlock16(n, 1, back.data(), in);
            }
            ASSERT_EQ(out.data()[1], 1) << width << " " << n;  // delta mode
            ASSERT_EQ(out.data()[2], width) << n;
            ASSERT_EQ(back, s) << width << " " << n;
        }
    }
}

TEST(TileCodecShapes, EveryDeltaWidthRoundTrips) {
    everyWidth<uint8_t>(7);
    everyWidth<uint16_t>(15);
}

// The block statistics behind the mode choice: the vector form against the plain one.
template <class T>
void compareStats(uint32_t maxValue) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 4000; ++trial) {
        const int w = 1 + static_cast<int>(rng() % 64);
        const int h = 1 + static_cast<int>(rng() % 8);
        const int stride = w + static_cast<int>(rng() % 3);
        std::vector<T> s = content<T>(rng, stride * h, maxValue);
        if (trial % 5 == 0)  // extremes next to each other
            for (auto& v : s) v = (rng() & 1) ? static_cast<T>(maxValue) : T{0};
        const auto fast = tile_codec::blockStats(s.data(), stride, w, h);
        const auto plain = tile_codec::blockStats(s.data(), stride, w, h, true);
        ASSERT_EQ(fast.lo, plain.lo) << trial;
        ASSERT_EQ(fast.hi, plain.hi) << trial;
        ASSERT_EQ(fast.changes, plain.changes) << trial;
    }
}

TEST(TileCodecShapes, BlockStatisticsMatchThePlainForm) {
    compareStats<uint8_t>(255);
    compareStats<uint16_t>(65535);
}

}  // namespace
}  // namespace JQ

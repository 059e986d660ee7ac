#pragma once
// Test helpers of the tile codecs: a tiny byte writer for expected records, a recorder of
// written records, sample tiles of the usual kinds, and a walker that reports the smallest
// leaf of a coded block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bitmap/codec/tile_codec16.h"
#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/codec/tile_codec_grow_buffer.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/pix_blk8.h"

namespace tile_codec_test {

using Bytes = std::vector<uint8_t>;
using Samples16 = std::vector<uint16_t>;

// Builds expected bytes by hand, independently of the encoders.
struct Writer {
    Bytes out;
    Writer& u8(int v) {
        out.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Writer& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Writer& bytes(const Bytes& b) {
        out.insert(out.end(), b.begin(), b.end());
        return *this;
    }
    Writer& repeat(int v, int count) {
        out.insert(out.end(), static_cast<size_t>(count), static_cast<uint8_t>(v));
        return *this;
    }
};

// Packs fields of `width` bits bit by bit, least significant first, into `byteCount` bytes.
inline Bytes packBits(const std::vector<int>& fields, int width, size_t byteCount) {
    Bytes out(byteCount, 0);
    size_t bit = 0;
    for (int f : fields)
        for (int b = 0; b < width; ++b, ++bit)
            if ((f >> b) & 1) out.at(bit / 8) |= static_cast<uint8_t>(1u << (bit % 8));
    return out;
}

// Differences of a W x H array in delta order (row starts against the row start above).
template <class T>
std::vector<int> deltaOrder(const std::vector<T>& s, int w, int h) {
    std::vector<int> d;
    for (int y = 0; y < h; ++y) {
        if (y > 0) d.push_back(int(s[y * w]) - int(s[(y - 1) * w]));
        for (int x = 1; x < w; ++x) d.push_back(int(s[y * w + x]) - int(s[y * w + x - 1]));
    }
    return d;
}

// Runs a tile writer into a memory area of 20000 bytes and returns the bytes written.
template <class F>
Bytes recorded(F&& write) {
    std::vector<uint8_t> area(20000);
    JQ::MemArc arc(area.data(), static_cast<int32_t>(area.size()));
    write(arc);
    area.resize(static_cast<size_t>(arc.position));
    return area;
}

enum class Kind { photo, noise, ramp, flat };
inline const char* kindName(Kind k) {
    switch (k) {
        case Kind::photo:
            return "photo";
        case Kind::noise:
            return "noise";
        case Kind::ramp:
            return "ramp";
        default:
            return "flat";
    }
}

// A 64 x 64 tile of samples up to `maxValue`: smooth shading with mild grain (photo), white
// noise, a diagonal ramp, or one value.
inline std::vector<uint32_t> makeTile(Kind kind, uint32_t maxValue, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> s(4096);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double v = 0;
            switch (kind) {
                case Kind::photo:
                    v = 0.35 + 0.25 * (x / 63.0) + 0.2 * ((y * y) / 3969.0) +
                        0.01 * (int(rng() % 7) - 3);
                    break;
                case Kind::noise:
                    v = (rng() % (maxValue + 1)) / double(maxValue);
                    break;
                case Kind::ramp:
                    v = (x + y) / 126.0;
                    break;
                case Kind::flat:
                    v = 0.4;
                    break;
            }
            if (v < 0) v = 0;
            if (v > 1) v = 1;
            s[y * 64 + x] = static_cast<uint32_t>(v * maxValue);
        }
    return s;
}

// makeTile over the whole range of T, as samples of T.
template <class T>
std::vector<T> makeTileOf(Kind kind, uint32_t seed = 1) {
    std::vector<T> s;
    for (uint32_t v : makeTile(kind, std::numeric_limits<T>::max(), seed))
        s.push_back(static_cast<T>(v));
    return s;
}

// Walks a coded block and returns the width of its smallest leaf; throws on a bad stream.
// bytesPerSample is 1 or 2.
inline int smallestLeaf(const Bytes& b, size_t& at, int w, int h, int bytesPerSample) {
    auto need = [&](size_t n) {
        if (at + n > b.size()) throw std::runtime_error("short stream");
    };
    need(1);
    if (b[at++] != 0) {
        int m = w;
        for (int q = 0; q < 4; ++q)
            m = std::min(m, smallestLeaf(b, at, w / 2, h / 2, bytesPerSample));
        return m;
    }
    need(1);
    const int mode = b[at++];
    const int n = w * h;
    switch (mode) {
        case 0:
            at += size_t(n) * bytesPerSample;
            break;
        case 1: {
            need(1 + bytesPerSample);
            const int width = b[at];
            at += 1 + bytesPerSample;
            at +=
                bytesPerSample == 1 ? ((n - 1) * width + 7) / 8 : 2 * (((n - 1) * width + 15) / 16);
            break;
        }
        case 2: {
            need(2);
            at += 2 + (b[at] | (b[at + 1] << 8));
            break;
        }
        case 127:
            at += bytesPerSample;
            break;
        default:
            throw std::runtime_error("mode " + std::to_string(mode));
    }
    need(0);
    return w;
}

// The 8- and 16-bit codecs behind one face, for the tests typed over the sample width.
template <class T>
struct Codec;

template <>
struct Codec<uint8_t> {
    using Tile = JQ::PixBlk8;
    static constexpr int kSampleBytes = 1;
    static constexpr int kMaxDeltaWidth = 7;
    static constexpr uint8_t kDepth = 8;
    static void encode(int w, int h, const uint8_t* s, JQ::GrowBuffer& out, int maxDepth) {
        JQ::encodeBlock8(w, h, s, out, 0, maxDepth);
    }
    static void decode(int w, int h, uint8_t* out, JQ::ARCBase& arc) {
        JQ::decodeBlock8(w, h, out, arc);
    }
    static JQ::BufferPtr<uint8_t> readQuarter(JQ::ARCBase& arc, uint16_t& value) {
        return JQ::readTileQuarter8(arc, value);
    }
};

template <>
struct Codec<uint16_t> {
    using Tile = JQ::PixBlk16;
    static constexpr int kSampleBytes = 2;
    static constexpr int kMaxDeltaWidth = 15;
    static constexpr uint8_t kDepth = 16;
    static void encode(int w, int h, const uint16_t* s, JQ::GrowBuffer& out, int maxDepth) {
        JQ::encodeBlock16(w, h, s, out, 0, maxDepth);
    }
    static void decode(int w, int h, uint16_t* out, JQ::ARCBase& arc) {
        JQ::decodeBlock16(w, h, out, arc);
    }
    static JQ::BufferPtr<uint16_t> readQuarter(JQ::ARCBase& arc, uint16_t& value) {
        return JQ::readTileQuarter16(arc, value);
    }
};

using SampleTypes = ::testing::Types<uint8_t, uint16_t>;

// Names the typed instances after their sample width.
struct SampleTypeNames {
    template <class T>
    static std::string GetName(int) {
        return sizeof(T) == 1 ? "EightBit" : "SixteenBit";
    }
};

}  // namespace tile_codec_test

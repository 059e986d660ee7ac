#pragma once
// Shared core of the 8- and 16-bit tile codecs: a coded block of W x H samples is either split
// into four quadrants (top-left, top-right, bottom-left, bottom-right) or one leaf in raw,
// delta, repeat or constant mode. The encoder keeps the cheapest form by fixed cost figures,
// so a tile always gives the same bytes; the decoder refuses any stream that does not fit its
// block.
// Internal to the codecs: include tile_codec8.h or tile_codec16.h instead.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/bitmap/codec/tile_codec_grow_buffer.h"
#include "engine/bitmap/codec/tile_codec_record.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/scratch_arrays.h"

namespace JQ::tile_codec {

enum Mode : uint8_t { kRaw = 0, kDelta = 1, kRepeat = 2, kConstant = 127 };

// Largest block a decoder accepts: a whole tile. Keeps every scratch area bounded.
inline constexpr int kMaxBlockSamples = 4096;

[[noreturn]] inline void malformed() {
    throwError(errMalformed);
}

// What differs between the two sample depths: widths and cost figures.
template <class T>
struct Traits;

template <>
struct Traits<uint8_t> {
    static constexpr int kMaxWidth = 7;
    static constexpr int kSampleBytes = 1;
    static int32_t rawCost(int32_t n) { return n; }
    static int32_t deltaBytes(int32_t n, int w) { return ((n - 1) * w + 7) / 8; }
    static int32_t deltaCost(int32_t n, int w) { return deltaBytes(n, w) + 1; }
    static int32_t repeatLength(int32_t n, int32_t changes) { return (n + 7) / 8 + 1 + changes; }
    static void put(GrowBuffer& out, uint8_t v) { out.appendByte(v); }
    static uint8_t get(const uint8_t* p) { return p[0]; }
};

template <>
struct Traits<uint16_t> {
    static constexpr int kMaxWidth = 15;
    static constexpr int kSampleBytes = 2;
    static int32_t rawCost(int32_t n) { return 2 * n; }
    // Packed as whole 16-bit words.
    static int32_t deltaBytes(int32_t n, int w) { return 2 * (((n - 1) * w + 15) / 16); }
    static int32_t deltaCost(int32_t n, int w) { return deltaBytes(n, w) + 2; }
    // One u16 per run; runs = changes + 1.
    static int32_t repeatLength(int32_t n, int32_t changes) {
        return (n + 7) / 8 + 2 * (changes + 1);
    }
    static void put(GrowBuffer& out, uint16_t v) { out.appendShort(v); }
    static uint16_t get(const uint8_t* p) { return loadLE16(p); }
};

// Smallest width in 1..maxWidth whose biased field holds every difference in [lo, hi]; 0 when
// none does. Width w stores d as d + 2^(w-1) - 1, so it covers 1 - 2^(w-1) .. 2^(w-1).
inline int deltaWidth(int32_t lo, int32_t hi, int maxWidth) {
    for (int w = 1; w <= maxWidth; ++w) {
        const int32_t half = int32_t{1} << (w - 1);
        if (lo >= 1 - half && hi <= half) return w;
    }
    return 0;
}

// What the cost figures need of a block: the range of its differences in delta order and
// the number of samples that differ from the one before them in row order.
struct BlockStats {
    int32_t lo = 0;
    int32_t hi = 0;
    int32_t changes = 0;
};

// Adds the differences of row[x] - row[x - 1] for x in [from, to) to the statistics.
template <class T>
void rowStatsPlain(const T* row, int from, int to, BlockStats& st) {
    int32_t lo = st.lo, hi = st.hi, changes = 0;
    for (int x = from; x < to; ++x) {
        const int32_t d = int32_t{row[x]} - int32_t{row[x - 1]};
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        changes += d != 0;
    }
    st.lo = lo;
    st.hi = hi;
    st.changes += changes;
}

// Adds the in-row differences of every row of a W x H block (stride in samples).
#if defined(__SSE2__)
// SSE2, 16 bytes at a time: the rises and falls between neighbours are taken as unsigned
// saturated differences, so their maxima give the range without widening.
template <class T>
void innerStats(const T* s, ptrdiff_t stride, int w, int h, BlockStats& st) {
    constexpr int kLanes = 16 / sizeof(T);
    const int vectorEnd = 1 + (w - 1) / kLanes * kLanes;
    if (vectorEnd == 1) {
        for (int y = 0; y < h; ++y) rowStatsPlain(s + y * stride, 1, w, st);
        return;
    }
    // 16-bit lanes hold value ^ 0x8000, so their zero is 0x8000
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i zero = sizeof(T) == 1 ? _mm_setzero_si128() : bias;
    __m128i rise = zero, fall = zero;
    // equal neighbours, one count per lane, summed through the byte-sum instruction
    const __m128i one = sizeof(T) == 1 ? _mm_set1_epi8(1) : _mm_set1_epi16(1);
    __m128i equal = _mm_setzero_si128();
    for (int y = 0; y < h; ++y) {
        const T* row = s + y * stride;
        for (int x = 1; x < vectorEnd; x += kLanes) {
            const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x - 1));
            __m128i same;
            if constexpr (sizeof(T) == 1) {
                rise = _mm_max_epu8(rise, _mm_subs_epu8(cur, prev));
                fall = _mm_max_epu8(fall, _mm_subs_epu8(prev, cur));
                same = _mm_cmpeq_epi8(cur, prev);
            } else {
                // unsigned maximum through the signed one on values shifted by 0x8000
                rise = _mm_max_epi16(rise, _mm_xor_si128(_mm_subs_epu16(cur, prev), bias));
                fall = _mm_max_epi16(fall, _mm_xor_si128(_mm_subs_epu16(prev, cur), bias));
                same = _mm_cmpeq_epi16(cur, prev);
            }
            equal =
                _mm_add_epi64(equal, _mm_sad_epu8(_mm_and_si128(same, one), _mm_setzero_si128()));
        }
        rowStatsPlain(row, vectorEnd, w, st);
    }
    const int compared = (vectorEnd - 1) * h;
    st.changes += compared - _mm_cvtsi128_si32(equal) - _mm_cvtsi128_si32(_mm_srli_si128(equal, 8));
    alignas(16) T r[kLanes], f[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(r), rise);
    _mm_store_si128(reinterpret_cast<__m128i*>(f), fall);
    int32_t up = 0, down = 0;
    for (int i = 0; i < kLanes; ++i) {
        up = std::max(up, sizeof(T) == 1 ? int32_t{r[i]} : int32_t{r[i]} ^ 0x8000);
        down = std::max(down, sizeof(T) == 1 ? int32_t{f[i]} : int32_t{f[i]} ^ 0x8000);
    }
    st.hi = std::max(st.hi, up);
    st.lo = std::min(st.lo, -down);
}
#else
template <class T>
void innerStats(const T* s, ptrdiff_t stride, int w, int h, BlockStats& st) {
    for (int y = 0; y < h; ++y) rowStatsPlain(s + y * stride, 1, w, st);
}
#endif

// Adds the row starts: against the row start above (delta order) and the row end before (runs).
template <class T>
void addRowStarts(const T* s, ptrdiff_t stride, int w, int h, BlockStats& st) {
    for (int y = 1; y < h; ++y) {
        const T* row = s + y * stride;
        const int32_t d = int32_t{row[0]} - int32_t{row[-stride]};
        st.lo = std::min(st.lo, d);
        st.hi = std::max(st.hi, d);
        st.changes += row[0] != row[-stride + w - 1];
    }
}

// Statistics of a W x H block; `plain` selects the reference form (for tests).
template <class T>
BlockStats blockStats(const T* s, ptrdiff_t stride, int w, int h, bool plain = false) {
    BlockStats st;
    if (plain) {
        for (int y = 0; y < h; ++y) rowStatsPlain(s + y * stride, 1, w, st);
    } else {
        innerStats(s, stride, w, h, st);
    }
    addRowStarts(s, stride, w, h, st);
    return st;
}

// Encodes in two passes: the first decides every block's form and its length without writing
// (a split is judged by the lengths of its four quadrants), the second writes the chosen forms
// once into room reserved for the whole stream.
template <class T>
class BlockEncoder {
  public:
    explicit BlockEncoder(int maxDepth) : maxDepth_(maxDepth) {}

    void encode(const T* s, ptrdiff_t stride, int w, int h, GrowBuffer& out, int depth) {
        plans_.resize(planCapacity(w, h, depth));
        planCount_ = 0;
        BlockStats inner;
        const int32_t total = plan(s, stride, w, h, depth, inner);
        out.reserve(total);
        int32_t next = 0;
        emit(s, stride, w, h, out, next);
    }

  private:
    static constexpr uint8_t kSplit = 255;
    static constexpr int kSb = Traits<T>::kSampleBytes;

    struct Plan {
        uint8_t form = kConstant;  // a leaf mode or kSplit
        uint8_t width = 0;         // delta width
        int32_t length = 0;        // repeat payload length
    };

    // Blocks of the deepest split the limits allow: every plan a call can hold at once.
    int32_t planCapacity(int w, int h, int depth) const {
        int32_t count = 0;
        for (int32_t blocks = 1;; blocks *= 4, w /= 2, h /= 2, ++depth) {
            count += blocks;
            if (depth + 1 > maxDepth_ || w % 2 != 0 || h % 2 != 0) return count;
        }
    }

    // Stops at the first sample that differs, so a busy block costs little.
    static bool isUniform(const T* s, ptrdiff_t stride, int w, int h) {
        for (int x = 1; x < w; ++x)
            if (s[x] != s[0]) return false;
        for (int y = 1; y < h; ++y)
            if (std::memcmp(s + y * stride, s, static_cast<size_t>(w) * sizeof(T)) != 0)
                return false;
        return true;
    }

    static void add(BlockStats& st, int32_t d) {
        st.lo = std::min(st.lo, d);
        st.hi = std::max(st.hi, d);
        st.changes += d != 0;
    }

    // Decides the form of the block and of its quadrants (in preorder); returns its length.
    // `inner` receives the statistics of the differences inside the block's rows: a block that
    // tries a split puts its own together from those of its quadrants and the seam between
    // them, so the samples are scanned once whatever the depth.
    int32_t plan(const T* s, ptrdiff_t stride, int w, int h, int depth, BlockStats& inner) {
        using Tr = Traits<T>;
        const int32_t at = planCount_++;
        plans_[at] = {};
        if (isUniform(s, stride, w, h)) {  // constant, no split
            inner = {};
            return 2 + kSb;
        }
        const int32_t n = w * h;
        const bool trySplit = depth + 1 <= maxDepth_ && w % 2 == 0 && h % 2 == 0;
        const int hw = w / 2, hh = h / 2;
        int32_t split = 0;
        inner = {};
        if (trySplit) {
            for (int q = 0; q < 4; ++q) {
                BlockStats part;
                split +=
                    plan(s + (q / 2) * hh * stride + (q % 2) * hw, stride, hw, hh, depth + 1, part);
                inner.lo = std::min(inner.lo, part.lo);
                inner.hi = std::max(inner.hi, part.hi);
                inner.changes += part.changes;
            }
            for (int y = 0; y < h; ++y)
                add(inner, int32_t{s[y * stride + hw]} - s[y * stride + hw - 1]);
        } else {
            innerStats(s, stride, w, h, inner);
        }
        BlockStats st = inner;
        addRowStarts(s, stride, w, h, st);

        Plan leaf{kRaw, 0, 0};
        int32_t cost = Tr::rawCost(n);
        int32_t length = 2 + n * kSb;
        const int width = deltaWidth(st.lo, st.hi, Tr::kMaxWidth);
        if (width > 0 && Tr::deltaCost(n, width) < cost) {
            leaf = {kDelta, static_cast<uint8_t>(width), 0};
            cost = Tr::deltaCost(n, width);
            length = 3 + kSb + Tr::deltaBytes(n, width);
        }
        const int32_t repeatLength = Tr::repeatLength(n, st.changes);
        if (repeatLength + 2 < cost) {
            leaf = {kRepeat, 0, repeatLength};
            cost = repeatLength + 2;
            length = 4 + repeatLength;
        }
        if (trySplit && cost >= split) {  // ties go to the split
            plans_[at].form = kSplit;
            return 1 + split;
        }
        planCount_ = at + 1;
        plans_[at] = leaf;
        return length;
    }

    void emit(const T* s, ptrdiff_t stride, int w, int h, GrowBuffer& out, int32_t& next) {
        const Plan p = plans_[next++];
        if (p.form == kSplit) {
            out.appendByte(1);
            const int hw = w / 2, hh = h / 2;
            for (int q = 0; q < 4; ++q)
                emit(s + (q / 2) * hh * stride + (q % 2) * hw, stride, hw, hh, out, next);
            return;
        }
        out.appendByte(0);
        out.appendByte(p.form);
        switch (p.form) {
            case kConstant:
                Traits<T>::put(out, s[0]);
                break;
            case kRaw:
                writeRaw(s, stride, w, h, out);
                break;
            case kDelta:
                writeDelta(s, stride, w, h, p.width, out);
                break;
            default:
                writeRepeat(s, stride, w, h, p.length, out);
                break;
        }
    }

    static void store(uint8_t* p, T v) {
        if constexpr (kSb == 2)
            storeLE16(p, v);
        else
            p[0] = v;
    }

    static void writeRaw(const T* s, ptrdiff_t stride, int w, int h, GrowBuffer& out) {
        uint8_t* p = out.data() + out.append(nullptr, w * h * kSb);
        for (int y = 0; y < h; ++y) {
            const T* row = s + y * stride;
            if constexpr (kSb == 1) {
                std::memcpy(p, row, static_cast<size_t>(w));
                p += w;
            } else {
                for (int x = 0; x < w; ++x, p += 2) store(p, row[x]);
            }
        }
    }

    // Fields of `width` bits, least significant bit first, zero-padded to whole bytes (words
    // for 16-bit samples).
    static void writeDelta(const T* s, ptrdiff_t stride, int w, int h, int width, GrowBuffer& out) {
        const int32_t n = w * h;
        out.appendByte(static_cast<uint8_t>(width));
        Traits<T>::put(out, s[0]);
        const int32_t bytes = Traits<T>::deltaBytes(n, width);
        uint8_t* p = out.data() + out.append(nullptr, bytes);
        uint8_t* const end = p + bytes;
        const int32_t bias = (int32_t{1} << (width - 1)) - 1;
        uint64_t acc = 0;
        int bits = 0;
        auto put = [&](int32_t d) {
            acc |= static_cast<uint64_t>(static_cast<uint32_t>(d + bias)) << bits;
            bits += width;
            while (bits >= 8) {
                *p++ = static_cast<uint8_t>(acc);
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int y = 0; y < h; ++y) {
            const T* row = s + y * stride;
            if (y > 0) put(int32_t{row[0]} - int32_t{row[-stride]});
            for (int x = 1; x < w; ++x) put(int32_t{row[x]} - int32_t{row[x - 1]});
        }
        if (bits > 0) *p++ = static_cast<uint8_t>(acc);
        std::fill(p, end, uint8_t{0});
    }

    static void writeRepeat(const T* s, ptrdiff_t stride, int w, int h, int32_t length,
                            GrowBuffer& out) {
        const int32_t n = w * h;
        const int32_t maskBytes = (n + 7) / 8;
        out.appendShort(static_cast<uint16_t>(length));
        uint8_t* const mask = out.data() + out.append(nullptr, length);
        std::memset(mask, 0, static_cast<size_t>(maskBytes));
        uint8_t* lit = mask + maskBytes;
        T current = s[0];
        int32_t i = 0;
        for (int y = 0; y < h; ++y) {
            const T* row = s + y * stride;
            for (int x = 0; x < w; ++x, ++i) {
                if (i == 0 || row[x] != current) {
                    mask[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
                    current = row[x];
                    store(lit, current);
                    lit += kSb;
                }
            }
        }
    }

    int maxDepth_;
    // In preorder; room inline for a whole tile split down to 8 x 8, the deepest split packing
    // asks for, so packing an idle tile plans without the heap.
    AlignedScratch<Plan, 85> plans_;
    int32_t planCount_ = 0;
};

// One routine per mask byte: for each of 8 samples, a set bit (most significant first) takes
// the next literal as the current value; every sample gets the current value.
template <class T, unsigned M>
const uint8_t* expandMaskByte(T* out, const uint8_t* literals, T& current) {
    for (int j = 0; j < 8; ++j) {
        if (M & (0x80u >> j)) {
            current = Traits<T>::get(literals);
            literals += Traits<T>::kSampleBytes;
        }
        out[j] = current;
    }
    return literals;
}

template <class T>
using MaskByteExpander = const uint8_t* (*)(T* out, const uint8_t* literals, T& current);

template <class T, size_t... M>
constexpr std::array<MaskByteExpander<T>, 256> makeExpanders(std::index_sequence<M...>) {
    return {&expandMaskByte<T, M>...};
}

template <class T>
inline constexpr std::array<MaskByteExpander<T>, 256> kExpanders =
    makeExpanders<T>(std::make_index_sequence<256>{});

inline constexpr auto kBitCounts = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(i)));
    return t;
}();

// Expands a repeat payload of `length` bytes into `count` samples. The literals must cover
// every flag of the mask; the caller has checked the sizes against the block.
template <class T>
void expandRepeat(int32_t count, const uint8_t* block, int32_t length, T* out) {
    const int32_t maskBytes = (count + 7) / 8;
    if (length < maskBytes) malformed();
    int32_t flags = 0;
    for (int32_t i = 0; i < count / 8; ++i) flags += kBitCounts[block[i]];
    if (count % 8 != 0) flags += kBitCounts[block[count / 8] & (0xFF00u >> (count % 8)) & 0xFF];
    if (static_cast<int64_t>(flags) * Traits<T>::kSampleBytes > length - maskBytes) malformed();

    const uint8_t* literals = block + maskBytes;
    T current = 0;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8)
        literals = kExpanders<T>[block[i / 8]](out + i, literals, current);
    for (; i < count; ++i) {
        if (block[i / 8] & (0x80u >> (i % 8))) {
            current = Traits<T>::get(literals);
            literals += Traits<T>::kSampleBytes;
        }
        out[i] = current;
    }
}

// Reads fields of W bits, least significant bit first, from a byte stream. Refills take eight
// bytes at once, so the stream needs kFieldSlack readable bytes behind its end.
inline constexpr int kFieldSlack = 8;

template <int W>
class FieldReader {
  public:
    explicit FieldReader(const uint8_t* p) : p_(p) {}
    int32_t next() {
        if (bits_ < W) {
            uint64_t v = 0;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&v, p_, 8);
            } else {
                for (int i = 0; i < 8; ++i) v |= uint64_t{p_[i]} << (8 * i);
            }
            acc_ |= v << bits_;
            p_ += (63 - bits_) >> 3;
            bits_ |= 56;
        }
        const auto field = static_cast<int32_t>(acc_ & ((uint64_t{1} << W) - 1));
        acc_ >>= W;
        bits_ -= W;
        return field;
    }

  private:
    const uint8_t* p_;
    uint64_t acc_ = 0;
    int bits_ = 0;
};

// Unpacks the fields of width W and applies them as differences in delta order.
template <class T, int W>
void applyDeltas(const uint8_t* packed, T first, T* out, ptrdiff_t stride, int w, int h) {
    constexpr int32_t bias = (int32_t{1} << (W - 1)) - 1;
    FieldReader<W> fields(packed);
    out[0] = first;
    for (int y = 0; y < h; ++y) {
        T* row = out + y * stride;
        if (y > 0) row[0] = static_cast<T>(row[-stride] + fields.next() - bias);
        T v = row[0];
        for (int x = 1; x < w; ++x) {
            v = static_cast<T>(v + fields.next() - bias);
            row[x] = v;
        }
    }
}

template <class T, int... W>
void applyDeltasOfWidth(int width, const uint8_t* packed, T first, T* out, ptrdiff_t stride, int w,
                        int h, std::integer_sequence<int, W...>) {
    using Fn = void (*)(const uint8_t*, T, T*, ptrdiff_t, int, int);
    static constexpr Fn table[] = {&applyDeltas<T, W + 1>...};
    table[width - 1](packed, first, out, stride, w, h);
}

// Reads exactly n bytes; the archive raises its own error on short data.
inline void readBytes(ARCBase& arc, void* to, int32_t n) {
    if (n > 0) arc.read(to, n);
}
inline uint8_t readU8(ARCBase& arc) {
    uint8_t v = 0;
    arc.readByte(v);
    return v;
}
inline uint16_t readU16(ARCBase& arc) {
    uint16_t v = 0;
    arc.readShort(v);
    return v;
}
template <class T>
T readSample(ARCBase& arc) {
    if constexpr (sizeof(T) == 1)
        return readU8(arc);
    else
        return readU16(arc);
}

// Scratch of one decode call, shared by every level of the recursion and sized by the top
// block: a quarter and anything smaller fit inline, a whole tile takes a buffer without the
// reserve.
template <class T>
class DecodeScratch {
  public:
    explicit DecodeScratch(int32_t samples) {
        bytes_.resize(payloadBytes(samples));
        samples_.resize(samples);
    }
    // Repeat payload (mask and literals), raw samples or packed delta fields.
    uint8_t* bytes() { return bytes_.data(); }
    T* samples() { return samples_.data(); }

  private:
    static constexpr int32_t payloadBytes(int32_t n) {
        return (n + 7) / 8 + n * static_cast<int32_t>(sizeof(T)) + kFieldSlack;
    }
    static constexpr int32_t kInlineSamples = 32 * 32;
    AlignedScratch<uint8_t, payloadBytes(kInlineSamples)> bytes_;
    AlignedScratch<T, kInlineSamples> samples_;
};

// Refuses a block larger than a tile before anything is allocated for it.
inline int32_t checkedBlockSamples(int w, int h) {
    if (w < 1 || h < 1 || w > kMaxBlockSamples || h > kMaxBlockSamples) malformed();
    const int32_t n = w * h;
    if (n > kMaxBlockSamples) malformed();
    return n;
}

// Decodes one coded block into a W x H area of `out` (row stride `stride` samples).
template <class T>
void decodeBlock(T* out, ptrdiff_t stride, int w, int h, ARCBase& arc, DecodeScratch<T>& tmp) {
    using Tr = Traits<T>;
    const int32_t n = checkedBlockSamples(w, h);
    if (readU8(arc) != 0) {
        // Halving stops at odd sides, so nesting is bounded by log2 of the block size.
        if (w % 2 != 0 || h % 2 != 0) malformed();
        const int hw = w / 2, hh = h / 2;
        for (int q = 0; q < 4; ++q)
            decodeBlock(out + (q / 2) * hh * stride + (q % 2) * hw, stride, hw, hh, arc, tmp);
        return;
    }
    uint8_t* bytes = tmp.bytes();
    const uint8_t mode = readU8(arc);
    switch (mode) {
        case kRaw: {
            readBytes(arc, bytes, n * Tr::kSampleBytes);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out[y * stride + x] = Tr::get(bytes + (y * w + x) * Tr::kSampleBytes);
            return;
        }
        case kDelta: {
            const int width = readU8(arc);
            if (width < 1 || width > Tr::kMaxWidth) malformed();
            const T first = readSample<T>(arc);
            const int32_t count = Tr::deltaBytes(n, width);
            readBytes(arc, bytes, count);
            std::memset(bytes + count, 0, kFieldSlack);
            applyDeltasOfWidth<T>(width, bytes, first, out, stride, w, h,
                                  std::make_integer_sequence<int, Tr::kMaxWidth>{});
            return;
        }
        case kRepeat: {
            const int32_t length = readU16(arc);
            const int32_t maskBytes = (n + 7) / 8;
            if (length < maskBytes || length > maskBytes + n * Tr::kSampleBytes) malformed();
            readBytes(arc, bytes, length);
            expandRepeat<T>(n, bytes, length, tmp.samples());
            for (int y = 0; y < h; ++y) std::copy_n(tmp.samples() + y * w, w, out + y * stride);
            return;
        }
        case kConstant: {
            const T v = readSample<T>(arc);
            for (int y = 0; y < h; ++y) std::fill_n(out + y * stride, w, v);
            return;
        }
        default:
            malformed();
    }
}

template <class T>
void decodeBlock(T* out, ptrdiff_t stride, int w, int h, ARCBase& arc) {
    DecodeScratch<T> tmp(checkedBlockSamples(w, h));
    decodeBlock(out, stride, w, h, arc, tmp);
}

// A tile or quarter record: head, then four zero bytes when there are no samples, or the coded
// form and a side x side block (row stride `stride`) split down to side >> maxDepth.
template <class T>
void writeRecord(ARCBase& arc, const T* samples, ptrdiff_t stride, int side,
                 const TileRecordHead& head, int maxDepth) {
    GrowBuffer out;
    out.appendShort(head.value);
    out.appendByte(head.dirty);
    out.appendByte(head.depth);
    if (samples == nullptr) {
        out.append("\0\0\0\0", 4);
    } else {
        out.appendByte(tile_form::kCoded);
        BlockEncoder<T>(maxDepth).encode(samples, stride, side, side, out, 0);
    }
    arc.write(out.data(), out.length());
}

// The side x side samples behind a raw form (three bytes, then little-endian samples) or a
// coded form; any other form is malformed.
template <class T>
void readRecordBody(ARCBase& arc, uint8_t form, T* samples, int side) {
    const int32_t n = side * side;
    if (form == tile_form::kRaw) {
        arc.skip(3);
        auto* bytes = reinterpret_cast<uint8_t*>(samples);
        arc.read(bytes, n * Traits<T>::kSampleBytes);
        if constexpr (sizeof(T) == 2)
            for (int32_t i = 0; i < n; ++i) samples[i] = Traits<T>::get(bytes + 2 * i);
    } else if (form == tile_form::kCoded) {
        decodeBlock<T>(samples, side, side, side, arc);
    } else {
        malformed();
    }
}

// A 32 x 32 quarter record: its samples, or null with the quarter's value in `value`. A buffer
// that cannot be had is the tile readers' own error, not the allocator's.
template <class T>
BufferPtr<T> readQuarterRecord(ARCBase& arc, uint16_t& value) {
    constexpr int kQuarterSamples = 32 * 32;
    const TileRecordHead head = readTileHead(arc);
    value = head.value;
    if (head.form == tile_form::kNone) {
        arc.skip(3);
        return nullptr;
    }
    BufferPtr<T> quarter;
    try {
        quarter.reset(static_cast<T*>(allocBuffer(kQuarterSamples * sizeof(T))));
    } catch (const Err& e) {
        if (e != errMemory) throw;
        throwError(errNoTileBuffer);
    }
    readRecordBody<T>(arc, head.form, quarter.get(), 32);
    return quarter;
}

}  // namespace JQ::tile_codec

#include "tests/tools/imgcore_probe/pam_sink.h"

#include <strings.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {

// An output named *.ppm is written as a binary PPM, as djpeg -pnm or giftopnm write theirs.
bool namesPpm(const char* path) {
    const size_t n = path ? std::strlen(path) : 0;
    return n >= 4 && strcasecmp(path + n - 4, ".ppm") == 0;
}

}  // namespace

int PamSink::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 65536;
    caps.maxBitsPerSample = 16;
    caps.maxColors = 0;
    caps.flags &= ~CAPS_MODEL_BITS;
    caps.flags |= capsModelBit(PIXMODEL_RGB);
    if (m_layered) {
        // Every layer of a layered file, each with its mask.
        caps.maxImages = 32767;
        caps.maxLayers = 2;
        caps.flags |= capsModelBit(PIXMODEL_KIND12);
    }
    return 1;
}

int PamSink::dstArea(int image, ImgInfo_t&, RECT& dst, RECT&) {
    m_layer = image == m_current ? m_layer + 1 : 0;
    m_current = image;
    if (!wanted()) return 1;
    if (m_width) dst.right = dst.left + m_width;
    if (m_height) dst.bottom = dst.top + m_height;
    return 1;
}

int PamSink::setInfo(int image, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src, int) {
    if (m_layer == 0)
        m_images.push_back({image, img.name ? img.name : "", src.area, img.blendMode, img.opacity,
                            img.visible, img.layerCount});
    const bool mask = src.model == PIXMODEL_KIND12;
    // Rows travel at 16 bits only from 16-bit RGB and grey; a CMYK image reaches an RGB
    // sink as 8-bit RGB, so its file is 8 bits deep.
    const bool wide = !mask && src.bitsPerSample == 16 &&
                      (src.model == PIXMODEL_RGB || src.model == PIXMODEL_GREY);
    dst.model = mask ? PIXMODEL_KIND12 : PIXMODEL_RGB;
    dst.bitsPerSample = wide ? 16 : 8;
    dst.samplesPerPixel = mask ? 1 : 4;
    dst.bitsPerPixel = mask ? 8 : wide ? 64 : 32;
    dst.paletteSize = 0;
    dst.palette = nullptr;
    dst.orientation = 0;
    // Fully transparent pixels arrive as the background: a transparent one keeps them so.
    dst.background = COLOR_t(RGB64_t{0xFFFF, 0xFFFF, 0xFFFF, 0}, CMY64_t{});
    m_writing = m_path && wanted();
    if (!m_writing) return 1;
    m_found = true;
    PamHeader h;
    h.width = dst.width;
    h.height = dst.height;
    h.maxval = wide ? 65535 : 255;
    if (namesPpm(m_path)) h.ppm = true, h.depth = 3, h.tupltype = "RGB";
    m_ready = m_out.create(m_path, h);
    m_failed = !m_ready;
    m_row.resize(h.rowBytes() + 4);  // toRgb stores up to four bytes past the last pixel
    return 1;
}

int PamSink::putPix(int x, int y, int count, const RGB32_t* px, int) {
    if (m_writing && m_ready && m_out.header().maxval == 65535 && count > 0) {
        // 8-bit rows into a 16-bit file (a path the engine fell back to) widen by 257 rather
        // than leave the rows empty.
        std::vector<RGB64_t> wide(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            wide[i] =
                RGB64_t{static_cast<uint16_t>(px[i].b * 257), static_cast<uint16_t>(px[i].g * 257),
                        static_cast<uint16_t>(px[i].r * 257), static_cast<uint16_t>(px[i].a * 257)};
        return store(x, y, count, wide.data(), 65535, 0);
    }
    return store(x, y, count, px, 255, 0);
}

int PamSink::putPix(int x, int y, int count, const RGB64_t* px, int) {
    return store(x, y, count, px, 65535, -1);
}

namespace {

// B, G, R, A words to R, G, B bytes: a word byte-swapped is A, R, G, B in memory, and shifted
// down a byte R, G, B, 0; each is stored whole, its last byte overwritten by the next pixel (or
// left in the byte past the row).
void toRgbPlain(const RGB32_t* px, int i, int n, uint8_t* out) {
    static_assert(std::endian::native == std::endian::little);
    for (; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, &px[i], 4);
        v = __builtin_bswap32(v) >> 8;
        std::memcpy(out + 3 * i, &v, 4);
    }
}

#if defined(__x86_64__)
// Four pixels at a time through one byte shuffle (SSSE3, which every x86-64 processor of the
// last fifteen years has); the same bytes as the plain loop, which finishes the row.
__attribute__((target("ssse3"))) void toRgbShuffled(const RGB32_t* px, int n, uint8_t* out) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * i), _mm_shuffle_epi8(v, order));
    }
    toRgbPlain(px, i, n, out);
}
#endif

// The rows' buffer has room for four bytes past the last pixel's three.
void toRgb(const RGB32_t* px, int n, uint8_t* out) {
#if defined(__x86_64__)
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    if (shuffle) return toRgbShuffled(px, n, out);
#endif
    toRgbPlain(px, 0, n, out);
}

// B, G, R, A words to R, G, B, A bytes: the outer colour bytes of each little-endian word swap.
void swapRedBlue(const RGB32_t* px, int n, uint8_t* out) {
    static_assert(std::endian::native == std::endian::little);
    int i = 0;
#if defined(__SSE2__)
    const __m128i middle = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        const __m128i r = _mm_or_si128(_mm_and_si128(v, middle),
                                       _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                    _mm_slli_epi32(_mm_and_si128(v, low), 16)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * i), r);
    }
#endif
    for (; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, &px[i], 4);
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(out + 4 * i, &v, 4);
    }
}

}  // namespace

// Pixels of the image's own depth go in as R, G, B, A; others answer `refused`.
template <typename Px>
int PamSink::store(int x, int y, int count, const Px* px, int maxval, int refused) {
    if (count <= 0) return 0;
    if (!m_writing) return count;  // an image the run does not write
    const PamHeader& h = m_out.header();
    if (!m_ready || h.maxval != maxval || y < 0 || y >= h.height || x < 0) return refused;
    const int n = std::min(count, h.width - x);
    if (n <= 0) return n;
    uint8_t* o = m_row.data();
    if constexpr (std::is_same_v<Px, RGB32_t>) {
        if (h.depth == 4)
            swapRedBlue(px, n, o);
        else
            toRgb(px, n, o);
        o += h.depth * n;
    } else {
        for (int i = 0; i < n; ++i) {
            const uint16_t samples[4] = {px[i].r, px[i].g, px[i].b, px[i].a};
            for (int c = 0; c < h.depth; ++c)
                *o++ = static_cast<uint8_t>(samples[c] >> 8),
                *o++ = static_cast<uint8_t>(samples[c]);
        }
    }
    if (!m_out.put(x, y, {m_row.data(), static_cast<size_t>(o - m_row.data())})) m_failed = true;
    return n;
}

int PamSink::putPix(int x, int y, int bits, int count, const unsigned char* px, int) {
    if (bits != PIXBITS_KIND12) return -1;
    if (count <= 0) return 0;
    if (!m_writing) return count;
    const PamHeader& h = m_out.header();
    if (!m_ready || h.maxval != 255 || y < 0 || y >= h.height || x < 0) return -1;
    const int n = std::min(count, h.width - x);
    if (n <= 0) return n;
    uint8_t* o = m_row.data();
    for (int i = 0; i < n; ++i) {
        *o++ = px[i], *o++ = px[i], *o++ = px[i];
        if (h.depth == 4) *o++ = 255;
    }
    if (!m_out.put(x, y, {m_row.data(), static_cast<size_t>(o - m_row.data())})) m_failed = true;
    return n;
}

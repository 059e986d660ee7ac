#include "tests/tools/imgcore_probe/pam_sink.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int PamSink::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 65536;
    caps.maxBitsPerSample = 16;
    caps.maxColors = 0;
    caps.flags &= ~CAPS_MODEL_BITS;
    caps.flags |= capsModelBit(PIXMODEL_RGB);
    return 1;
}

int PamSink::dstArea(int, ImgInfo_t&, RECT& dst, RECT&) {
    if (m_width) dst.right = dst.left + m_width;
    if (m_height) dst.bottom = dst.top + m_height;
    return 1;
}

int PamSink::setInfo(int, const ImgInfo_t&, PixInfo_t& dst, const PixInfo_t& src, int) {
    const bool wide = src.bitsPerSample == 16;
    dst.model = PIXMODEL_RGB;
    dst.bitsPerSample = wide ? 16 : 8;
    dst.samplesPerPixel = 4;
    dst.bitsPerPixel = wide ? 64 : 32;
    dst.paletteSize = 0;
    dst.palette = nullptr;
    dst.orientation = 0;
    // Fully transparent pixels arrive as the background: a transparent one keeps them so.
    dst.background = COLOR_t(RGB64_t{0xFFFF, 0xFFFF, 0xFFFF, 0}, CMY64_t{});
    PamHeader h;
    h.width = dst.width;
    h.height = dst.height;
    h.maxval = wide ? 65535 : 255;
    m_ready = m_out.create(m_path, h);
    m_failed = !m_ready;
    m_row.resize(h.rowBytes());
    return 1;
}

int PamSink::putPix(int x, int y, int count, const RGB32_t* px, int) {
    return store(x, y, count, px, 255, 0);
}

int PamSink::putPix(int x, int y, int count, const RGB64_t* px, int) {
    return store(x, y, count, px, 65535, -1);
}

namespace {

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
    const PamHeader& h = m_out.header();
    if (!m_ready || h.maxval != maxval || y < 0 || y >= h.height || x < 0) return refused;
    const int n = std::min(count, h.width - x);
    if (n <= 0) return n;
    uint8_t* o = m_row.data();
    if constexpr (std::is_same_v<Px, RGB32_t>) {
        swapRedBlue(px, n, o);
        o += 4 * n;
    } else {
        for (int i = 0; i < n; ++i)
            for (const uint16_t v : {px[i].r, px[i].g, px[i].b, px[i].a})
                *o++ = static_cast<uint8_t>(v >> 8), *o++ = static_cast<uint8_t>(v);
    }
    if (!m_out.put(x, y, {m_row.data(), static_cast<size_t>(o - m_row.data())})) m_failed = true;
    return n;
}

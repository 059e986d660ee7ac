/*
 * Offers an opened PAM file to the library as 8-bit pixels, with the colour model chosen from the
 * header's tuple type. Both getPix forms check the position, cut the run at the right edge, fetch
 * samples through row() and scale them with toByte. A row that cannot be read sets m_failed, which
 * stays set, so the caller can tell afterwards that the pixels were incomplete.
 */
#include "tests/tools/imgcore_probe/pam_source.h"

#include <algorithm>

int PamSource::getCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = 65536;
    // Set whatever the file holds; for a file that is not CMYK the CMY40_t getPix answers -1.
    caps.flags |= capsModelBit(PIXMODEL_CMYK);
    return 1;
}

bool PamSource::anyTranslucent() {
    if (m_translucent < 0) {
        // The answer is kept, so the file is scanned at most once; an opaque file is read to its
        // last row.
        m_translucent = 0;
        const PamHeader& h = m_in.header();
        for (int y = 0; y < h.height && !m_translucent; ++y) {
            const auto s = row(0, y);
            for (size_t i = 3; i < s.size(); i += 4)
                if (s[i] < 255) m_translucent = 1;
        }
    }
    return m_translucent > 0;
}

int PamSource::getInfo(int, int, PixInfo_t& p) {
    const PamHeader& h = m_in.header();
    p = PixInfo_t();
    p.width = h.width;
    p.height = h.height;
    if (h.tupltype == "GRAYSCALE")
        p.model = PIXMODEL_GREY, p.samplesPerPixel = 1;
    else if (h.tupltype == "CMYK")
        p.model = PIXMODEL_CMYK, p.samplesPerPixel = 4;
    else
        p.model = PIXMODEL_RGB, p.samplesPerPixel = h.depth == 4 ? 4 : 3;
    p.bitsPerSample = 8;
    p.bitsPerPixel = 8 * p.samplesPerPixel;
    p.planes = 1;
    p.xResolution = p.yResolution = 72;
    p.area = RECT{0, 0, p.width, p.height};
    // The tuple type is tested first, so other files are spared the scan. An alpha that is full
    // everywhere counts as none, though samplesPerPixel still follows the depth.
    p.hasAlpha = h.tupltype == "RGB_ALPHA" && anyTranslucent() ? 1 : 0;
    return 1;
}

int PamSource::getImgInfo(int, ImgInfo_t& img) {
    img.imageCount = img.layerCount = 1;
    img.totalRows = m_in.header().height;
    return 1;
}

std::span<const uint16_t> PamSource::row(int x, int y) {
    const auto s = m_in.row(y);
    if (s.empty()) {
        m_failed = true;
        return s;
    }
    // x must lie within the row; the getPix methods make sure of it by returning early when n <=
    // 0.
    return s.subspan(size_t(x) * m_in.header().depth);
}

namespace {

// The library takes 8-bit samples: 16-bit files are scaled down with rounding (x 257 inverts
// exactly).
uint8_t toByte(uint16_t v, int maxval) {
    // Adding half the divisor rounds to nearest: 32767 gives 127 and 32768 gives 128. The largest
    // product, 65535 * 255 + 32767, still fits 32 bits.
    return static_cast<uint8_t>(maxval == 255 ? v : (uint32_t{v} * 255 + 32767) / 65535);
}

}  // namespace

int PamSource::getPix(int x, int y, int count, RGB32_t* px, int* flags) {
    const PamHeader& h = m_in.header();
    if (count <= 0) return 0;
    const bool cmyk = h.tupltype == "CMYK";
    if ((cmyk && h.depth != 4) || y < 0 || y >= h.height || x < 0) return -1;
    // With a width of 10, x = 8 and count = 5 give n = 2.
    const int n = std::min(count, h.width - x), d = h.depth;
    if (n <= 0) return n;
    const auto samples = row(x, y);
    if (samples.empty()) return -1;
    const uint16_t* s = samples.data();
    if (cmyk) {
        // The RGB form every source offers: each colour is full less its ink and black.
        for (int i = 0; i < n; ++i, s += d) {
            const int k = toByte(s[3], h.maxval);
            const auto colour = [&](int ink) {
                // Ink and black may add up to more than 255, hence the floor at 0: ink 100 with
                // black 55 leaves 100, ink 220 with black 55 leaves 0.
                return static_cast<uint8_t>(std::max(0, 255 - k - toByte(s[ink], h.maxval)));
            };
            px[i] = RGB32_t{colour(2), colour(1), colour(0), 255};
        }
        if (flags) *flags = ROW_OPAQUE;
        return n;
    }
    for (int i = 0; i < n; ++i, s += d) {
        const auto v = [&](int k) { return toByte(s[std::min(k, d - 1)], h.maxval); };
        // Depths 1 and 2 are grey: the first sample fills all three colours, and a second one is
        // ignored.
        px[i] = d >= 3 ? RGB32_t{v(2), v(1), v(0), d == 4 ? v(3) : uint8_t{255}}
                       : RGB32_t{v(0), v(0), v(0), 255};
    }
    // Rows of depth 4 may carry alpha, so their flags are left as the caller set them.
    if (flags && d != 4) *flags = ROW_OPAQUE;
    return n;
}

int PamSource::getPix(int x, int y, int count, CMY40_t* px, int*) {
    const PamHeader& h = m_in.header();
    if (count <= 0) return 0;
    if (h.tupltype != "CMYK" || h.depth != 4 || y < 0 || y >= h.height || x < 0) return -1;
    const int n = std::min(count, h.width - x);
    if (n <= 0) return n;
    const auto samples = row(x, y);
    if (samples.empty()) return -1;
    const uint16_t* s = samples.data();
    // Inks are scaled but not inverted, and go in from the last sample to the first.
    for (int i = 0; i < n; ++i, s += 4)
        px[i] = CMY40_t{toByte(s[3], h.maxval), toByte(s[2], h.maxval), toByte(s[1], h.maxval),
                        toByte(s[0], h.maxval), 255};
    return n;
}

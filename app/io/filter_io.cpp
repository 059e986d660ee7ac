/*
 * Presents one block of samples to the image library as an RGB image that can be read and, in
 * place, written. Both directions find each sample through sampleAt, which clips against the
 * block: reads outside it give zeroed pixels and writes there are dropped. The CMYK and raw-byte
 * overloads accept the call and return count without touching any data.
 */
#include "app/io/filter_io.h"

#include <type_traits>

#include "app/io/doc_io.h"
#include "app/io/pixel_samples.h"

int FilterIO::getCaps(PixCaps_t& caps) {
    setDocSinkCaps(caps);
    return 1;
}

int FilterIO::getInfo(int, int, PixInfo_t& info) {
    info.width = block_.width;
    info.height = block_.height;
    info.xResolution = info.yResolution = 72;
    info.model = PIXMODEL_RGB;
    info.bitsPerPixel = 32;
    info.bitsPerSample = 8;
    info.samplesPerPixel = 4;
    info.planes = 1;
    info.hasAlpha = 1;
    // Opaque green in both forms, in the field order DocIO::getInfo uses: blue, green, red, alpha,
    // then black, yellow, magenta, cyan.
    info.background = COLOR_t(RGB64_t{0, 0xFFFF, 0, 0xFFFF}, CMY64_t{0, 0xFFFF, 0, 0xFFFF});
    return 1;
}

int FilterIO::setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) {
    return 0;
}

bool FilterIO::sampleAt(int x, int y, int plane, size_t& index) const {
    const int64_t planes = int64_t(block_.planesMinusOne) + 1;
    if (!block_.samples || x < 0 || y < 0 || x >= block_.width || y >= block_.height ||
        plane >= planes)
        return false;
    // Each image row holds the rows of all planes one after another. With width 100 and 4 planes,
    // x = 5, y = 2, plane 1 gives 4 * 100 * 2 + 100 + 5 = 905.
    index = static_cast<size_t>(planes * block_.width * y + int64_t(plane) * block_.width + x);
    return true;
}

template <typename Px>
int FilterIO::readRow(int x, int y, int count, Px* px) {
    using Sample = std::remove_reference_t<decltype(px->a)>;
    const uint16_t full = sizeof(Sample) == 1 ? 0xFF : 0xFFFF;
    for (int i = 0; i < count; ++i) {
        size_t at[4];
        bool inside = true;
        // All four planes must exist, so a block with three reads as zeroed pixels throughout.
        for (int k = 0; k < 4 && inside; ++k) inside = sampleAt(x + i, y, k, at[k]);
        if (!inside) {
            px[i] = Px{};
            continue;
        }
        px[i].r = narrowSample<Sample>(block_.samples[at[0]]);
        px[i].g = narrowSample<Sample>(block_.samples[at[1]]);
        px[i].b = narrowSample<Sample>(block_.samples[at[2]]);
        // The fourth plane is a plain on-or-off test: a sample of 1 already gives full alpha.
        px[i].a = static_cast<Sample>(block_.samples[at[3]] != 0 ? full : 0);
    }
    return count;
}

template <typename Px>
int FilterIO::writeRow(int x, int y, int count, const Px* px, int rowFlags) {
    // The row is skipped when the 2 bit is set without the 1 bit: flags of 2 skip it, while 0, 1
    // and 3 write it.
    if ((rowFlags & 2) && !(rowFlags & 1)) return count;
    for (int i = 0; i < count; ++i) {
        size_t at[3];
        bool inside = true;
        // Only three planes are looked up and written; the pixel's alpha is ignored and a fourth
        // plane keeps its values.
        for (int k = 0; k < 3 && inside; ++k) inside = sampleAt(x + i, y, k, at[k]);
        if (!inside) continue;
        block_.samples[at[0]] = widenSample(px[i].r);
        block_.samples[at[1]] = widenSample(px[i].g);
        block_.samples[at[2]] = widenSample(px[i].b);
    }
    return count;
}

int FilterIO::getPix(int, int, int count, CMY80_t*, int*) {
    return count;
}
int FilterIO::getPix(int, int, int count, CMY40_t*, int*) {
    return count;
}
int FilterIO::getPix(int x, int y, int count, RGB64_t* px, int*) {
    return px ? readRow(x, y, count, px) : count;
}
int FilterIO::getPix(int x, int y, int count, RGB32_t* px, int*) {
    return px ? readRow(x, y, count, px) : count;
}
int FilterIO::putPix(int, int, int, int count, const unsigned char*, int) {
    return count;
}
int FilterIO::putPix(int, int, int count, const CMY80_t*, int) {
    return count;
}
int FilterIO::putPix(int, int, int count, const CMY40_t*, int) {
    return count;
}
int FilterIO::putPix(int x, int y, int count, const RGB64_t* px, int f) {
    return px ? writeRow(x, y, count, px, f) : count;
}
int FilterIO::putPix(int x, int y, int count, const RGB32_t* px, int f) {
    return px ? writeRow(x, y, count, px, f) : count;
}

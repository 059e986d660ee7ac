#include "app/native/file_io.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "app/io/pixel_samples.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"

namespace {

int32_t gLastReadResolution = 72;

// Blend codes of a layered file to the layer's compose modes.
int32_t composeModeOfBlendCode(int32_t code) {
    switch (code) {
        case 2:
            return 6;
        case 3:
            return 5;
        case 4:
            return 1025;
        case 5:
            return 1026;
        case 6:
            return 1027;
        case 7:
            return 1028;
        case 8:
            return 2;
        case 9:
            return 4;
        case 11:
            return 9;
        case 12:
            return 1031;
        case 13:
            return 1032;
        case 16:
            return 1029;
        default:
            return 1;
    }
}

}  // namespace

int32_t lastReadResolution() {
    return gLastReadResolution;
}

void setLastReadResolution(int32_t dpi) {
    gLastReadResolution = dpi;
}

int FileIO::setInfo(int, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src, int) {
    ensureEngineServices();
    colorCorrection_ = 0;
    gLastReadResolution = src.xResolution;
    const bool sixteen = src.bitsPerSample > 8;
    if (!record_.tree) {
        record_.info.width = src.width;
        record_.info.height = src.height;
        record_.info.resolution = src.xResolution;
        record_.info.bitsPerChannel = sixteen ? 16 : 8;
        record_.setLoaded(createRootTree(src.width, src.height));
        if (src.model == PIXMODEL_RGB) record_.info.colorMode = 0;
        if (src.model == PIXMODEL_CMYK) record_.info.colorMode = 1;
    }
    JQ::FBitmap* data = dataGroupOf(*record_.tree);
    if (!data) throw ImageLIB::Err(IXERR_MEMORY);
    // Fully transparent pixels come as this background: with alpha 0 they stay transparent.
    dst.background = COLOR_t(RGB64_t{0xFFFF, 0xFFFF, 0xFFFF, 0}, CMY64_t{});
    const int32_t bits = sixteen ? 16 : 8;
    if (src.model == PIXMODEL_KIND12) {
        dst.model = PIXMODEL_KIND12;
        dst.bitsPerPixel = 8;
        dst.bitsPerSample = 8;
        dst.samplesPerPixel = 1;
        if (JQ::FBitmap* layer = lastLayer()) layer->newMask(0xFFFF, 16);
        return 1;
    }
    std::unique_ptr<JQ::FBitmap> layer;
    if (src.model == PIXMODEL_CMYK) {
        dst.model = PIXMODEL_CMYK;
        dst.bitsPerPixel = sixteen ? 80 : 40;
        dst.samplesPerPixel = 5;
        layer = createCmykLayer(src.width, src.height, true, false, bits);
    } else {
        dst.model = PIXMODEL_RGB;
        dst.bitsPerPixel = sixteen ? 64 : 32;
        dst.samplesPerPixel = 4;
        layer = createRgbLayer(src.width, src.height, true, false, bits);
    }
    dst.bitsPerSample = bits;
    if (!layer) throw ImageLIB::Err(IXERR_MEMORY);
    if (img.name) layer->setName(JQ::String(img.name));
    layer->setOpacity(static_cast<uint16_t>(std::clamp(img.opacity, 0, 255) * 257));
    layer->setVisible(img.visible != 0);
    if (img.blendMode >= 0 && img.blendMode <= 17)
        layer->setComposeMode(composeModeOfBlendCode(img.blendMode));
    data->appendChild(layer.release(), false);
    return 1;
}

int FileIO::discard(int) {
    record_.takeTree();
    return 1;
}

JQ::FBitmap* FileIO::lastLayer() const {
    if (!record_.tree) return nullptr;
    JQ::FBitmap* data = dataGroupOf(*record_.tree);
    if (!data || data->childCount() == 0) return nullptr;
    return data->child(data->childCount() - 1);
}

template <typename Px>
int FileIO::writeRow(int x, int y, int count, const Px* px, int rowFlags) {
    if ((rowFlags & 2) && !(rowFlags & 1)) return count;  // a row with nothing to show
    JQ::FBitmap* layer = lastLayer();
    if (!layer || count < 1 || y < 0 || y >= layer->height) return count;
    const int first = std::max(x, 0);
    const int last = std::min(x + count, layer->width);
    if (first >= last) return count;
    const int n = last - first;
    constexpr bool cmyk = std::is_same_v<Px, CMY40_t> || std::is_same_v<Px, CMY80_t>;
    constexpr int planes = cmyk ? 4 : 3;
    std::vector<uint16_t> rows[5];
    for (auto& r : rows) r.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const Px& p = px[first - x + i];
        if constexpr (cmyk) {
            rows[0][size_t(i)] = widenSample(p.c);
            rows[1][size_t(i)] = widenSample(p.m);
            rows[2][size_t(i)] = widenSample(p.y);
            rows[3][size_t(i)] = widenSample(p.k);
        } else {
            rows[0][size_t(i)] = widenSample(p.r);
            rows[1][size_t(i)] = widenSample(p.g);
            rows[2][size_t(i)] = widenSample(p.b);
            if (colorCorrection_)
                if (const uint8_t* grid = JQ::cmm::rgbGrid(JQ::cmm::RgbTable::scanner))
                    JQ::cmm::matchRgb16(grid, &rows[0][size_t(i)], &rows[1][size_t(i)],
                                        &rows[2][size_t(i)]);
        }
        rows[4][size_t(i)] =
            rowFlags != 1 && layer->opequePlane ? widenSample(p.a) : uint16_t(0xFFFF);
    }
    try {
        uint16_t* planeRows[4] = {rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data()};
        if (layer->planeCount() >= planes) layer->putRow({first, y}, n, planeRows, false);
        if (layer->opequePlane) {
            uint16_t* opacity[1] = {rows[4].data()};
            layer->opequePlane->putRow({first, y}, n, opacity, false);
        }
    } catch (const JQ::Err&) {
        throw ImageLIB::Err(IXERR_MEMORY);
    }
    return count;
}

int FileIO::putPix(int x, int y, int, int count, const unsigned char* px, int rowFlags) {
    if (count < 1 || ((rowFlags & 2) && !(rowFlags & 1))) return count;
    JQ::FBitmap* layer = lastLayer();
    if (!layer || !layer->mask || y < 0 || y >= layer->height) return count;
    const int first = std::max(x, 0);
    const int last = std::min(x + count, layer->width);
    if (first >= last) return count;
    std::vector<uint16_t> row(static_cast<size_t>(last - first));
    for (int i = first; i < last; ++i) row[size_t(i - first)] = widenSample(px[i - x]);
    uint16_t* rows[1] = {row.data()};
    layer->mask->putRow({first, y}, last - first, rows, false);
    return count;
}

int FileIO::putPix(int x, int y, int count, const CMY80_t* px, int f) {
    return writeRow(x, y, count, px, f);
}
int FileIO::putPix(int x, int y, int count, const CMY40_t* px, int f) {
    return writeRow(x, y, count, px, f);
}
int FileIO::putPix(int x, int y, int count, const RGB64_t* px, int f) {
    return writeRow(x, y, count, px, f);
}
int FileIO::putPix(int x, int y, int count, const RGB32_t* px, int f) {
    return writeRow(x, y, count, px, f);
}

int FileIO::progress(int value) {
    if (auto* show = shellSeams().showProgress) show(value, 100);
    return 1;
}

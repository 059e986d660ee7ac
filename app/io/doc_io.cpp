/*
 * Serves a record's tree to the image library as rows of pixels. getInfo describes the image by
 * the size of its first group, and the getPix overloads run through readRow, which fetches 16-bit
 * samples from the group's first layer, allowing for the layer's offset, and narrows or converts
 * them to the pixel type asked for. The layer is looked up again for each row, so the record must
 * keep its tree while the library reads.
 */
#include "app/io/doc_io.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "app/io/pixel_samples.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/values/fcolor_convert.h"

namespace {

constexpr int32_t kDocSinkMaxSide = 15000;
constexpr int kDocCapsCmyk = 0x20;
constexpr int kDocCapsMask = 0x800;
constexpr int kDocCapsKind14 = 0x2000;

}  // namespace

void setDocSinkCaps(PixCaps_t& caps) {
    caps.maxWidth = caps.maxHeight = kDocSinkMaxSide;
    caps.maxBitsPerSample = 16;
    caps.maxLayers = 2;
    caps.maxImages = 0x7FFFFFFF;
    caps.flags = (caps.flags | kDocCapsCmyk | kDocCapsMask) & ~kDocCapsKind14;
}

int DocIO::getCaps(PixCaps_t& caps) {
    setDocSinkCaps(caps);
    return 1;
}

int DocIO::getInfo(int, int, PixInfo_t& info) {
    JQ::FBitmap* group = record_.tree ? dataGroupOf(*record_.tree) : nullptr;
    // A tree without a group is measured itself; with no tree the size is 0 x 0.
    if (!group) group = record_.tree;
    info.width = group ? group->width : 0;
    info.height = group ? group->height : 0;
    const bool cmyk = record_.info.colorMode == 1;
    info.model = cmyk ? PIXMODEL_CMYK : PIXMODEL_RGB;
    info.bitsPerPixel = cmyk ? 40 : 32;
    info.bitsPerSample = 8;
    info.samplesPerPixel = cmyk ? 5 : 4;
    info.planes = 1;
    info.paletteSize = 0;
    info.orientation = 0;
    info.reserved = 0;
    info.xResolution = info.yResolution = record_.info.resolution;
    info.hasAlpha = 1;
    // The paper colour with alpha 0: transparent pixels stay transparent in formats with alpha
    // (an opaque background would turn them into paper-coloured ones).
    const ColorSpec& paper = record_.info.paperColor;
    RGB64_t rgb{static_cast<uint16_t>(paper.blue), static_cast<uint16_t>(paper.green),
                static_cast<uint16_t>(paper.red), 0};
    // Negative inks become 0; cast directly, -1 would turn into 65535, the largest value.
    CMY64_t ink{static_cast<uint16_t>(std::max(paper.black, 0)),
                static_cast<uint16_t>(std::max(paper.yellow, 0)),
                static_cast<uint16_t>(std::max(paper.magenta, 0)),
                static_cast<uint16_t>(std::max(paper.cyan, 0))};
    info.background = COLOR_t(rgb, ink);
    return 1;
}

int DocIO::setInfo(int, const ImgInfo_t&, PixInfo_t&, const PixInfo_t&, int) {
    return 0;
}

JQ::FBitmap* DocIO::sourceLayer() const {
    if (!record_.tree) return nullptr;
    JQ::FBitmap* group = dataGroupOf(*record_.tree);
    if (!group || group->childCount() == 0) return nullptr;
    return group->child(0);
}

// Px chooses the output: its type selects CMYK or RGB, and the type of its a field gives the
// sample width. The result is count in every case, so it does not tell whether px was written.
template <typename Px>
int DocIO::readRow(int x, int y, int count, Px* px, int* rowFlags) {
    constexpr bool cmykOut = std::is_same_v<Px, CMY40_t> || std::is_same_v<Px, CMY80_t>;
    using Sample = std::remove_reference_t<decltype(px->a)>;
    JQ::FBitmap* layer = sourceLayer();
    if (!layer || count < 1 || !px) return count;
    // Samples outside the layer read as 0, transparent.
    std::vector<uint16_t> rows[5];
    for (auto& r : rows) r.assign(static_cast<size_t>(count), 0);
    // Layer coordinates are the requested ones plus the offset. For x = 0, offset.x = -20, count =
    // 200 and a layer 100 wide, sx is -20, first 0 and last 100, so 100 samples land from index 20
    // on and the rest stay 0.
    const int sx = x + layer->offset.x;
    const int sy = y + layer->offset.y;
    const int first = std::max(sx, 0);
    const int last = std::min(sx + count, layer->width);
    if (first < last && sy >= 0 && sy < layer->height) {
        layer->syncStroke();
        const size_t skip = static_cast<size_t>(first - sx);
        uint16_t* planeRows[4] = {rows[0].data() + skip, rows[1].data() + skip,
                                  rows[2].data() + skip, rows[3].data() + skip};
        // A layer short of colour planes is not asked for them: its colours stay 0 and only the
        // opacity is read.
        if (layer->planeCount() >= (layer->kind() == JQ::kindCMYK ? 4 : 3))
            layer->getRow({first, sy}, last - first, planeRows);
        layer->getOpequeRow({first, sy}, last - first, rows[4].data() + skip);
    }
    const bool cmykLayer = layer->kind() == JQ::kindCMYK;
    // Decided at compile time, because the two pixel families have different field names and the
    // other branch would not compile.
    if constexpr (cmykOut) {
        for (int i = 0; i < count; ++i) {
            const size_t s = static_cast<size_t>(i);
            px[i].c = narrowSample<Sample>(rows[0][s]);
            px[i].m = narrowSample<Sample>(rows[1][s]);
            px[i].y = narrowSample<Sample>(rows[2][s]);
            px[i].k = narrowSample<Sample>(rows[3][s]);
            px[i].a = narrowSample<Sample>(rows[4][s]);
        }
        if (rowFlags) *rowFlags = 0;
    } else {
        if (!cmykLayer && layer->kind() != JQ::kindRGB) return count;
        for (int i = 0; i < count; ++i) {
            const size_t s = static_cast<size_t>(i);
            uint16_t r = rows[0][s], g = rows[1][s], b = rows[2][s];
            // Converted while still 16 bits wide, so that the narrowing to the output's sample
            // size comes last.
            if (cmykLayer) JQ::cmykToRgb16(rows[0][s], rows[1][s], rows[2][s], rows[3][s], r, g, b);
            px[i].r = narrowSample<Sample>(r);
            px[i].g = narrowSample<Sample>(g);
            px[i].b = narrowSample<Sample>(b);
            px[i].a = narrowSample<Sample>(rows[4][s]);
        }
    }
    return count;
}

int DocIO::getPix(int x, int y, int count, CMY80_t* px, int* f) {
    return readRow(x, y, count, px, f);
}
int DocIO::getPix(int x, int y, int count, CMY40_t* px, int* f) {
    return readRow(x, y, count, px, f);
}
int DocIO::getPix(int x, int y, int count, RGB64_t* px, int* f) {
    return readRow(x, y, count, px, f);
}
int DocIO::getPix(int x, int y, int count, RGB32_t* px, int* f) {
    return readRow(x, y, count, px, f);
}

int DocIO::begin() {
    // The hook is optional and is skipped when null.
    if (auto* show = shellSeams().showProgress) show(0, 100);
    return 1;
}

int DocIO::end() {
    if (auto* show = shellSeams().showProgress) show(0, 0);
    return 1;
}

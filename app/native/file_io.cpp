/*
 * Builds a document tree from the images the library delivers. For each image setInfo comes first:
 * it makes the tree if there is none, adds a layer or gives the last one a mask, and fills in the
 * pixel form it wants to receive. The putPix calls then write to whichever layer is last, so an
 * image's rows must arrive before the next layer is described. Rows are clipped, widened to 16
 * bits in a shared scratch buffer and put into the planes. The last announced resolution lives
 * outside the record, in a variable shared by all sinks.
 */
#include "app/native/file_io.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "app/io/pixel_rows.h"
#include "app/io/pixel_samples.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "base/text/cp932_convert.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/tree/root/fbitmap_root.h"
#include "imgcore/core/image_lib.h"

namespace {

int32_t gLastReadResolution = 72;

// Blend codes of a layered file to the layer's compose modes.
int32_t composeModeOfBlendCode(int32_t code) {
    // Of the codes 0 to 17 that setInfo lets through, 0, 1, 10, 14, 15 and 17 have no case and get
    // mode 1.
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

// The description's area clipped to its image; none when it covers the whole image or gives
// no rectangle at all (sources that describe no area deliver the whole image).
std::optional<RECT> areaInLayer(const PixInfo_t& src) {
    const RECT& a = src.area;
    if (a.right <= a.left || a.bottom <= a.top) return std::nullopt;
    const RECT clipped{std::max(a.left, 0), std::max(a.top, 0), std::min(a.right, src.width),
                       std::min(a.bottom, src.height)};
    if (clipped == RECT{0, 0, src.width, src.height}) return std::nullopt;
    // An area wholly outside the image gives an empty rectangle, not "none", which would admit
    // every pixel. For width 100, an area from 120 to 150 clips to 120..100 and becomes all zeros,
    // so writeRow drops every row.
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) return RECT{};
    return clipped;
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
    // The resolution announced to this sink: the file's own, or the one the open options impose
    // (a caller that describes nothing to receive leaves the source's).
    const int32_t resolution = dst.xResolution > 0 ? dst.xResolution : src.xResolution;
    gLastReadResolution = resolution;
    const bool sixteen = src.bitsPerSample > 8;
    // Only the image that creates the tree sets the canvas size and the record's settings; later
    // ones add to that tree.
    if (!record_.tree) {
        record_.info.width = src.width;
        record_.info.height = src.height;
        record_.info.resolution = resolution;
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
    // This model carries a mask, not a picture: no layer is added, and 8-bit single samples are
    // requested whatever the source depth. Without a layer to hold the mask the answer is still 1,
    // and putPix then drops the rows.
    if (src.model == PIXMODEL_KIND12) {
        dst.model = PIXMODEL_KIND12;
        dst.bitsPerPixel = 8;
        dst.bitsPerSample = 8;
        dst.samplesPerPixel = 1;
        if (JQ::FBitmap* layer = lastLayer()) layer->newMask(0xFFFF, 16);
        return 1;
    }
    std::unique_ptr<JQ::FBitmap> layer;
    // CMYK stays as it is, and every other model is requested as RGB. The extra sample is alpha,
    // so 16-bit CMYK takes 5 x 16 = 80 bits per pixel.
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
    // Layered files name their layers in CP932; the tree holds names as UTF-8.
    if (img.name) layer->setName(JQ::String(utf8FromCp932Shown(img.name).c_str()));
    // The factor 257 maps 0..255 onto the full 16-bit range: 255 gives 65535 and 128 gives 32896.
    // Clamping first keeps the product within uint16_t.
    layer->setOpacity(static_cast<uint16_t>(std::clamp(img.opacity, 0, 255) * 257));
    layer->setVisible(img.visible != 0);
    // A code outside the range leaves the mode the layer was created with.
    if (img.blendMode >= 0 && img.blendMode <= 17)
        layer->setComposeMode(composeModeOfBlendCode(img.blendMode));
    // The tree takes over the layer here; until then the unique_ptr frees it if a step above
    // throws.
    data->appendChild(layer.release(), false);
    // Replaced for each new layer, also by "none", so that one layer's area never clips the next.
    layerArea_ = areaInLayer(src);
    return 1;
}

int FileIO::discard(int) {
    // The returned owner is dropped at once, which destroys the tree; a later setInfo would start
    // a new one.
    record_.takeTree();
    return 1;
}

JQ::FBitmap* FileIO::lastLayer() const {
    if (!record_.tree) return nullptr;
    JQ::FBitmap* data = dataGroupOf(*record_.tree);
    if (!data || data->childCount() == 0) return nullptr;
    // setInfo appends, so the newest layer is the last child.
    return data->child(data->childCount() - 1);
}

uint16_t* FileIO::scratchRows(size_t width, size_t count) {
    // The buffer only grows, and its old samples remain. A call that enlarges it invalidates
    // pointers from earlier calls.
    if (rowScratch_.size() < width * count) rowScratch_.resize(width * count);
    return rowScratch_.data();
}

template <typename Px>
int FileIO::writeRow(int x, int y, int count, const Px* px, int rowFlags) {
    // Flag 2 alone skips the row, 1 alone means opaque, and 0 or 3 take the alpha from the pixels.
    // Skipped and clipped rows still answer the full count, so the caller sees them as consumed.
    if ((rowFlags & 2) && !(rowFlags & 1)) return count;  // a row with nothing to show
    JQ::FBitmap* layer = lastLayer();
    if (!layer || count < 1 || y < 0 || y >= layer->height) return count;
    // Clips the span to the layer, then to its area. With x = -3, count 10 and a layer 5 wide,
    // columns 0 to 4 remain and reading starts at px + 3.
    int first = std::max(x, 0);
    int last = std::min(x + count, layer->width);
    if (layerArea_) {
        if (y < layerArea_->top || y >= layerArea_->bottom) return count;
        first = std::max(first, layerArea_->left);
        last = std::min(last, layerArea_->right);
    }
    if (first >= last) return count;
    const int n = last - first;
    const size_t width = static_cast<size_t>(n);
    constexpr bool cmyk = std::is_same_v<Px, CMY40_t> || std::is_same_v<Px, CMY80_t>;
    constexpr int planes = cmyk ? 4 : 3;
    // One buffer for every row of the span, kept between rows: a load writes thousands.
    uint16_t* const base = scratchRows(width, 5);
    uint16_t* rows[5];
    // Rows 0 to 3 hold colour and row 4 holds alpha, for RGB pixels as well.
    for (size_t c = 0; c < 5; ++c) rows[c] = base + c * width;
    const Px* src = px + (first - x);
    // The row's alpha goes to the opacity plane, unless the row says it is opaque.
    const bool alphaRow = layer->opequePlane && rowFlags != 1;
    if constexpr (cmyk) {
        for (size_t i = 0; i < width; ++i) {
            rows[0][i] = widenSample(src[i].c);
            rows[1][i] = widenSample(src[i].m);
            rows[2][i] = widenSample(src[i].y);
            rows[3][i] = widenSample(src[i].k);
        }
    } else {
        if constexpr (std::is_same_v<Px, RGB32_t>) {
            // A null alpha spares the conversion when the opacity row will be filled or there is
            // no opacity plane.
            fastPixelRowKernels().splitRgb32(src, width, rows[0], rows[1], rows[2],
                                             alphaRow ? rows[4] : nullptr);
        } else {
            for (size_t i = 0; i < width; ++i) {
                rows[0][i] = widenSample(src[i].r);
                rows[1][i] = widenSample(src[i].g);
                rows[2][i] = widenSample(src[i].b);
            }
        }
        std::fill_n(rows[3], width, uint16_t{0});  // no fourth plane: written as 0 if there is one
        // Correction runs on the widened samples in place, before they reach the layer. setInfo
        // clears the flag for every image, so it has to be set after that call; without a grid the
        // colours pass unchanged.
        if (colorCorrection_)
            if (const uint8_t* grid = JQ::cmm::rgbGrid(JQ::cmm::RgbTable::scanner))
                for (size_t i = 0; i < width; ++i)
                    JQ::cmm::matchRgb16(grid, &rows[0][i], &rows[1][i], &rows[2][i]);
    }
    try {
        // A layer with fewer planes than the pixels need gets no colour from this row, but its
        // opacity is still written.
        if (layer->planeCount() >= planes) layer->putRow({first, y}, n, rows, false);
        if (layer->opequePlane) {
            if (!alphaRow) {
                // An opaque row: the same samples as a row of 0xFFFF, without converting them.
                layer->opequePlane->fillRow({first, y}, n, JQ::PixVec(uint16_t{0xFFFF}), false);
            } else {
                // For RGB32_t the splitter has already filled the alpha row.
                if constexpr (!std::is_same_v<Px, RGB32_t>)
                    for (size_t i = 0; i < width; ++i) rows[4][i] = widenSample(src[i].a);
                layer->opequePlane->putRow({first, y}, n, &rows[4], false);
            }
        }
    } catch (const JQ::Err&) {
        // The tree's own error type is turned into the one the library uses, as setInfo does for a
        // failed allocation.
        throw ImageLIB::Err(IXERR_MEMORY);
    }
    return count;
}

int FileIO::putPix(int x, int y, int, int count, const unsigned char* px, int rowFlags) {
    if (count < 1 || ((rowFlags & 2) && !(rowFlags & 1))) return count;
    JQ::FBitmap* layer = lastLayer();
    // Needs the mask that setInfo makes for a mask image; rows that arrive without one are
    // ignored. The layer's area does not clip mask rows.
    if (!layer || !layer->mask || y < 0 || y >= layer->height) return count;
    const int first = std::max(x, 0);
    const int last = std::min(x + count, layer->width);
    if (first >= last) return count;
    uint16_t* row = scratchRows(static_cast<size_t>(last - first), 1);
    // The source index counts from the unclipped start: with x = -2, column 0 reads px[2].
    for (int i = first; i < last; ++i) row[i - first] = widenSample(px[i - x]);
    layer->mask->putRow({first, y}, last - first, &row, false);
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
    // The shell may have installed no progress display; the answer is 1 either way.
    if (auto* show = shellSeams().showProgress) show(value, 100);
    return 1;
}

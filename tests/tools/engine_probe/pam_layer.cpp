/*
 * Turns PAM pictures into layers and writes tiled pixels or a node's composite back out as PAM.
 * Reading checks the header against the form, fills a colour layer row by row with samples widened
 * to 16 bits, and attaches the alpha plane last. Both readPamLayer overloads end in
 * readPamLayerRows, which can also cut a band of rows from a larger picture. On the way out,
 * writeComposite supplies the tiles that writeTiledRgba asks for.
 */
#include "tests/tools/engine_probe/pam_layer.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/composite_tiles.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

using namespace JQ;

// Depth and TUPLTYPE have to agree: four channels under another TUPLTYPE are refused. The form's
// bit depth plays no part here.
bool pamLayerFits(const PamHeader& h, const PamLayerForm& form, std::string& error) {
    const bool alpha = h.depth == 4 && h.tupltype == "RGB_ALPHA";
    const bool rgb = form.acceptRgb && h.depth == 3 && h.tupltype == "RGB";
    if ((alpha || rgb) && (h.maxval == 255 || h.maxval == 65535)) return true;
    error = form.acceptRgb ? "want TUPLTYPE RGB_ALPHA or RGB at MAXVAL 255 or 65535"
                           : "want TUPLTYPE RGB_ALPHA at MAXVAL 255 or 65535";
    return false;
}

std::unique_ptr<FBitmap> readPamLayerRows(PamReader& in, const PamLayerForm& form, int32_t top,
                                          int32_t rows, std::string& error) {
    const PamHeader& h = in.header();
    if (!pamLayerFits(h, form, error)) return nullptr;
    // Subtracting keeps top + rows from overflowing. With height 100 and top 90, at most 10 rows
    // pass.
    if (top < 0 || rows < 1 || rows > h.height - top) {
        error = "rows outside the picture";
        return nullptr;
    }
    const bool alpha = h.depth == 4;
    const int32_t bits = form.depth != 0 ? form.depth : (h.maxval == 255 ? 8 : 16);
    auto layer = std::make_unique<FBitmapRGB>(h.width, rows, 0, bits, true);
    std::unique_ptr<FBitmap> opacity(alpha ? FBitmap::createPlane(h.width, rows, 0, bits, nullptr)
                                           : nullptr);
    // 257 maps the 8-bit range exactly onto 16 bits: 255 becomes 65535 and 128 becomes 32896.
    const uint32_t widen = h.maxval == 255 ? 257 : 1;
    // One row per channel, reused for every line; the fourth is filled only when there is alpha.
    std::array<std::vector<uint16_t>, 4> samples;
    for (auto& r : samples) r.resize(static_cast<size_t>(h.width));
    for (int y = 0; y < rows; ++y) {
        const std::span<const uint16_t> row = in.row(top + y);
        if (row.empty()) {
            error = "read error";
            return nullptr;
        }
        // Splits the interleaved row into channels: at depth 4, channel 1 of pixel 2 is sample 9.
        for (int x = 0; x < h.width; ++x)
            for (int ch = 0; ch < h.depth; ++ch)
                samples[static_cast<size_t>(ch)][static_cast<size_t>(x)] =
                    static_cast<uint16_t>(row[static_cast<size_t>(x * h.depth + ch)] * widen);
        uint16_t* colour[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
        layer->putRow({0, y}, h.width, colour, false);
        if (opacity) {
            uint16_t* a[1] = {samples[3].data()};
            opacity->putRow({0, y}, h.width, a, false);
        }
    }
    // Until here the unique_ptr owns the plane, so a read error above frees it. The layer takes it
    // over only when every row is filled.
    if (opacity) layer->setOpeque(opacity.release(), false);
    return layer;
}

std::unique_ptr<FBitmap> readPamLayer(const char* path, const PamLayerForm& form,
                                      std::string& error, int32_t* maxval) {
    PamReader in;
    if (!in.open(path, error)) return nullptr;
    // Checked before maxval is written, so a refused picture leaves the caller's value untouched.
    if (!pamLayerFits(in.header(), form, error)) return nullptr;
    if (maxval) *maxval = in.header().maxval;
    return readPamLayerRows(in, form, 0, in.header().height, error);
}

std::unique_ptr<FBitmap> readPamLayer(const char* path, int32_t depth, std::string& error) {
    PamLayerForm form;
    form.depth = depth;
    return readPamLayer(path, form, error);
}

bool writeTiledRgba(const char* path, int32_t width, int32_t height,
                    const std::function<void(IntPoint, RgbTiles&, PixBlk16&)>& tileAt) {
    PamHeader header;
    header.width = width;
    header.height = height;
    header.depth = 4;
    header.maxval = 65535;
    header.tupltype = "RGB_ALPHA";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t ty = 0; ty < height; ty += kTileSide) {
        for (int32_t tx = 0; tx < width; tx += kTileSide) {
            RgbTiles rgb;
            // Only the colour is preset; filling the opacity is left to tileAt.
            rgb.reset(0, 0, 0);
            PixBlk16 opacity;
            tileAt({tx, ty}, rgb, opacity);
            const int32_t rows = std::min(kTileSide, height - ty);
            // Tiles at the right and bottom edge are cut: at width 100 the second tile of 64 gives
            // 36 columns.
            const int32_t cols = std::min(kTileSide, width - tx);
            for (int32_t y = 0; y < rows; ++y) {
                bytes.clear();
                for (int32_t x = 0; x < cols; ++x) {
                    const uint16_t v[4] = {rgb.r.getPix(x, y), rgb.g.getPix(x, y),
                                           rgb.b.getPix(x, y), opacity.getPix(x, y)};
                    // PAM stores samples above MAXVAL 255 high byte first, so 0x1234 goes out as
                    // 0x12, 0x34.
                    for (uint16_t s : v) {
                        bytes.push_back(static_cast<uint8_t>(s >> 8));
                        bytes.push_back(static_cast<uint8_t>(s));
                    }
                }
                if (!out.put(tx, ty + y, bytes)) return false;
            }
        }
    }
    return out.finish();
}

bool writeComposite(FBitmap& node, const char* path) {
    return writeTiledRgba(path, node.width, node.height,
                          [&](IntPoint origin, RgbTiles& rgb, PixBlk16& opacity) {
                              // The composite arrives as channel tiles with its opacity; the
                              // node's channel colours then turn those channels into RGB.
                              TileList tiles;
                              readCompositeTiles(node, tiles, opacity, origin);
                              setRGBFromChannels(rgb, tiles, node.channelColors);
                          });
}

}  // namespace engine_probe

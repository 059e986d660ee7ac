/*
 * Moves pictures between PAM files and layer trees. Reading accepts only four-channel pictures,
 * widens 8-bit samples to 16 bits and splits each row into separate colour and opacity rows, which
 * go to the layer and its opacity plane. Writing goes the other way: it composites the node one
 * tile at a time, turns the channel tiles into RGB and puts the interleaved samples at their place
 * in the file. The two functions share no state, and each gives up at its first failure.
 */
#include "tests/tools/app_probe/pam_layers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/tree/tree_builders.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/composite/layer_composite.h"
#include "engine/tree/ops/composite_tiles.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace app_probe {

namespace {
// Step of the composite loop. It has to agree with the block that readCompositeTiles fills, since
// pixel indexes into one block run from 0 to 63.
constexpr int32_t kProbeTileSide = 64;
}

std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path, int32_t depth, std::string& error) {
    PamReader in;
    if (!in.open(path, error)) return nullptr;
    const PamHeader& h = in.header();
    if (h.depth != 4 || h.tupltype != "RGB_ALPHA" || (h.maxval != 255 && h.maxval != 65535)) {
        error = "want TUPLTYPE RGB_ALPHA at MAXVAL 255 or 65535";
        return nullptr;
    }
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(h.width, h.height, true, false, depth);
    if (!layer) {
        error = "no layer of that depth";
        return nullptr;
    }
    // Multiplying by 257 spreads 8 bits over the full 16, so both ends map exactly: 255 becomes
    // 65535 and 128 becomes 32896.
    const uint32_t widen = h.maxval == 255 ? 257 : 1;
    std::array<std::vector<uint16_t>, 4> rows;
    for (auto& r : rows) r.resize(static_cast<size_t>(h.width));
    for (int y = 0; y < h.height; ++y) {
        const std::span<const uint16_t> row = in.row(y);
        if (row.empty()) {
            error = "read error";
            return nullptr;
        }
        for (int x = 0; x < h.width; ++x)
            for (size_t ch = 0; ch < 4; ++ch)
                rows[ch][size_t(x)] = static_cast<uint16_t>(row[size_t(x) * 4 + ch] * widen);
        uint16_t* colour[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
        layer->putRow({0, y}, h.width, colour, false);
        uint16_t* opacity[1] = {rows[3].data()};
        layer->opequePlane->putRow({0, y}, h.width, opacity, false);
    }
    return layer;
}

bool writeCompositePam(JQ::FBitmap& node, const char* path) {
    PamHeader header;
    header.width = node.width;
    header.height = node.height;
    header.maxval = 65535;
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t ty = 0; ty < node.height; ty += kProbeTileSide) {
        for (int32_t tx = 0; tx < node.width; tx += kProbeTileSide) {
            JQ::TileList tiles;
            JQ::PixBlk16 opacity;
            JQ::readCompositeTiles(node, tiles, opacity, {tx, ty});
            JQ::RgbTiles rgb;
            rgb.reset(0, 0, 0);
            JQ::setRGBFromChannels(rgb, tiles, node.channelColors);
            // The last row and column of tiles are cut to the picture: at width 100 the second
            // tile starts at 64 and gives 36 columns.
            const int32_t rows = std::min(kProbeTileSide, node.height - ty);
            const int32_t cols = std::min(kProbeTileSide, node.width - tx);
            for (int32_t y = 0; y < rows; ++y) {
                bytes.clear();
                for (int32_t x = 0; x < cols; ++x) {
                    const uint16_t v[4] = {rgb.r.getPix(x, y), rgb.g.getPix(x, y),
                                           rgb.b.getPix(x, y), opacity.getPix(x, y)};
                    for (uint16_t s : v) {
                        // PAM keeps two-byte samples high byte first, so 0x1234 goes out as 0x12,
                        // 0x34.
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

}  // namespace app_probe

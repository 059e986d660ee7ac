#pragma once
// The benchmarks' source picture: a 16-bit RGBA image of smooth gradients with a little noise
// and a varying alpha, held as planes (for libvips, interleaved), as 64 x 64 source tiles (for
// the zoom engine alone) and as a document of one layer (for the whole render path).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"

namespace benchdisplay {

using namespace JQ;

struct ZoomSource {
    int32_t side;
    std::vector<uint16_t> interleaved;  // red, green, blue, alpha per pixel
    std::vector<RgbTiles> colourTiles;  // row by row
    std::vector<PixBlk16> alphaTiles;

    explicit ZoomSource(int32_t s) : side(s), interleaved(size_t(s) * size_t(s) * 4) {
        uint32_t seed = 12345;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                seed = seed * 1103515245u + 12345u;
                const uint32_t n = (seed >> 16) & 255;
                uint16_t* p = &interleaved[(size_t(y) * size_t(side) + size_t(x)) * 4];
                p[0] = uint16_t(x * 65535 / side ^ n);
                p[1] = uint16_t(y * 65535 / side ^ n);
                p[2] = uint16_t((x + y) * 32767 / side + n);
                p[3] = uint16_t(32768 + (x * 16384 / side) + (y * 16383 / side) - n);
            }
        const int32_t tiles = side / 64;
        for (int32_t ty = 0; ty < tiles; ++ty)
            for (int32_t tx = 0; tx < tiles; ++tx) {
                RgbTiles c;
                PixBlk16 a;
                PixBlk16* planes[4] = {&c.r, &c.g, &c.b, &a};
                for (int ch = 0; ch < 4; ++ch) {
                    uint16_t samples[4096];
                    for (int y = 0; y < 64; ++y)
                        for (int x = 0; x < 64; ++x)
                            samples[y * 64 + x] = interleaved[(size_t(ty * 64 + y) * size_t(side) +
                                                               size_t(tx * 64 + x)) *
                                                                  4 +
                                                              size_t(ch)];
                    planes[ch]->load(samples, 0);
                }
                colourTiles.push_back(c);
                alphaTiles.push_back(a);
            }
    }

    // Hands out the stored tiles (shared blocks): the zoom engine's own work only.
    SourceTileRenderer renderer() const {
        return [this](IntPoint at, RgbTiles& colour, PixBlk16& alpha) {
            const int32_t tiles = side / 64;
            const int32_t tx = at.x / 64, ty = at.y / 64;
            if (at.x < 0 || at.y < 0 || tx >= tiles || ty >= tiles) {
                colour.reset(0, 0, 0);
                alpha.setUniform(0);
                return;
            }
            colour = colourTiles[size_t(ty * tiles + tx)];
            alpha = alphaTiles[size_t(ty * tiles + tx)];
        };
    }

    // A document of one 16-bit RGB layer with the alpha as its opacity plane.
    std::unique_ptr<FBitmapRoot> document() const {
        installTreeServices();
        auto root = std::make_unique<FBitmapRoot>(side, side);
        root->initDefaults();
        auto* data = new FBitmapGroup(side, side, 0);
        data->name = String("Data");
        root->appendChild(data, false);
        auto layer = std::make_unique<FBitmapRGB>(side, side, 0, 16, true);
        std::unique_ptr<FBitmap> opacity(FBitmap::createPlane(side, side, 0, 16, nullptr));
        const int32_t tiles = side / 64;
        for (int32_t ty = 0; ty < tiles; ++ty)
            for (int32_t tx = 0; tx < tiles; ++tx) {
                const size_t i = size_t(ty * tiles + tx);
                TileList list;
                list.append(colourTiles[i].r);
                list.append(colourTiles[i].g);
                list.append(colourTiles[i].b);
                layer->writeTileColor(list, {tx * 64, ty * 64}, false);
                opacity->writeTile(alphaTiles[i], {tx * 64, ty * 64}, false);
            }
        layer->setOpeque(opacity.release(), false);
        data->appendChild(layer.release(), false);
        return root;
    }
};

}  // namespace benchdisplay

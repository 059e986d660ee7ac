/*
 * Converts colour planes by way of an intermediate RGB list, so each model needs just one step in
 * and one step out. Equal models take the same path: four inks to four inks still passes through
 * RGB.
 */
#include "engine/filter/point/tile_model_convert.h"

#include "engine/color/tiles/tile_color_convert.h"

namespace JQ::Pinsel {

bool convertTileModel(const TileList& from, int32_t fromModel, TileList& to, int32_t toModel) {
    // The caller must supply at least one, three or four tiles for models 1, 2 and 3.
    if (fromModel < 1 || fromModel > 3 || toModel < 1 || toModel > 3) return false;
    TileList rgb;
    if (fromModel == 1) {
        for (int i = 0; i < 3; ++i) rgb.append(from[0]);
    } else if (fromModel == 3) {
        rgb.resize(3);
        cmykToRgbTiles(from[0], from[1], from[2], from[3], rgb[0], rgb[1], rgb[2]);
    } else {
        rgb = from;
    }
    if (toModel == 2) {
        to = rgb;
    } else if (toModel == 1) {
        to.resize(1);
        to[0].setGrayFromRGB(rgb[0], rgb[1], rgb[2]);
    } else {
        to.resize(4);
        rgbToCmykTiles(rgb[0], rgb[1], rgb[2], to[0], to[1], to[2], to[3]);
    }
    return true;
}

}  // namespace JQ::Pinsel

#pragma once
// PAM pictures into RGB layers and layer composites out to PAM, for the probes that drive the
// engine and the shell.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"

class PamReader;
struct PamHeader;

namespace engine_probe {

struct PamLayerForm {
    int32_t depth = 0;       // 8 or 16; 0 follows the file (8 for MAXVAL 255, else 16)
    bool acceptRgb = false;  // RGB without alpha too: a layer without an opacity plane
};

// An RGB layer of the picture (RGB_ALPHA, or RGB when the form accepts it; MAXVAL 255 or
// 65535); alpha becomes its opacity plane. maxval, when given, receives the file's. Null with
// the reason in error.
std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path, const PamLayerForm& form,
                                          std::string& error, int32_t* maxval = nullptr);
// RGB_ALPHA only, into 16-bit planes.
inline constexpr PamLayerForm kRgbAlphaPam{16, false};
// Whether a picture of this header can become a layer of the form; the reason in error if not.
bool pamLayerFits(const PamHeader& header, const PamLayerForm& form, std::string& error);
// Rows top .. top + rows - 1 of an open picture as a layer of that height, in the same form.
std::unique_ptr<JQ::FBitmap> readPamLayerRows(PamReader& in, const PamLayerForm& form, int32_t top,
                                              int32_t rows, std::string& error);
// Any RGB picture the probes take as a layer: RGB or RGB_ALPHA, at the file's depth.
inline constexpr PamLayerForm kAnyRgbPam{0, true};
// The same at a fixed depth, from RGB_ALPHA only.
std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path, int32_t depth, std::string& error);

// Writes width x height pixels as RGB_ALPHA at MAXVAL 65535, tile by tile: tileAt fills the colour
// (starting black) and the opacity of the 64 x 64 tile at an origin.
bool writeTiledRgba(const char* path, int32_t width, int32_t height,
                    const std::function<void(IntPoint, JQ::RgbTiles&, JQ::PixBlk16&)>& tileAt);

// Writes the node's composite colour and opacity as RGB_ALPHA at MAXVAL 65535.
bool writeComposite(JQ::FBitmap& node, const char* path);

}  // namespace engine_probe

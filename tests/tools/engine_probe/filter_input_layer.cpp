/*
 * Loads a grey or four-ink picture into an engine layer with the same channels. Both public
 * functions judge the header by one shared test, and the loader also insists on one of two sample
 * depths. Samples travel a row at a time from the file through 16-bit plane buffers into the
 * layer. A failed load returns null with the reason in error, and a half-filled layer is dropped.
 */
#include "tests/tools/engine_probe/filter_input_layer.h"

#include <vector>

#include "engine/tree/multi/fbitmap_cmyk.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;

// The channel count must agree with the type, so CMYK_ALPHA needs 4 + 1 = 5. For an unknown type
// colours and alpha keep the caller's values.
bool inputLayerForm(const PamHeader& h, int& colours, bool& alpha) {
    if (h.tupltype == "GRAYSCALE" || h.tupltype == "GRAYSCALE_ALPHA") {
        colours = 1;
    } else if (h.tupltype == "CMYK" || h.tupltype == "CMYK_ALPHA") {
        colours = 4;
    } else {
        return false;
    }
    alpha = h.tupltype.ends_with("_ALPHA");
    return h.depth == colours + (alpha ? 1 : 0);
}

}  // namespace

bool isGreyOrCmykPam(const char* path) {
    PamReader in;
    std::string error;
    if (!in.open(path, error)) return false;
    int colours = 0;
    bool alpha = false;
    return inputLayerForm(in.header(), colours, alpha);
}

std::unique_ptr<FBitmap> readGreyOrCmykLayer(const char* path, std::string& error) {
    PamReader in;
    if (!in.open(path, error)) return nullptr;
    const PamHeader& h = in.header();
    int colours = 0;
    bool alpha = false;
    if (!inputLayerForm(h, colours, alpha) || (h.maxval != 255 && h.maxval != 65535)) {
        error = "want GRAYSCALE or CMYK (with or without _ALPHA) at MAXVAL 255 or 65535";
        return nullptr;
    }
    const int32_t bits = h.maxval == 255 ? 8 : 16;
    std::unique_ptr<FBitmap> layer(colours == 1
                                       ? FBitmap::createPlane(h.width, h.height, 0, bits, nullptr)
                                       : FBitmapCMYK::withPlanes(h.width, h.height, 0, bits));
    if (!layer) {
        error = "cannot make the layer";
        return nullptr;
    }
    if (alpha) layer->newOpeque(0xFFFF, bits);
    // Samples go to putRow on the 16-bit scale even when the layer is 8-bit: 255 * 257 = 65535,
    // and 0 stays 0.
    const uint32_t widen = h.maxval == 255 ? 257 : 1;
    // The extra buffer, at index colours, takes the opacity sample that ends each pixel. The
    // pointers in rows cover the colour buffers alone, because opacity goes to its own plane.
    std::vector<std::vector<uint16_t>> planes(static_cast<size_t>(colours + 1),
                                              std::vector<uint16_t>(static_cast<size_t>(h.width)));
    std::vector<uint16_t*> rows;
    for (int c = 0; c < colours; ++c) rows.push_back(planes[static_cast<size_t>(c)].data());
    for (int y = 0; y < h.height; ++y) {
        const std::span<const uint16_t> row = in.row(y);
        if (row.empty()) {
            error = "read error";
            return nullptr;
        }
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < h.depth; ++c)
                planes[static_cast<size_t>(c)][static_cast<size_t>(x)] =
                    static_cast<uint16_t>(row[static_cast<size_t>(x * h.depth + c)] * widen);
        layer->putRow({0, y}, h.width, rows.data(), false);
        if (alpha) {
            uint16_t* a[1] = {planes[static_cast<size_t>(colours)].data()};
            layer->opequePlane->putRow({0, y}, h.width, a, false);
        }
    }
    return layer;
}

}  // namespace engine_probe

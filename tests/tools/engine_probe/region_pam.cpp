/*
 * Moves pictures between PAM files and engine bitmaps one row at a time. Both readers give
 * readPixels a callback; it checks the header, widens the samples and calls back row by row, left
 * to right. The callback builds the bitmap at the first pixel, when the size is known, gathers
 * samples in row buffers and stores a row when its last pixel arrives. The writer takes the way
 * back: it fetches colour and opacity rows and interleaves them into bytes. Failures are printed
 * here and reach the caller as null or false.
 */
#include "tests/tools/engine_probe/region_pam.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

// Calls put(x, y, r, g, b, a) for every pixel at 16 bits; false after printing why.
template <class Put>
bool readPixels(const char* path, PamHeader& header, Put&& put) {
    PamReader in;
    std::string error;
    if (!in.open(path, error)) {
        std::fprintf(stderr, "%s: %s\n", path, error.c_str());
        return false;
    }
    // Filled in before the first put, because the callbacks take the bitmap's size from the
    // caller's header.
    header = in.header();
    if (header.depth != 4 || header.tupltype != "RGB_ALPHA" || header.width < 1 ||
        header.height < 1) {
        std::fprintf(stderr, "%s: want TUPLTYPE RGB_ALPHA\n", path);
        return false;
    }
    // Multiplying by 257 copies the byte into both halves: 128 becomes 32896 (0x8080) and 255
    // becomes 65535, so full stays full.
    const int widen = header.maxval == 255 ? 257 : 1;
    return [&]() -> bool {
        for (int y = 0; y < header.height; ++y) {
            const std::span<const uint16_t> row = in.row(y);
            if (row.empty()) {
                std::fprintf(stderr, "%s: read error\n", path);
                return false;
            }
            for (int x = 0; x < header.width; ++x) {
                const uint16_t* p = &row[size_t(x) * 4];
                put(x, y, uint16_t(p[0] * widen), uint16_t(p[1] * widen), uint16_t(p[2] * widen),
                    uint16_t(p[3] * widen));
            }
        }
        return true;
    }();
}

}  // namespace

std::unique_ptr<JQ::FBitmap> readPamLayer(const char* path) {
    std::unique_ptr<JQ::FBitmap> layer;
    std::vector<uint16_t> rows[4];
    PamHeader h;
    int width = 0;
    const bool ok =
        readPixels(path, h, [&](int x, int y, uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
            // readPixels refuses sides below 1, so a successful read reaches this block at least
            // once and the result is not null.
            if (!layer) {
                width = h.width;
                layer = std::make_unique<JQ::FBitmapRGB>(h.width, h.height, 0, 16, true);
                layer->newOpeque(0, 16);
                for (auto& row : rows) row.assign(size_t(h.width), 0);
            }
            const uint16_t v[4] = {r, g, b, a};
            for (int c = 0; c < 4; ++c) rows[c][size_t(x)] = v[c];
            // Both putRow calls need a full row. At width 3 the pixels x = 0 and 1 return here and
            // x = 2 stores the row.
            if (x + 1 < width) return;
            uint16_t* colour[3] = {rows[0].data(), rows[1].data(), rows[2].data()};
            layer->putRow({0, y}, width, colour, false);
            uint16_t* alpha[1] = {rows[3].data()};
            layer->opequePlane->putRow({0, y}, width, alpha, false);
        });
    if (!ok) return nullptr;
    return layer;
}

std::unique_ptr<JQ::FBitmap> readPamRedPlane(const char* path) {
    std::unique_ptr<JQ::FBitmap> plane;
    std::vector<uint16_t> row;
    PamHeader h;
    const bool ok =
        readPixels(path, h, [&](int x, int y, uint16_t r, uint16_t, uint16_t, uint16_t) {
            if (!plane) {
                plane.reset(JQ::FBitmap::createPlane(h.width, h.height, 0, 16, nullptr));
                row.assign(size_t(h.width), 0);
            }
            row[size_t(x)] = r;
            if (x + 1 < h.width) return;
            uint16_t* rows[1] = {row.data()};
            plane->putRow({0, y}, h.width, rows, false);
        });
    if (!ok) return nullptr;
    return plane;
}

bool writePamLayer(JQ::FBitmap& bitmap, const char* path) {
    PamHeader h;
    h.width = bitmap.width;
    h.height = bitmap.height;
    h.maxval = 65535;
    PamWriter out;
    if (!out.create(path, h)) {
        std::fprintf(stderr, "%s: cannot write\n", path);
        return false;
    }
    const int channels = bitmap.isPlane() ? 1 : 3;
    // The extra row at index channels receives the opacity: index 1 for a plane, 3 for an RGB
    // layer.
    std::vector<std::vector<uint16_t>> rows(size_t(channels) + 1,
                                            std::vector<uint16_t>(size_t(h.width)));
    std::vector<uint16_t*> pointers;
    for (int c = 0; c < channels; ++c) pointers.push_back(rows[size_t(c)].data());
    std::vector<uint8_t> bytes;
    for (int y = 0; y < h.height; ++y) {
        bitmap.getRow({0, y}, h.width, pointers.data());
        bitmap.getOpequeRow({0, y}, h.width, rows[size_t(channels)].data());
        bytes.clear();
        for (int x = 0; x < h.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                // For a plane, output samples 0, 1 and 2 come from row 0 and alpha from row 1; for
                // RGB, each sample keeps its own index.
                const int from = c == 3 ? channels : std::min(c, channels - 1);
                const uint16_t v = rows[size_t(from)][size_t(x)];
                // PAM stores samples high byte first when the maxval is above 255: 0x1234 goes out
                // as 0x12, 0x34.
                bytes.push_back(uint8_t(v >> 8));
                bytes.push_back(uint8_t(v & 0xFF));
            }
        }
        if (!out.put(0, y, bytes)) {
            std::fprintf(stderr, "%s: write error\n", path);
            return false;
        }
    }
    if (!out.finish()) {
        std::fprintf(stderr, "%s: write error\n", path);
        return false;
    }
    return true;
}

}  // namespace engine_probe

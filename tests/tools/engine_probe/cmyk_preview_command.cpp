// engine_probe cmyk-preview: the CMYK simulation of displayed tiles, or the in-gamut mask, over
// a PAM image cut into 64 x 64 tiles.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/color/tiles/cmyk_method.h"
#include "engine/color/tiles/tile_color_convert.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/probe_tables.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using JQ::kTileSamples;
using JQ::kTileSide;
using JQ::PixBlk16;

// The gamut mask as a kind of its own beside cmykPreviewTiles' -1 .. 6.
constexpr int kGamutMask = 7;

int previewUsage(const char* why) {
    std::fprintf(
        stderr,
        "engine_probe cmyk-preview: %s\n"
        "usage: engine_probe cmyk-preview KIND [cmm=F.ycm] [depth=8|16] IN.pam OUT.pam\n"
        "       KIND: 0 (or -1) none, 1 preview, 2 without black, 3 cyan, 4 magenta, 5 yellow,\n"
        "             6 black plate, gamut (the in-gamut mask as grey)\n",
        why);
    return exitUsage;
}

// Checks the word gamut first, since it is not a number. Its value 7 lies outside the accepted
// range -1 to 6, so typing 7 is refused.
bool parseKind(const char* text, int& kind) {
    if (std::strcmp(text, "gamut") == 0) return kind = kGamutMask, true;
    long v = 0;
    if (!parseInt(text, -1, 6, v)) return false;
    kind = static_cast<int>(v);
    return true;
}

// The R, G, B tiles of one tile's worth of the image; pixels past the image's edge stay zero.
struct RgbTile {
    // Full-size tiles with zeroed samples, even where the image covers only part of one.
    std::array<std::vector<uint16_t>, 3> samples{std::vector<uint16_t>(kTileSamples),
                                                 std::vector<uint16_t>(kTileSamples),
                                                 std::vector<uint16_t>(kTileSamples)};
    PixBlk16 r, g, b;
    PixBlk16 mask;
    bool masked = false;  // the output is the mask as grey

    // Call this once the samples are filled in and before applyKind, which works on the blocks and
    // not on the vectors.
    void load() {
        r.load(samples[0].data(), 0);
        g.load(samples[1].data(), 0);
        b.load(samples[2].data(), 0);
    }
};

// The preview kinds change r, g and b in place. The gamut kind writes to the separate mask block,
// and the flag tells the output loop to read that one.
void applyKind(RgbTile& t, int kind) {
    if (kind != kGamutMask) return JQ::cmykPreviewTiles(t.r, t.g, t.b, kind);
    JQ::gamutMaskTile(t.r, t.g, t.b, t.mask);
    t.masked = true;
}

}  // namespace

// Each tile is read, widened to 16 bits, loaded, converted and written before the next one starts.
// Alpha bypasses the conversion and is put back on output.
int cmykPreviewCommand(int argc, char** argv) {
    if (argc < 3) return previewUsage("a kind and two files are needed");
    int kind = 0;
    if (!parseKind(argv[0], kind)) return previewUsage("unknown kind");
    const char* cmmPath = nullptr;
    long depth = 8;
    // Covers just the arguments between the kind and the two paths; with exactly three arguments
    // it does not run.
    for (int i = 1; i < argc - 2; ++i) {
        const char* v = nullptr;
        if ((v = optionValue(argv[i], "cmm")))
            cmmPath = v;
        else if (!(v = optionValue(argv[i], "depth")) || !parseInt(v, 8, 16, depth) ||
                 (depth != 8 && depth != 16))
            return previewUsage("options: cmm=F.ycm depth=8|16");
    }
    const char* inPath = argv[argc - 2];
    const char* outPath = argv[argc - 1];

    PamReader in;
    std::string error;
    if (!in.open(inPath, error)) {
        std::fprintf(stderr, "%s: %s\n", inPath, error.c_str());
        return exitUsage;
    }
    const PamHeader& h = in.header();
    // This depth is the PAM header's number of samples per pixel, not the depth= option.
    if (h.depth != 4 || h.tupltype != "RGB_ALPHA") {
        std::fprintf(stderr, "%s: want TUPLTYPE RGB_ALPHA\n", inPath);
        return exitUsage;
    }
    if (const int status = installProbeTables(cmmPath); status != exitOk) return status;
    // Must stay alive through the tile loop: it sets the conversion method for the chosen depth
    // until the command returns.
    JQ::CmykMethodScope method(static_cast<int32_t>(depth));

    PamHeader outHeader = h;
    // Samples are written as two bytes whatever the input had, so the header has to say so.
    outHeader.maxval = 65535;
    PamWriter out;
    if (!out.create(outPath, outHeader)) {
        std::fprintf(stderr, "%s: cannot write\n", outPath);
        return exitUsage;
    }
    // Scales 8-bit samples to the full range: 255 * 257 = 65535 and 128 * 257 = 32896.
    const int widen = h.maxval == 255 ? 257 : 1;
    std::vector<uint8_t> bytes;
    for (int ty = 0; ty < h.height; ty += kTileSide) {
        // Edge tiles are cut short: with 64-pixel tiles, an image 100 high has a second row of
        // tiles with 36 rows.
        const int rows = std::min(kTileSide, h.height - ty);
        for (int tx = 0; tx < h.width; tx += kTileSide) {
            const int cols = std::min(kTileSide, h.width - tx);
            // A new tile each time, so the area past the image's edge is zero and not left over
            // from the previous tile.
            RgbTile tile;
            // Packed to the visible columns, unlike the samples, which keep a stride of kTileSide
            // even in a narrow edge tile.
            std::vector<uint16_t> alpha(size_t(rows) * cols);
            for (int y = 0; y < rows; ++y) {
                // The same image row is asked for again by every tile across, so the reader has to
                // serve rows more than once and go back to earlier ones.
                const std::span<const uint16_t> row = in.row(ty + y);
                if (row.empty()) {
                    std::fprintf(stderr, "%s: read error\n", inPath);
                    return exitUsage;
                }
                for (int x = 0; x < cols; ++x) {
                    const uint16_t* px = &row[size_t(tx + x) * 4];
                    for (int ch = 0; ch < 3; ++ch)
                        tile.samples[ch][size_t(y) * kTileSide + x] =
                            static_cast<uint16_t>(px[ch] * widen);
                    alpha[size_t(y) * cols + x] = static_cast<uint16_t>(px[3] * widen);
                }
            }
            tile.load();
            applyKind(tile, kind);
            for (int y = 0; y < rows; ++y) {
                bytes.clear();
                for (int x = 0; x < cols; ++x) {
                    const uint16_t a = alpha[size_t(y) * cols + x];
                    // Read for all kinds but used only when the tile is masked, where it replaces
                    // all three colours and gives grey.
                    const uint16_t m = tile.mask.getPix(x, y);
                    const uint16_t v[4] = {tile.masked ? m : tile.r.getPix(x, y),
                                           tile.masked ? m : tile.g.getPix(x, y),
                                           tile.masked ? m : tile.b.getPix(x, y), a};
                    for (uint16_t s : v) {
                        // High byte first, the order PAM uses for 16-bit samples.
                        bytes.push_back(static_cast<uint8_t>(s >> 8));
                        bytes.push_back(static_cast<uint8_t>(s));
                    }
                }
                // Writes one tile's share of an image row, so rows are completed piece by piece as
                // tx advances.
                if (!out.put(tx, ty + y, bytes)) {
                    std::fprintf(stderr, "%s: cannot write\n", outPath);
                    return exitUsage;
                }
            }
        }
    }
    // A write failure may show only here, so success is not reported before this call.
    if (!out.finish()) {
        std::fprintf(stderr, "%s: cannot write\n", outPath);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe

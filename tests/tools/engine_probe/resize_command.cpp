// engine_probe resize: createResized of an RGB layer (alpha as its opacity plane). The picture
// is resized row by row from the file into the output, holding a few rows only, whenever that
// gives what createResized gives for the whole layer; whole=1 loads the layer whole first.
#include "tests/tools/engine_probe/resize_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/tiles/pix_blk.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/storage/resample/resize_rows.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/region_pam.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

int resizeUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe resize: %s\n"
                 "usage: engine_probe resize [whole=1] KIND WxH IN.pam OUT.pam\n"
                 "       KIND: 0 interpolating, 1 nearest neighbour, 2 zoom engine\n",
                 why);
    return exitUsage;
}

// Parses "WxH" with both sides in 1 .. 65536.
bool parseSize(const char* text, long& width, long& height) {
    const std::string s(text);
    const size_t x = s.find('x');
    return x != std::string::npos && parseInt(s.substr(0, x), 1, 65536, width) &&
           parseInt(s.substr(x + 1), 1, 65536, height);
}

// A row of the picture could not be read or written: the output is discarded.
struct ResizeStreamError {
    std::string what;
};

// Whether every pixel has one alpha (the first pixel's).
struct PamUniformity {
    bool alpha = true;
    uint16_t alphaValue = 0;  // widened to 16 bits
};

bool scanUniformity(PamReader& in, PamUniformity& u) {
    const PamHeader& h = in.header();
    const uint16_t widen = h.maxval == 255 ? 257 : 1;
    uint16_t first = 0;
    for (int y = 0; y < h.height && u.alpha; ++y) {
        const std::span<const uint16_t> row = in.row(y);
        if (row.empty()) return false;
        if (y == 0) first = row[3];
        for (size_t i = 3; i < row.size() && u.alpha; i += 4) u.alpha = row[i] == first;
    }
    u.alphaValue = static_cast<uint16_t>(first * widen);
    return true;
}

// The passes' rows straight from the PAM file (samples widened to 16 bits as the layer holds
// them) and straight into the output with the resampled opacity.
class PamResizeRows final : public JQ::ResizeRows {
  public:
    PamResizeRows(PamReader& in, PamWriter& out) : in_(in), out_(out) {}

    void readSource(int32_t y, uint16_t* const* channels, uint16_t* opacity) override {
        const std::span<const uint16_t> row = in_.row(y);
        if (row.empty()) throw ResizeStreamError{"read error"};
        const uint32_t widen = in_.header().maxval == 255 ? 257 : 1;
        const size_t w = size_t(in_.header().width);
        for (size_t x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) channels[c][x] = uint16_t(row[4 * x + size_t(c)] * widen);
            if (opacity) opacity[x] = uint16_t(row[4 * x + 3] * widen);
        }
    }

    void writeTarget(int32_t y, uint16_t* const* channels, uint16_t* opacity) override {
        const size_t w = size_t(out_.header().width);
        bytes_.resize(w * 8);
        for (size_t x = 0; x < w; ++x) {
            const uint16_t v[4] = {channels[0][x], channels[1][x], channels[2][x],
                                   opacity ? opacity[x] : uint16_t(0xFFFF)};
            for (size_t c = 0; c < 4; ++c) {
                bytes_[8 * x + 2 * c] = uint8_t(v[c] >> 8);
                bytes_[8 * x + 2 * c + 1] = uint8_t(v[c] & 0xFF);
            }
        }
        if (!out_.put(0, y, bytes_)) throw ResizeStreamError{"write error"};
    }

  private:
    PamReader& in_;
    PamWriter& out_;
    std::vector<uint8_t> bytes_;
};

enum class Streamed { done, notSuited, failed };

// Resizes row by row where createResized of the whole layer would run its passes weighing the
// colours by the opacity: not for the unchanged size (a copy), a picture it may find of one
// opacity (and fill, or resize unweighed), or the zoom engine.
Streamed resizeStreamed(int32_t kind, int32_t width, int32_t height, const char* inPath,
                        const char* outPath) {
    if (kind == JQ::resizeZoomEngine && JQ::zoomResizeHook()) return Streamed::notSuited;
    PamReader in;
    std::string error;
    if (!in.open(inPath, error)) return Streamed::notSuited;  // the whole path says why
    const PamHeader& h = in.header();
    if (h.depth != 4 || h.tupltype != "RGB_ALPHA") return Streamed::notSuited;
    if (h.width == width && h.height == height) return Streamed::notSuited;
    PamUniformity u;
    if (!scanUniformity(in, u)) return Streamed::notSuited;
    // createResized weighs colours by the opacity unless it finds the opacity plane uniform.
    // A plane loaded row by row is found uniform only where every tile compacted: an edge tile
    // keeps its samples beyond the picture at the plane's starting 0, so a single alpha other
    // than 0 with a side not a whole number of tiles still weighs. Any other single alpha
    // takes the layer path, which also fills single-coloured pictures.
    const bool edgeTiles = h.width % JQ::kTileSide != 0 || h.height % JQ::kTileSide != 0;
    if (u.alpha && (u.alphaValue == 0 || !edgeTiles)) return Streamed::notSuited;

    PamHeader outHeader;
    outHeader.width = width;
    outHeader.height = height;
    outHeader.maxval = 65535;
    PamWriter out;
    if (!out.create(outPath, outHeader)) {
        std::fprintf(stderr, "%s: cannot write\n", outPath);
        return Streamed::failed;
    }
    PamResizeRows rows(in, out);
    const JQ::ResizeShape shape{h.width, h.height, width, height, 3, true};
    try {
        JQ::resizeRows(rows, shape, kind, nullptr);
    } catch (const ResizeStreamError& e) {
        std::fprintf(stderr, "%s: %s\n", e.what == "read error" ? inPath : outPath, e.what.c_str());
        return Streamed::failed;
    }
    if (!out.finish()) {
        std::fprintf(stderr, "%s: write error\n", outPath);
        return Streamed::failed;
    }
    return Streamed::done;
}

}  // namespace

int resizeCommand(int argc, char** argv) {
    long whole = 0;
    if (argc > 0)
        if (const char* v = optionValue(argv[0], "whole")) {
            if (!parseInt(v, 0, 1, whole)) return resizeUsage("whole is 0 or 1");
            ++argv;
            --argc;
        }
    if (argc != 4) return resizeUsage("wrong number of arguments");
    long kind = 0, width = 0, height = 0;
    if (!parseInt(argv[0], 0, 2, kind)) return resizeUsage("KIND is 0, 1 or 2");
    if (!parseSize(argv[1], width, height)) return resizeUsage("size is WxH, each 1 to 65536");
    if (!whole) {
        switch (resizeStreamed(int32_t(kind), int32_t(width), int32_t(height), argv[2], argv[3])) {
            case Streamed::done:
                return exitOk;
            case Streamed::failed:
                return exitUsage;
            case Streamed::notSuited:
                break;
        }
    }
    std::unique_ptr<JQ::FBitmap> layer = readPamLayer(argv[2]);
    if (!layer) return exitUsage;
    std::unique_ptr<JQ::FBitmap> out(
        JQ::createResized(*layer, int32_t(width), int32_t(height), true, int32_t(kind), nullptr));
    if (!out) {
        std::fputs("engine_probe resize: no result\n", stderr);
        return exitEngineError;
    }
    return writePamLayer(*out, argv[3]) ? exitOk : exitUsage;
}

}  // namespace engine_probe

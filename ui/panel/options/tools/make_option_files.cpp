// Writes the option box's factory texture and touch files, our own small grey patterns as native
// image files, and the pen box's factory image hose: make_option_files TEXTURE.zjx TOUCH.zjx
// HOSE.zjx. The texture is a woven canvas, the touch a soft diagonal grain, the hose three
// layers of a dark leaf turned a little further on each.

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/native/fbitmap_file_io.h"
#include "app/native/native_file.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

constexpr int32_t kSide = 32;

using GreyPattern = std::function<uint16_t(int32_t, int32_t)>;

// One layer per pattern, bottom first, in a root of kSide x kSide.
bool writeLayers(const char* path, const std::vector<GreyPattern>& layers) {
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(kSide, kSide);
    if (!root) return false;
    for (const GreyPattern& grey : layers) {
        std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(kSide, kSide, false, false, 8);
        if (!layer) return false;
        for (int32_t y = 0; y < kSide; ++y) {
            for (int32_t x = 0; x < kSide; ++x) {
                const uint16_t v = grey(x, y);
                for (int32_t c = 0; c < 3; ++c) layer->plane(c)->setPixel({x, y}, v, false);
            }
        }
        dataGroupOf(*root)->appendChild(layer.release(), false);
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    FBitmapFileIO record;
    record.forceNative = true;
    record.tree = root.get();
    record.info.width = kSide;
    record.info.height = kSide;
    record.info.resolution = 72;
    record.info.bitsPerChannel = 8;
    try {
        return writeNativeFile(std::filesystem::path(path), record) == 1;
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
}

// 8-bit grey widened to 16 bits.
uint16_t grey16(int32_t v) {
    return static_cast<uint16_t>(v * 257);
}

// A dark pointed leaf on white, its long axis turned by the angle (radians).
GreyPattern leaf(double angle) {
    return [angle](int32_t x, int32_t y) {
        const double c = kSide / 2.0 - 0.5;
        const double dx = x - c, dy = y - c;
        const double along = (dx * std::cos(angle) + dy * std::sin(angle)) / (kSide * 0.45);
        const double across = (-dx * std::sin(angle) + dy * std::cos(angle)) / (kSide * 0.2);
        // Narrowing towards both tips: |across| <= 1 - along^2.
        const double inside = 1.0 - along * along - std::abs(across);
        return grey16(inside > 0 ? 32 : 255);
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_option_files TEXTURE.zjx TOUCH.zjx HOSE.zjx\n");
        return 1;
    }
    ensureEngineServices();
    const auto canvas = [](int32_t x, int32_t y) {
        // Threads over and under every four pixels, with a darker gap between them.
        const bool overX = ((x / 4) + (y / 4)) % 2 == 0;
        const int32_t along = overX ? x % 4 : y % 4;
        return grey16(along == 3 ? 96 : 160 + 24 * (along == 1));
    };
    const auto grain = [](int32_t x, int32_t y) {
        const double wave = std::sin((x + y) * 0.7) * 0.5 + 0.5;
        return grey16(static_cast<int32_t>(96 + 128 * wave));
    };
    constexpr double kTurn = 0.5;  // radians between the hose's frames
    if (!writeLayers(argv[1], {canvas}) || !writeLayers(argv[2], {grain}) ||
        !writeLayers(argv[3], {leaf(0), leaf(kTurn), leaf(2 * kTurn)})) {
        std::fprintf(stderr, "make_option_files: cannot write\n");
        return 1;
    }
    return 0;
}

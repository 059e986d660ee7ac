/*
 * Copies frames out of a layer tree, fits a frame into the preview, and converts a folder path to
 * and from the fixed-size block that stores it. The block functions belong together:
 * imageHoseFolderBlock writes the path, imageHoseFolderFromBlock reads it back, and
 * imageHoseRememberedFolder builds on that to give a path ready for listing.
 */
#include "ui/panel/pen/image_hose_frames.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/node/fbitmap.h"
#include "tools/params/brush/brush_values.h"

namespace {

constexpr int kImageHoseMaxDepth = 64;
// The array type in imageHoseFolderBlock repeats this number and must change with it, because the
// check against it guards the memcpy.
constexpr size_t kImageHoseFolderBytes = 260;

}  // namespace

void collectFrames(JQ::FBitmap* target, JQ::FBitmap* tree, int depth) {
    if (!target || !tree || !tree->visible || depth > kImageHoseMaxDepth) return;
    switch (tree->kind()) {
        case JQ::kindRoot:
        case JQ::kindGroup:
            for (JQ::FBitmap* child : tree->children()) collectFrames(target, child, depth + 1);
            break;
        case JQ::kindRGB:
        case JQ::kindCMYK:
        case JQ::kind8Bit:
        case JQ::kind16Bit:
            // A null copy is skipped; otherwise release() gives up ownership as the copy joins
            // target.
            if (std::unique_ptr<JQ::FBitmap> copy = JQ::copyBrushImage(tree))
                target->appendChild(copy.release(), false);
            break;
        default:
            break;
    }
}

QSize imageViewPictureSize(int W, int H, int cw, int ch) {
    int w, h;
    if (cw < W) {
        // A 200 x 100 frame in a 100 x 40 client first becomes 100 x 50, still too high, so the
        // height decides: 80 x 40.
        h = H * cw / W;
        w = cw;
        if (ch < h) {
            w = ch * cw / h;
            h = ch;
        }
    } else if (ch < H) {
        w = W * ch / H;
        h = ch;
    } else {
        w = W;
        h = H;
    }
    // A 1000 x 1 frame in a client 100 wide divides down to height 0, which is raised to 1.
    return {std::max(w, 1), std::max(h, 1)};
}

std::string imageHoseTitle(const std::string& folder) {
    std::string path = folder;
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::optional<std::string> imageHoseFolderFromBlock(std::span<const uint8_t> block) {
    if (block.size() != kImageHoseFolderBytes) return std::nullopt;
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    if (end == block.end()) return std::nullopt;
    return std::string(block.begin(), end);
}

std::optional<std::string> imageHoseRememberedFolder(std::span<const uint8_t> block) {
    std::optional<std::string> folder = imageHoseFolderFromBlock(block);
    if (!folder || folder->empty()) return std::nullopt;
    if (folder->back() != '/' && folder->back() != '\\') folder->push_back('/');
    return folder;
}

std::optional<std::array<uint8_t, 260>> imageHoseFolderBlock(const std::string& folder) {
    // The longest path is 259 bytes; the zero-filled array then supplies the NUL.
    if (folder.size() >= kImageHoseFolderBytes) return std::nullopt;
    std::array<uint8_t, 260> block{};
    std::memcpy(block.data(), folder.data(), folder.size());
    return block;
}

#include "document/save_loss.h"

#include <strings.h>

#include <system_error>

#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap_links.h"

namespace {

constexpr uint16_t kFullOpacity = 0xFFFF;
constexpr int32_t kNormalBlend = 1;
constexpr uint16_t kFullSelection = 0xFFFF;

bool extensionIs(const std::filesystem::path& path, const char* extension) {
    return strcasecmp(path.extension().string().c_str(), extension) == 0;
}

bool drawn(const JQ::FStroke::Basis* path) {
    return path && !path->emptyList();
}

// A layer that covers the whole document with full opacity: nothing shows through it.
bool coversOpaquely(JQ::FBitmap& layer, int32_t width, int32_t height) {
    if (!layer.visible || layer.kind() == JQ::kindGroup || layer.kind() == JQ::kindFilter ||
        layer.mask || layer.opacity != kFullOpacity || layer.composeMode != kNormalBlend)
        return false;
    if (layer.offset.x > 0 || layer.offset.y > 0 || layer.offset.x + layer.width < width ||
        layer.offset.y + layer.height < height)
        return false;
    uint16_t opacity = 0;
    if (layer.uniformOpeque(opacity)) return opacity == kFullOpacity;
    // A plane read from a file holds its values tile by tile: scan it for one below full.
    BoundRect below;
    layer.opequePlane->contentBounds(below, kFullOpacity);
    return !below.valid();
}

// Looks through the layers of the container and of its folders for what a flat file drops.
void lookThrough(const JQ::FBitmap& container, SaveLoss& loss) {
    for (int32_t i = 0; i < container.childCount(); ++i) {
        const JQ::FBitmap& layer = *container.child(i);
        if (layer.kind() == JQ::kindGroup || layer.kind() == JQ::kindFilter) loss.layers = true;
        if (layer.mask) loss.masks = true;
        if (drawn(layer.path)) loss.paths = true;
        if (layer.opacity != kFullOpacity) loss.opacity = true;
        if (layer.composeMode != kNormalBlend) loss.blend = true;
        if (layer.kind() == JQ::kindGroup) lookThrough(layer, loss);
    }
}

// Whether a selection save leaves image out: a float's copy is written without what lies under
// it; the selection channel leaves out every pixel it does not select in full.
bool selectionLeavesOut(const ZudDocImageState& state) {
    JQ::FBitmapRoot* root = state.root.get();
    if (!root || root->editList.count > 0 || root->selectionChannels.count == 0) return true;
    JQ::FBitmap* channel = root->plane(0);
    if (!channel) return true;
    if (channel->offset.x > 0 || channel->offset.y > 0 ||
        channel->offset.x + channel->width < state.getWidth() ||
        channel->offset.y + channel->height < state.getHeight())
        return true;
    BoundRect partly;
    channel->contentBounds(partly, kFullSelection);
    return partly.valid();
}

}  // namespace

bool isNativeName(const std::filesystem::path& path) {
    return extensionIs(path, ".zjx");
}

bool keepsTransparency(const std::filesystem::path& path) {
    for (const char* extension : {".png", ".tif", ".tiff", ".gif"})
        if (extensionIs(path, extension)) return true;
    return false;
}

SaveLoss saveLossOf(const ZudDocImageState& state, const std::filesystem::path& path,
                    SavePart part) {
    SaveLoss loss;
    const bool native = isNativeName(path);
    if (!state.image || (native && part == SavePart::document)) return loss;
    const JQ::FBitmap& data = *state.image;
    // A part is written as a one-layer tree, natively too: it keeps the depth, nothing else.
    loss.fewerBits = !native && state.info.bitsPerChannel == 16;
    loss.layers = data.childCount() > 1;
    lookThrough(data, loss);
    if (part != SavePart::document) {
        // Both are cut from the current layer alone.
        loss.otherLayers = loss.layers;
        loss.outside = part == SavePart::selection && selectionLeavesOut(state);
        loss.layers = false;
    }
    if (state.root)
        for (int32_t i = 0; i < state.root->paths.count; ++i)
            if (drawn(state.root->paths.data[i])) loss.paths = true;
    loss.channels = state.selectGroup && state.selectGroup->childCount() > 0;
    // The lowest layer decides what shows through the flattened image; only one that covers it
    // all opaquely leaves nothing transparent.
    if (!native && !keepsTransparency(path))
        loss.transparency = data.childCount() == 0 ||
                            !coversOpaquely(*data.child(0), state.getWidth(), state.getHeight());
    return loss;
}

std::string saveLossQuestion(const std::string& fileName, const SaveLoss& loss) {
    std::string text = fileName + " に上書き保存すると、次のものが失われます。\n";
    if (loss.fewerBits) text += "・16ﾋﾞｯﾄ/ﾁｬﾈﾙの階調 (8ﾋﾞｯﾄ/ﾁｬﾈﾙで保存されます)\n";
    if (loss.layers) text += "・ﾚｲﾔの構成 (画像を統合して保存されます)\n";
    if (loss.paths) text += "・ﾊﾟｽ\n";
    if (loss.channels) text += "・選択範囲ﾌﾞｯｸに記録した選択範囲 (ｱﾙﾌｧﾁｬﾈﾙ)\n";
    if (loss.masks) text += "・ﾚｲﾔの表示ﾏｽｸ\n";
    if (loss.opacity) text += "・ﾚｲﾔの不透明度\n";
    if (loss.blend) text += "・ﾚｲﾔの合成方法\n";
    if (loss.transparency) text += "・透明部分 (不透明な画像として保存されます)\n";
    if (loss.otherLayers) text += "・ほかのﾚｲﾔ (このﾚｲﾔだけが保存されます)\n";
    if (loss.outside) text += "・選択範囲の外の画像 (選択範囲だけが保存されます)\n";
    text += "\n上書き保存しますか？\n[いいえ] を選ぶと、名前を付けて保存します。";
    return text;
}

bool isOwnFile(const CZudDoc& doc, const std::filesystem::path& path) {
    const std::string& own = doc.GetPathName();
    if (own.empty() || path.empty()) return false;
    std::error_code error;
    if (std::filesystem::equivalent(own, path, error)) return true;
    // A file that is not there (yet): the same name, spelled in full.
    const std::filesystem::path a = std::filesystem::weakly_canonical(own, error);
    if (error) return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(path, error);
    return !error && a == b;
}

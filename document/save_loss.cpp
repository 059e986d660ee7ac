#include "document/save_loss.h"

#include <strings.h>

#include "document/zud_doc_image_state.h"

namespace {

// More than one plain layer's pixels: a flat file keeps only their composite.
bool holdsLayers(const JQ::FBitmap& data) {
    if (data.childCount() != 1) return data.childCount() > 1;
    const JQ::FBitmap& only = *data.child(0);
    return only.kind() == JQ::kindGroup || only.kind() == JQ::kindFilter || only.mask || only.path;
}

}  // namespace

bool isNativeName(const std::filesystem::path& path) {
    return strcasecmp(path.extension().string().c_str(), ".zjx") == 0;
}

SaveLoss saveLossOf(const ZudDocImageState& state, const std::filesystem::path& path) {
    SaveLoss loss;
    if (isNativeName(path) || !state.image) return loss;
    loss.fewerBits = state.info.bitsPerChannel == 16;
    loss.layers = holdsLayers(*state.image);
    return loss;
}

std::string saveLossQuestion(const std::string& fileName, const SaveLoss& loss) {
    std::string text = fileName + " に上書き保存すると、次のものが失われます。\n";
    if (loss.fewerBits) text += "・16ﾋﾞｯﾄ/ﾁｬﾈﾙの階調 (8ﾋﾞｯﾄ/ﾁｬﾈﾙで保存されます)\n";
    if (loss.layers) text += "・ﾚｲﾔの構成 (画像を統合して保存されます)\n";
    text += "\n上書き保存しますか？\n[いいえ] を選ぶと、名前を付けて保存します。";
    return text;
}

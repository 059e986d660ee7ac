// New adjustment layers: a filter layer of the shown folder's size holding one point filter with
// its defaults, and a plane 0 of full coverage named with the kind's four-letter code, which the
// adjustment editors read to know the kind.
#include "ui/books/layer/adjustment_layer_maker.h"

#include <cstring>
#include <memory>

#include "document/zud_doc_image_state.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"

namespace JP = JQ::Pinsel;

namespace {

// Ties a kind's display name to its four-letter code. An entry's position in the table below is
// the kind number itself, so adjustmentFilterOf's cases have to follow the same order: "colb"
// stands at position 2 and case 2 builds the colour balance filter.
struct AdjustmentKind {
    const char* layerName;
    const char* code;
};
// In the menu's order, 34104 to 34111.
constexpr AdjustmentKind kAdjustmentKinds[] = {
    {"階調反転", "nega"},           {"ﾄｰﾝｶｰﾌﾞ", "tone"},    {"ｶﾗｰﾊﾞﾗﾝｽ", "colb"},
    {"明るさ･ｺﾝﾄﾗｽﾄ", "brco"},      {"色相を変換", "repl"}, {"単一色相に変換", "hls1"},
    {"すべての色相を変換", "hlsa"}, {"ｸﾞﾚｰ化", "mono"},
};

// The default branch takes kind 7 and also any number outside the table, so the range has to be
// tested before the call, as makeAdjustmentLayer does.
std::unique_ptr<JP::Filter> adjustmentFilterOf(int32_t kind) {
    switch (kind) {
        case 0:
            return std::make_unique<JP::FilterNega>();
        case 1:
            return std::make_unique<JP::FilterToneCurve>(JP::ToneCurveChannel::kAllPlanes, nullptr);
        case 2: {
            auto f = std::make_unique<JP::FilterColorBrance3>();
            f->mode = 0;
            f->strengths = {0, 0, 0};
            return f;
        }
        case 3:
            return std::make_unique<JP::FilterBrightContrast>();
        case 4: {
            auto f = std::make_unique<JP::FilterReplace>();
            f->value = 0xFFFF;
            f->tolerance = 0.005f;
            f->mode = 0;
            f->first = std::make_unique<JQ::FBitmapSimpleColor>(JQ::FColor16(0, 0, 0, 0xFFFF));
            f->second = std::make_unique<JQ::FBitmapSimpleColor>(JQ::FColor16(0, 0, 0, 0xFFFF));
            return f;
        }
        // Two kinds share one filter class and differ in its mode alone: kind 5 ("hls1") gets mode
        // 1, kind 6 ("hlsa") gets mode 0.
        case 5:
        case 6: {
            auto f = std::make_unique<JP::FilterHLS>();
            f->mode = kind == 5 ? 1 : 0;
            return f;
        }
        default: {
            auto f = std::make_unique<JP::FilterMono>();
            for (uint16_t& v : f->tint) v = 0xFFFF;
            return f;
        }
    }
}

}  // namespace

// The way back from a plane 0 name to the kind: "mono" gives 7 and an unknown code gives -1. The
// comparison is exact, case included, and the pointer must not be null.
int32_t adjustmentKindOf(const char* code) {
    for (int32_t k = 0; k < int32_t(std::size(kAdjustmentKinds)); ++k)
        if (std::strcmp(code, kAdjustmentKinds[k].code) == 0) return k;
    return -1;
}

std::unique_ptr<JQ::FBitmapFilterPixBlk> makeAdjustmentLayer(int32_t kind, int32_t width,
                                                             int32_t height, int32_t bits) {
    // This test also protects the two table reads below, which index by kind.
    if (kind < 0 || kind >= int32_t(std::size(kAdjustmentKinds))) return nullptr;
    auto layer = std::make_unique<JQ::FBitmapFilterPixBlk>(width, height, 1);
    layer->appendPlane(false);
    layer->setName(JQ::String(kAdjustmentKinds[kind].layerName));
    layer->setFilter(new JP::AdjustmentFilter(adjustmentFilterOf(kind)), true);
    std::unique_ptr<JQ::FBitmap> plane(
        JQ::FBitmap::createPlane(width, height, 1, bits == 16 ? 16 : 8, nullptr));
    if (!plane) return nullptr;
    // The fill value is a 16-bit one even when the plane is made with 8 bits.
    plane->fill(JQ::PixVec(uint16_t{0xFFFF}), 0);
    plane->setName(JQ::String(kAdjustmentKinds[kind].code));
    // A plane 0 already there is let go before the new one takes its slot.
    if (JQ::FBitmap* old = layer->plane(0)) {
        // The slot is emptied before the delete, so the layer does not keep a pointer to a freed
        // plane.
        layer->setPlane(0, nullptr, false);
        delete old;
    }
    layer->setPlane(0, plane.release(), true);
    return layer;
}

// Answers 2 when there is no document or folder, when the kind is outside 0 to 7, or when the
// layer can't be made. Otherwise the answer is that of the insertion, 1 once the layer is in the
// tree.
int UZudEleLayer::newAdjustmentLayer(int32_t kind) {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!document || !folder || kind < 0 || kind >= 8) return 2;
    std::unique_ptr<JQ::FBitmapFilterPixBlk> layer = makeAdjustmentLayer(
        kind, folder->width, folder->height, document->info.bitsPerChannel == 16 ? 16 : 8);
    if (!layer) return 2;
    return insertAboveCurrentRow(std::move(layer));
}

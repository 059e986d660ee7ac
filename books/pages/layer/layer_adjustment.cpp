// New adjustment layers: a filter layer of the shown folder's size holding one point filter with
// its defaults, and a plane 0 of full coverage named with the kind's four-letter code, which the
// adjustment editors read to know the kind.
#include <memory>

#include "books/pages/layer/ele_layer_view.h"
#include "books/pages/layer/uzud_ele_layer.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

namespace JP = JQ::Pinsel;

namespace {

// A row's index is the kind number that adjustmentFilterOf switches on, so the rows and the cases
// must keep the same order.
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

// Builds the filter for one kind with its starting values. newAdjustmentLayer lets only 0 to 7
// through, so the default case stands for kind 7; a new kind needs a case here, a table row and a
// higher limit there.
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
        case 5:
        case 6: {
            // Two menu entries share one filter class and differ only in mode: kind 5 gets 1 and
            // kind 6 gets 0.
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

// Answers 2 before building anything when there is no document, no shown folder or the kind is
// outside 0 to 7. Otherwise the finished layer is handed to insertAboveCurrentRow, whose answer is
// passed on. Until then unique_ptr holds the layer, so an early return frees it.
int UZudEleLayer::newAdjustmentLayer(int32_t kind) {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* folder = rows_->shownFolder();
    if (!document || !folder || kind < 0 || kind >= 8) return 2;
    const int32_t width = folder->width;
    const int32_t height = folder->height;
    auto layer = std::make_unique<JQ::FBitmapFilterPixBlk>(width, height, 1);
    layer->appendPlane(false);
    layer->setName(JQ::String(kAdjustmentKinds[kind].layerName));
    layer->setFilter(new JP::AdjustmentFilter(adjustmentFilterOf(kind)), true);
    // Any depth other than 16 gives an 8-bit plane, so a document of 1 bit per channel gets 8.
    const int32_t bits = document->info.bitsPerChannel == 16 ? 16 : 8;
    std::unique_ptr<JQ::FBitmap> plane(JQ::FBitmap::createPlane(width, height, 1, bits, nullptr));
    if (!plane) return 2;
    // The fill value is the same 16-bit 0xFFFF whichever depth the plane was made with.
    plane->fill(JQ::PixVec(uint16_t{0xFFFF}), 0);
    plane->setName(JQ::String(kAdjustmentKinds[kind].code));
    // A plane 0 already there is let go before the new one takes its slot.
    if (JQ::FBitmap* old = layer->plane(0)) {
        // The slot is emptied before the delete so the layer never holds a pointer to a freed
        // plane.
        layer->setPlane(0, nullptr, false);
        delete old;
    }
    // release() gives up ownership here, so from this point nothing in this function frees the
    // plane.
    layer->setPlane(0, plane.release(), true);
    return insertAboveCurrentRow(std::move(layer));
}

/*
 * Picks the settings editor for an adjustment layer from the name of the layer's plane 0 and runs
 * it on the filter the layer holds. The layer, the plane and the filter's type are checked in
 * turn, and a failed check ends with 0 before an editor is built. Each editor is a local object
 * holding references to layer and filter, so both must outlive its run. The document-level call
 * wraps this and turns an answer of 1 into the modified flag.
 */
#include "ui/colour/adjust/edit_adjustment_layer.h"

#include <QString>
#include <cstring>

#include "document/zud_doc_image_state.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "filters/hue/hue_adjustment_editors.h"
#include "ui/colour/adjust/point_adjustment_editors.h"
#include "ui/colour/adjust/tone_curve_aja.h"
#include "ui/dialogs/ddx/message_answerer.h"

namespace {

// Two casts are needed because the layer holds an AdjustmentFilter that wraps the real one: the
// first reaches the wrapper, the second tests what is inside. Null comes back when the layer has
// no filter, another kind of filter, or a wrapped filter of another type.
template <class Filter>
Filter* adjustmentFilterAs(JQ::FBitmapFilterPixBlk& layer) {
    auto* held = dynamic_cast<JQ::Pinsel::AdjustmentFilter*>(layer.filter());
    return held ? dynamic_cast<Filter*>(&held->filter()) : nullptr;
}

}  // namespace

int editAdjustmentLayer(JQ::FBitmap* layer, QWidget* owner) {
    // A null layer passes through the cast as null, so it ends at the same return as a layer of
    // another class.
    auto* adjustment = dynamic_cast<JQ::FBitmapFilterPixBlk*>(layer);
    const JQ::FBitmap* plane0 = adjustment ? adjustment->plane(0) : nullptr;
    if (!plane0) return 0;
    const char* code = plane0->name.c_str();
    if (std::strcmp(code, "nega") == 0) {
        showDialogMessage(owner, QStringLiteral("階調反転には設定ﾀﾞｲｱﾛｸﾞはありません"),
                          QStringLiteral("階調反転"));
        return 0;
    }
    if (std::strcmp(code, "mono") == 0) {
        showDialogMessage(owner, QStringLiteral("ｸﾞﾚｰ化には設定ﾀﾞｲｱﾛｸﾞはありません"),
                          QStringLiteral("ｸﾞﾚｰ化"));
        return 0;
    }
    // The name alone does not prove the filter's type, so this branch and the later ones check the
    // cast before binding a reference to the result.
    if (std::strcmp(code, "repl") == 0) {
        auto* filter = adjustmentFilterAs<JQ::Pinsel::FilterReplace>(*adjustment);
        if (!filter) return 0;
        UZudColorChangeHueAja editor(*adjustment, *filter);
        return editor.runEditor();
    }
    if (std::strcmp(code, "tone") == 0) {
        auto* filter = adjustmentFilterAs<JQ::Pinsel::FilterToneCurve>(*adjustment);
        if (!filter) return 0;
        UZudToneCurveAja editor(*adjustment, *filter);
        return editor.runEditor();
    }
    if (std::strcmp(code, "colb") == 0) {
        auto* filter = adjustmentFilterAs<JQ::Pinsel::FilterColorBrance3>(*adjustment);
        if (!filter) return 0;
        CFilterColorBalanceAja editor(*adjustment, *filter);
        return editor.runEditor(owner);
    }
    if (std::strcmp(code, "brco") == 0) {
        auto* filter = adjustmentFilterAs<JQ::Pinsel::FilterBrightContrast>(*adjustment);
        if (!filter) return 0;
        CFilterContrastAja editor(*adjustment, *filter);
        return editor.runEditor(owner);
    }
    // Both hue codes share FilterHLS, so the cast cannot tell them apart; the code decides which
    // window opens.
    const bool one = std::strcmp(code, "hls1") == 0;
    if (one || std::strcmp(code, "hlsa") == 0) {
        auto* filter = adjustmentFilterAs<JQ::Pinsel::FilterHLS>(*adjustment);
        if (!filter) return 0;
        if (one) {
            UZudColorChangeHueOneAja editor(*adjustment, *filter);
            return editor.runEditor();
        }
        UZudColorChangeHueAllAja editor(*adjustment, *filter);
        return editor.runEditor();
    }
    return 0;
}

int editDocumentAdjustmentLayer(ZudDocImageState& document, JQ::FBitmap& layer, QWidget* owner) {
    const int answer = editAdjustmentLayer(&layer, owner);
    // The layer's filter changed in place with no undo step: only the flag tells that it needs
    // saving.
    if (answer == 1) document.setModifiedFlag();
    return answer;
}

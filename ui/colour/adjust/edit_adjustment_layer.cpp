#include "ui/colour/adjust/edit_adjustment_layer.h"

#include <QString>
#include <cstring>

#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "filters/hue/hue_adjustment_editors.h"
#include "ui/dialogs/ddx/message_answerer.h"

namespace {

template <class Filter>
Filter* adjustmentFilterAs(JQ::FBitmapFilterPixBlk& layer) {
    auto* held = dynamic_cast<JQ::Pinsel::AdjustmentFilter*>(layer.filter());
    return held ? dynamic_cast<Filter*>(&held->filter()) : nullptr;
}

}  // namespace

int editAdjustmentLayer(JQ::FBitmap* layer, QWidget* owner) {
    auto* adjustment = dynamic_cast<JQ::FBitmapFilterPixBlk*>(layer);
    const JQ::FBitmap* plane0 = adjustment ? adjustment->plane(0) : nullptr;
    if (!plane0) return 0;
    const char* code = plane0->name.c_str();
    if (std::strcmp(code, "nega") == 0) {
        showDialogMessage(owner, QStringLiteral("階調反転には設定ﾀﾞｲｱﾛｸﾞはありません"));
        return 0;
    }
    if (std::strcmp(code, "mono") == 0) {
        showDialogMessage(owner, QStringLiteral("ｸﾞﾚｰ化には設定ﾀﾞｲｱﾛｸﾞはありません"));
        return 0;
    }
    if (std::strcmp(code, "repl") == 0) {
        auto* filter = adjustmentFilterAs<JQ::Pinsel::FilterReplace>(*adjustment);
        if (!filter) return 0;
        UZudColorChangeHueAja editor(*adjustment, *filter);
        return editor.runEditor();
    }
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

#include "ui/filter_dialogs/filter_dialog_makers.h"

#include "filters/records/filter_point_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "filters/relief/relief_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"

void registerFilterDialogMakers() {
    static bool done = false;
    if (done) return;
    done = true;
    // One value on a slider.
    registerDialogFilterCommand<CFilterMinOfLight, FilterMinOfLightDlg>();
    registerDialogFilterCommand<CFilterOilpicture, FilterOilpictureDlg>();
    registerDialogFilterCommand<CFilterOutlineEmphasis, FilterOutlineEmphasisDlg>();
    registerDialogFilterCommand<CFilterPostalization, FilterPostalizationDlg>();
    registerDialogFilterCommand<CFilterScratch, FilterScratchDlg>();
    registerDialogFilterCommand<CFilterSharpEdge, FilterSharpEdgeDlg>();
    registerDialogFilterCommand<CFilterSoft, FilterSoftDlg>();
    // One blur radius.
    registerDialogFilterCommand<CFilterShadingGauss, FilterShadingGaussDlg>();
    registerDialogFilterCommand<CFilterShadingEdge, FilterShadingEdgeDlg>();
    registerDialogFilterCommand<CFilterShadingNoEdge, FilterShadingNoEdgeDlg>();
    registerDialogFilterCommand<CFilterUnSharpMask, FilterUnSharpMaskDlg>();
}

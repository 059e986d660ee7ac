/*
 * Fills the filter factory with makers by calling the registration function of each filter family,
 * then registers the four hue and colour dialogs directly. Until this has run, createFilter has no
 * maker to call and returns null.
 */
#include "filters/filter_makers.h"

#include "filters/blurs/blur_commands.h"
#include "filters/hue/uzud_color_change_hue_all_dlg.h"
#include "filters/hue/uzud_color_change_hue_dlg.h"
#include "filters/hue/uzud_color_change_hue_one_dlg.h"
#include "filters/hue/uzud_color_specified_dlg.h"
#include "filters/light/light_commands.h"
#include "filters/records/filter_point_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "filters/relief/relief_commands.h"
#include "filters/solid/scene/scene_commands.h"
#include "filters/solid/solid_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "filters/surface/surface_commands.h"
#include "filters/third/commands/filter_third_picture_makers.h"
#include "filters/third/commands/third_painter_makers.h"
#include "filters/third/commands/third_pattern_makers.h"
#include "filters/third/commands/twopass_filter_makers.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"

// One line per family of filter commands. Registering again puts back every maker.
void registerFilterCommandMakers() {
    // The factory keeps one maker per command id and a later registration replaces an earlier one,
    // so the order would matter only if two families claimed the same id.
    registerPointFilterMakers();
    registerSurfaceFilterMakers();
    registerRetouchFilterMakers();
    registerBlurFilterMakers();
    registerReliefFilterMakers();
    registerLightFilterMakers();
    registerStrokeFilterMakers();
    registerThirdTwoPassFilterMakers();
    registerThirdPictureFilterMakers();
    registerThirdPainterFilterMakers();
    registerThirdPatternFilterMakers();
    registerSolidSceneFilterMakers();
    registerSolidFilterMakers();
    registerToneCurveCommandMaker();
    // Each class listed here needs a kCommandId and a default constructor; an id without a table
    // row is ignored silently.
    registerFilterCommands<UZudColorChangeHueDlg, UZudColorChangeHueOneDlg,
                           UZudColorChangeHueAllDlg, UZudColorSpecifiedDlg>();
}

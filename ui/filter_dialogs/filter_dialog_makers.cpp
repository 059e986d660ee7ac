#include "ui/filter_dialogs/filter_dialog_makers.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "filters/blurs/blur_commands.h"
#include "filters/light/light_commands.h"
#include "filters/records/filter_point_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "filters/relief/relief_commands.h"
#include "filters/solid/scene/geometry_command.h"
#include "filters/solid/solid_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "filters/surface/surface_commands.h"
#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_notch.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"
#include "filters/third/commands/filter_blot_command.h"
#include "filters/third/commands/filter_bubble_command.h"
#include "filters/third/commands/filter_bumpy_command.h"
#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "filters/third/commands/filter_kyoku_zahyo_command.h"
#include "filters/third/commands/filter_line_gradation_command.h"
#include "filters/third/commands/filter_maze_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/commands/filter_pale_color_command.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "filters/third/commands/filter_self_copy_command.h"
#include "filters/third/commands/filter_shake_command.h"
#include "filters/third/commands/filter_spread_command.h"
#include "filters/third/commands/filter_stained_glass_command.h"
#include "filters/third/commands/filter_stone_pavement_command.h"
#include "filters/third/commands/filter_woodcut_command.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/dialogs/blur_radius_dialogs.h"
#include "ui/filter_dialogs/dialogs/carpet_blind_dialogs.h"
#include "ui/filter_dialogs/dialogs/choice_dialogs.h"
#include "ui/filter_dialogs/dialogs/cross_light_dialog.h"
#include "ui/filter_dialogs/dialogs/curve_dialog.h"
#include "ui/filter_dialogs/dialogs/curve_dialog_command.h"
#include "ui/filter_dialogs/dialogs/custom_matrix_dialog.h"
#include "ui/filter_dialogs/dialogs/direction_pad_dialogs.h"
#include "ui/filter_dialogs/dialogs/geometry_dialog.h"
#include "ui/filter_dialogs/dialogs/glass_paper_dialogs.h"
#include "ui/filter_dialogs/dialogs/interlace_dialog.h"
#include "ui/filter_dialogs/dialogs/lighting_dialog.h"
#include "ui/filter_dialogs/dialogs/lighting_dialog_command.h"
#include "ui/filter_dialogs/dialogs/maze_woodcut_dialogs.h"
#include "ui/filter_dialogs/dialogs/mesh_neon_dialogs.h"
#include "ui/filter_dialogs/dialogs/metallic_quantize_dialogs.h"
#include "ui/filter_dialogs/dialogs/mosaic_tile_dialogs.h"
#include "ui/filter_dialogs/dialogs/notch_dialog.h"
#include "ui/filter_dialogs/dialogs/patchwork_wrinkles_dialogs.h"
#include "ui/filter_dialogs/dialogs/platform_dialog_command.h"
#include "ui/filter_dialogs/dialogs/scroll_dialog.h"
#include "ui/filter_dialogs/dialogs/single_slider_dialogs.h"
#include "ui/filter_dialogs/dialogs/slider_list_dialogs.h"
#include "ui/filter_dialogs/dialogs/stone_bubble_polar_dialogs.h"
#include "ui/filter_dialogs/dialogs/tone_dialogs.h"
#include "ui/filter_dialogs/fractal/fractal_command.h"
#include "ui/filter_dialogs/pads/bead_circle_dialogs.h"
#include "ui/filter_dialogs/pads/camera_shake_dialog.h"
#include "ui/filter_dialogs/pads/crack_dialog.h"
#include "ui/filter_dialogs/pads/crack_dialog_command.h"
#include "ui/filter_dialogs/pads/kaleidoscope2_dialog.h"
#include "ui/filter_dialogs/pads/kaleidoscope_dialog.h"
#include "ui/filter_dialogs/pads/lens_flare_dialog.h"
#include "ui/filter_dialogs/pads/line_drawing_dialog.h"
#include "ui/filter_dialogs/pads/mirage_dialog.h"
#include "ui/filter_dialogs/pads/motion_blur_wind_dialogs.h"
#include "ui/filter_dialogs/pads/radial_dialogs.h"
#include "ui/filter_dialogs/pads/self_copy_dialog.h"
#include "ui/filter_dialogs/pads/spread_dialog.h"
#include "ui/filter_dialogs/pads/stereoview_dialog.h"
#include "ui/filter_dialogs/pads/stereoview_dialog_command.h"
#include "ui/filter_dialogs/pads/zoom_blur_dialog.h"
#include "ui/frame/picture_tool_commands.h"

namespace {

template <class Command, class Dialog>
constexpr FilterDialogCommandRow dialogCommandRow(const char* commandClass) {
    return {commandClass, Command::kCommandId, Dialog::kTemplate,
            &registerDialogFilterCommand<Command, Dialog>};
}

template <class Command, class Dialog>
constexpr FilterDialogCommandRow platformDialogCommandRow(const char* commandClass) {
    return {commandClass, Command::kCommandId, Dialog::kTemplate,
            &registerPlatformDialogFilterCommand<Command, Dialog>};
}

const std::array kFilterDialogCommands{
    // One value on a slider.
    dialogCommandRow<CFilterMinOfLight, FilterMinOfLightDlg>("CFilterMinOfLight"),
    dialogCommandRow<CFilterOilpicture, FilterOilpictureDlg>("CFilterOilpicture"),
    dialogCommandRow<CFilterOutlineEmphasis, FilterOutlineEmphasisDlg>("CFilterOutlineEmphasis"),
    dialogCommandRow<CFilterPostalization, FilterPostalizationDlg>("CFilterPostalization"),
    dialogCommandRow<CFilterScratch, FilterScratchDlg>("CFilterScratch"),
    dialogCommandRow<CFilterSharpEdge, FilterSharpEdgeDlg>("CFilterSharpEdge"),
    dialogCommandRow<CFilterSoft, FilterSoftDlg>("CFilterSoft"),
    dialogCommandRow<CFilterMaxOfLight, FilterMaxOfLightDlg>("CFilterMaxOfLight"),
    dialogCommandRow<CFilterDiffusion, FilterDiffusionDlg>("CFilterDiffusion"),
    // Two choices of radio buttons.
    dialogCommandRow<CFilterInterlace, FilterInterlaceDlg>("CFilterInterlace"),
    // A slider with a list.
    dialogCommandRow<CFilterNichi, FilterNichiDlg>("CFilterNichi"),
    dialogCommandRow<CFilterNoise, FilterNoiseDlg>("CFilterNoise"),
    dialogCommandRow<CFilterTwist, FilterTwistDlg>("CFilterTwist"),
    dialogCommandRow<CFilterThorn, FilterThornDlg>("CFilterThorn"),
    // Lists, radio buttons and check boxes.
    dialogCommandRow<CFilterOutlineSampling, FilterOutlineSamplingDlg>("CFilterOutlineSampling"),
    dialogCommandRow<CFilterScratchnoise, FilterScratchnoiseDlg>("CFilterScratchnoise"),
    dialogCommandRow<CFilterSolarization, FilterSolarizationDlg>("CFilterSolarization"),
    // Plain edits, a list and the drawing colours.
    dialogCommandRow<CFilterScroll, FilterScrollDlg>("CFilterScroll"),
    // One blur radius.
    dialogCommandRow<CFilterShadingGauss, FilterShadingGaussDlg>("CFilterShadingGauss"),
    dialogCommandRow<CFilterShadingEdge, FilterShadingEdgeDlg>("CFilterShadingEdge"),
    dialogCommandRow<CFilterShadingNoEdge, FilterShadingNoEdgeDlg>("CFilterShadingNoEdge"),
    dialogCommandRow<CFilterUnSharpMask, FilterUnSharpMaskDlg>("CFilterUnSharpMask"),
    // Notch; maze, line gradation, plaster, woodcut; torn paper, shake, glass, stained glass;
    // stone pavement, pastel, blot, bubbles, polar coordinates.
    dialogCommandRow<CFilterNotch, FilterNotchDlg>("CFilterNotch"),
    dialogCommandRow<CFilterMaze, FilterMazeDlg>("CFilterMaze"),
    dialogCommandRow<CFilterLineGradation, FilterLineGradationDlg>("CFilterLineGradation"),
    dialogCommandRow<CFilterBumpy, FilterBumpyDlg>("CFilterBumpy"),
    dialogCommandRow<CFilterWoodcut, FilterWoodcutDlg>("CFilterWoodcut"),
    dialogCommandRow<CFilterPileup, FilterPileupDlg>("CFilterPileup"),
    dialogCommandRow<CFilterShake, FilterShakeDlg>("CFilterShake"),
    dialogCommandRow<CFilterGlass, FilterGlassDlg>("CFilterGlass"),
    dialogCommandRow<CFilterStainedGlass, FilterStainedGlassDlg>("CFilterStainedGlass"),
    dialogCommandRow<CFilterStonePavement, FilterStonePavementDlg>("CFilterStonePavement"),
    dialogCommandRow<CFilterPaleColor, FilterPaleColorDlg>("CFilterPaleColor"),
    dialogCommandRow<CFilterBlot, FilterBlotDlg>("CFilterBlot"),
    dialogCommandRow<CFilterBubble, FilterBubbleDlg>("CFilterBubble"),
    dialogCommandRow<CFilterKyokuZahyo, FilterKyokuZahyoDlg>("CFilterKyokuZahyo"),
    // Effects of the third set, the custom matrix, patchwork and wrinkles.
    dialogCommandRow<CFilterCarpet, FilterCarpetDlg>("CFilterCarpet"),
    dialogCommandRow<CFilterWinding, FilterWindingDlg>("CFilterWinding"),
    dialogCommandRow<CFilterBlind, FilterBlindDlg>("CFilterBlind"),
    dialogCommandRow<CFilterSlash, FilterSlashDlg>("CFilterSlash"),
    dialogCommandRow<CFilterMesh, FilterMeshDlg>("CFilterMesh"),
    dialogCommandRow<CFilterCellophane, FilterCellophaneDlg>("CFilterCellophane"),
    dialogCommandRow<CFilterGPen, FilterGPenDlg>("CFilterGPen"),
    dialogCommandRow<CFilterNeonLight, FilterNeonLightDlg>("CFilterNeonLight"),
    dialogCommandRow<CFilterMetallic, FilterMetallicDlg>("CFilterMetallic"),
    dialogCommandRow<CFilterRipples, FilterRipplesDlg>("CFilterRipples"),
    dialogCommandRow<CFilterColorQuantize, FilterColorQuantizeDlg>("CFilterColorQuantize"),
    dialogCommandRow<CFilterCustum, FilterCustumDlg>("CFilterCustum"),
    dialogCommandRow<CFilterPatchwork, FilterPatchworkDlg>("CFilterPatchwork"),
    dialogCommandRow<CFilterWrinkles, FilterWrinklesDlg>("CFilterWrinkles"),
    dialogCommandRow<CFilterEmboss, FilterEmbossDlg>("CFilterEmboss"),
    dialogCommandRow<CFilterLightAndShadow, FilterLightAndShadowDlg>("CFilterLightAndShadow"),
    // Colour balance, brightness and contrast, cross light, 3D geometry.
    dialogCommandRow<CFilterColorBalance, FilterColorBalanceDlg>("CFilterColorBalance"),
    dialogCommandRow<CFilterContrast, FilterContrastDlg>("CFilterContrast"),
    dialogCommandRow<CFilterCrossLight, FilterCrossLightDlg>("CFilterCrossLight"),
    dialogCommandRow<CFilter3DGeometry, Filter3DGeometryDlg>("CFilter3DGeometry"),
    // Mosaic and tile: plain platform dialogs.
    platformDialogCommandRow<CFilterMozaic, FilterMozaicDlg>("CFilterMozaic"),
    platformDialogCommandRow<CFilterTile, FilterTileDlg>("CFilterTile"),
    // Dials, pads and picture panes.
    dialogCommandRow<CFilterSpread, FilterSpreadDlg>("CFilterSpread"),
    dialogCommandRow<CFilterBead, FilterBeadDlg>("CFilterBead"),
    dialogCommandRow<CFilterCircle, FilterCircleDlg>("CFilterCircle"),
    dialogCommandRow<CFilterKaleidoscope, FilterKaleidoscopeDlg>("CFilterKaleidoscope"),
    dialogCommandRow<CFilterBlur, FilterBlurDlg>("CFilterBlur"),
    dialogCommandRow<CFilterByLine, FilterByLineDlg>("CFilterByLine"),
    // Picture panes that place a point: radial gradation and mosaic, rotated copy,
    // kaleidoscope 2; the stereogram with its bitmap path.
    dialogCommandRow<CFilterRadiationGrad, FilterRadiationGradDlg>("CFilterRadiationGrad"),
    dialogCommandRow<CFilterRadiationMozaic, FilterRadiationMozaicDlg>("CFilterRadiationMozaic"),
    dialogCommandRow<CFilterSelfCopy, FilterSelfCopyDlg>("CFilterSelfCopy"),
    dialogCommandRow<CFilterKaleidoscope2, FilterKaleidoscope2Dlg>("CFilterKaleidoscope2"),
    FilterDialogCommandRow{"CFilterStereoview", CFilterStereoview::kCommandId,
                           FilterStereoviewDlg::kTemplate, &registerStereoviewDialogCommand},
    // Direction pads and panes of the second set.
    dialogCommandRow<CFilterMotionBlur, FilterMotionBlurDlg>("CFilterMotionBlur"),
    dialogCommandRow<CFilterWind, FilterWindDlg>("CFilterWind"),
    dialogCommandRow<CFilterDash, FilterDashDlg>("CFilterDash"),
    dialogCommandRow<CFilterMirrage, FilterMirrageDlg>("CFilterMirrage"),
    dialogCommandRow<CFilterLensFlare, FilterLensFlareDlg>("CFilterLensFlare"),
    FilterDialogCommandRow{"CFilterCrack", CFilterCrack::kCommandId, FilterCrackDlg::kTemplate,
                           &registerCrackDialogCommand},
    // Curved surface: seven modes, a record each.
    FilterDialogCommandRow{"CFilterCurve", CFilterCurve::kCommandId, FilterCurveDlg::kTemplate,
                           &registerCurveDialogCommand},
    // Lighting effects: a variable lamp list.
    FilterDialogCommandRow{"CFilterLighting", CFilterLighting::kCommandId,
                           FilterLightingDlg::kTemplate, &registerLightingDialogCommand},
};

}  // namespace

std::span<const FilterDialogCommandRow> filterDialogCommands() {
    return kFilterDialogCommands;
}

const FilterDialogCommandRow* findFilterDialogCommand(const char* commandClass) {
    if (!commandClass) return nullptr;
    const auto it = std::find_if(kFilterDialogCommands.begin(), kFilterDialogCommands.end(),
                                 [&](const FilterDialogCommandRow& row) {
                                     return std::strcmp(row.commandClass, commandClass) == 0;
                                 });
    return it == kFilterDialogCommands.end() ? nullptr : &*it;
}

void registerFilterDialogMakers() {
    // Every call registers them again: a start-up after registerFilterCommandMakers (a second
    // one in the same process) must not be left with the plain makers.
    for (const FilterDialogCommandRow& row : kFilterDialogCommands) row.registerMaker();
    // The Tools menu's fractal opens its dialog from here, above the frame's library.
    setFractalCommandRunner(&runFractalDialog);
}

/*
 * Registers the picture effect commands with the filter factory, the stereogram through its own
 * function and the rest through the shared template.
 */
#include "filters/third/commands/filter_third_picture_makers.h"

#include "filters/filter_factory.h"
#include "filters/third/commands/filter_blot_command.h"
#include "filters/third/commands/filter_bubble_command.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "filters/third/commands/filter_kyoku_zahyo_command.h"
#include "filters/third/commands/filter_pale_color_command.h"
#include "filters/third/commands/filter_spread_command.h"
#include "filters/third/commands/filter_stereoview_command.h"
#include "filters/third/commands/filter_stone_pavement_command.h"

void registerThirdPictureFilterMakers() {
    // The stereogram is not an EffectFilterCommand: its record has a variable-length path, so its
    // maker is registered separately.
    registerStereoviewFilterMaker();
    registerFilterCommands<CFilterKaleidoscope, CFilterSpread, CFilterKyokuZahyo,
                           CFilterStonePavement, CFilterPaleColor, CFilterBlot, CFilterBubble>();
}

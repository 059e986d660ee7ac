/*
 * Registers the two-pass effect commands and the colour quantiser with the filter factory in a
 * single template call.
 */
#include "filters/third/commands/twopass_filter_makers.h"

#include <memory>

#include "filters/filter_factory.h"
#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_crack_command.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "filters/third/commands/filter_self_copy_command.h"

void registerThirdTwoPassFilterMakers() {
    // Only the classes in this list are registered here, so a new command needs its name added as
    // well as its header.
    registerFilterCommands<CFilterMetallic, CFilterRadiationGrad, CFilterKaleidoscope2,
                           CFilterSelfCopy, CFilterCrack, CFilterRadiationMozaic,
                           CFilterColorQuantize>();
}

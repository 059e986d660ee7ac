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
    registerFilterMaker(CFilterMetallic::kCommandId, &CFilterMetallic::make);
    registerFilterMaker(CFilterRadiationGrad::kCommandId, &CFilterRadiationGrad::make);
    registerFilterMaker(CFilterKaleidoscope2::kCommandId, &CFilterKaleidoscope2::make);
    registerFilterMaker(CFilterSelfCopy::kCommandId, &CFilterSelfCopy::make);
    registerFilterMaker(CFilterCrack::kCommandId, &CFilterCrack::make);
    registerFilterMaker(CFilterRadiationMozaic::kCommandId, &CFilterRadiationMozaic::make);
    registerFilterMaker(CFilterColorQuantize::kCommandId, &CFilterColorQuantize::make);
}

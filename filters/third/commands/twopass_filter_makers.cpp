#include "filters/third/commands/twopass_filter_makers.h"

#include <memory>

#include "filters/filter_factory.h"
#include "filters/third/commands/filter_metallic_command.h"

void registerThirdTwoPassFilterMakers() {
    registerFilterMaker(CFilterMetallic::kCommandId, &CFilterMetallic::make);
}

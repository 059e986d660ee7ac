#include "filters/third/commands/twopass_filter_makers.h"

#include <memory>

#include "filters/filter_factory.h"
#include "filters/third/commands/filter_metallic_command.h"

namespace {

template <class Command>
std::unique_ptr<CFilterBase> makeTwoPassCommand() {
    return std::make_unique<Command>();
}

}  // namespace

void registerThirdTwoPassFilterMakers() {
    registerFilterMaker(CFilterMetallic::kCommandId, &makeTwoPassCommand<CFilterMetallic>);
}

#include "filters/blurs/blur_commands.h"

#include "filters/filter_factory.h"

namespace {

template <class Command>
std::unique_ptr<CFilterBase> makeBlurCommand() {
    return std::make_unique<Command>();
}

}  // namespace

void registerBlurFilterMakers() {
    registerFilterMaker(CFilterBlur::kCommandId, &makeBlurCommand<CFilterBlur>);
    registerFilterMaker(CFilterMirrage::kCommandId, &makeBlurCommand<CFilterMirrage>);
    registerFilterMaker(CFilterMotionBlur::kCommandId, &makeBlurCommand<CFilterMotionBlur>);
    registerFilterMaker(CFilterDash::kCommandId, &makeBlurCommand<CFilterDash>);
}

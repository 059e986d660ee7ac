#include "filters/relief/relief_commands.h"

#include "filters/filter_factory.h"

namespace {

template <class Command>
std::unique_ptr<CFilterBase> makeReliefCommand() {
    return std::make_unique<Command>();
}

}  // namespace

void registerReliefFilterMakers() {
    registerFilterMaker(CFilterEmboss::kCommandId, &makeReliefCommand<CFilterEmboss>);
    registerFilterMaker(CFilterDiffusion::kCommandId, &makeReliefCommand<CFilterDiffusion>);
    registerFilterMaker(CFilterWind::kCommandId, &makeReliefCommand<CFilterWind>);
    registerFilterMaker(CFilterOilpicture::kCommandId, &makeReliefCommand<CFilterOilpicture>);
    registerFilterMaker(CFilterSolarization::kCommandId, &makeReliefCommand<CFilterSolarization>);
}

#include "tests/tools/engine_probe/filter_point_command_rows.h"

#include "filters/records/filter_point_commands.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

std::unique_ptr<JQ::Pinsel::Filter> buildProbeNichi(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    static constexpr ProbeField fields[] = {{"threshold", 1}, {"method", 2}};
    return buildProbeRecordCommand<CFilterNichi>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbePostalization(const ProbeKeys& keys, ProbeRunSetup&,
                                                            std::string& error) {
    static constexpr ProbeField fields[] = {{"levels", 1}};
    return buildProbeRecordCommand<CFilterPostalization>(keys, fields, error);
}

}  // namespace

void registerProbePointCommands() {
    registerProbeCommandClass({"CFilterNichi", buildProbeNichi});
    registerProbeCommandClass({"CFilterPostalization", buildProbePostalization});
}

}  // namespace engine_probe

#include "tools/params/cmd/data_cmd_para_base.h"

#include <array>

namespace JQ {

Pinsel::Cmd* DataCmdParaBase::buildTool(Pinsel::Engine*, DataBrushParaBase*, DataColorParaBase*,
                                        DataToneParaBase*) {
    return nullptr;
}

bool DataCmdParaBase::runPathCommand(int32_t, Pinsel::Engine*, DataBrushParaBase*,
                                     DataColorParaBase*, DataToneParaBase*) {
    return false;
}

void DataCmdParaBase::fillOptionBox(OptionBoxSeam&) {}

bool DataCmdParaBase::setBlock(const uint8_t*, size_t) {
    return false;
}

int32_t DataCmdParaBase::getBlock(uint8_t*) {
    return 0;
}

int32_t blendCode(int32_t index) {
    // The option box's blend list in its order: normal, multiply, inverse multiply, add,
    // subtract, screen, overlay, soft light, hard light, dodge, darken, lighten, hue,
    // saturation, hue and saturation, luminosity.
    static constexpr std::array<int32_t, 16> codes = {1,    2,    3, 7, 8,    4,    9,    1032,
                                                      1031, 1029, 6, 5, 1025, 1026, 1027, 1028};
    if (index < 0 || index >= static_cast<int32_t>(codes.size())) return 1;
    return codes[static_cast<size_t>(index)];
}

}  // namespace JQ

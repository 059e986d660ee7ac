#include "tools3d/scene/preset_values.h"

bool presetSetsFit(const ParamFileData& file, std::span<const int> kinds, int32_t needed) {
    if (needed < 0 || static_cast<size_t>(needed) > kinds.size()) return false;
    for (int32_t i = 0; i < file.sets.count(); ++i) {
        const CParamSet& set = file.sets.at(i);
        if (set.count() < needed) return false;
        for (int32_t k = 0; k < needed; ++k)
            if (set.at(k) == nullptr || set.at(k)->type() != kinds[static_cast<size_t>(k)])
                return false;
    }
    return true;
}

double limitPresetLightDepth(double depth) {
    if (depth >= 89.0) return 89.0;
    if (!(depth > 0.0)) return 0.0;
    return depth;
}

/*
 * Converts the settings to a flat set of seventeen values and back. A value is known only by its
 * position, so the order of the adds, the kinds table and the indices in the load must change
 * together. The load checks title and kinds before it reads anything, and the apply step then
 * drops the pixels.
 */
#include "tools3d/mapping/mapping_preset.h"

#include <cmath>
#include <memory>

#include "tools3d/scene/preset_values.h"

namespace {

// Kinds of the seventeen values, in key order.
constexpr int kMappingPresetKinds[17] = {0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0};

}  // namespace

CParamSet mappingPresetSet(const Tool3DMappingData& s) {
    CParamSet set;
    auto addLong = [&](int32_t v) { set.add(std::make_unique<CLongParam>(v)); };
    auto addDouble = [&](double v) { set.add(std::make_unique<CDoubleParam>(v)); };
    addLong(s.primitive);
    addLong(s.forwardBack);
    addLong(s.horizontalAngle);
    addLong(s.verticalAngle);
    addLong(s.mappingType);
    addDouble(s.lightPosition);
    addLong(s.tilePicture);
    addLong(s.textureSource);
    set.add(std::make_unique<CStringParam>(s.texturePath));
    addLong(s.textureColor[0]);
    addLong(s.textureColor[1]);
    addLong(s.textureColor[2]);
    addDouble(s.lightDepth);
    addLong(s.lightStrength);
    addLong(s.lightColor.red);
    addLong(s.lightColor.green);
    addLong(s.lightColor.blue);
    return set;
}

bool loadMappingPreset(const ParamFileData& file, Tool3DMappingData& out) {
    const bool v11 = file.description == kMappingPresetTitle;
    const bool v10 = file.description == kMappingPresetTitle10;
    if (!v11 && !v10) return false;
    // The older title needs only keys 0 to 11; the light's values, keys 12 to 16, came with the
    // newer one.
    const int32_t needed = v11 ? 17 : 12;
    if (!presetSetsFit(file, kMappingPresetKinds, needed)) return false;

    Tool3DMappingData r;
    for (int32_t i = 0; i < file.sets.count(); ++i) {
        const CParamSet& set = file.sets.at(i);
        auto l = [&](int32_t k) { return set.longAt(k)->value; };
        r.primitive = l(0);
        r.forwardBack = l(1);
        r.horizontalAngle = l(2);
        r.verticalAngle = l(3);
        r.mappingType = l(4);
        r.lightPosition = set.doubleAt(5)->value;
        r.tilePicture = l(6);
        r.textureSource = l(7);
        r.texturePath = set.stringAt(8)->value;
        r.textureColor[0] = l(9);
        r.textureColor[1] = l(10);
        r.textureColor[2] = l(11);
        // The null set stands for the older version, whose sets may end at key 11.
        readPresetLight(v11 ? &set : nullptr, 12, r);
    }
    limitPresetView(r);
    // A primitive outside the eight reads as the sphere, as the scene draws it.
    if (r.primitive < 0 || r.primitive > 7) r.primitive = 0;
    // A NaN or infinity would pass through the sine and cosine of the light's position and leave
    // it without a usable place.
    if (!std::isfinite(r.lightPosition)) r.lightPosition = 0.0;
    out = r;
    return true;
}

void applyMappingPreset(Tool3DMappingData& current, const Tool3DMappingData& loaded) {
    current = loaded;
    // Pixels and both sizes go together, so a size never describes a picture that is gone. Source
    // 1 gets its picture back at once from the colour; with another source the record stays
    // without one until the caller reads it.
    current.texturePixels.reset();
    current.textureWidth = 0;
    current.textureHeight = 0;
    if (current.textureSource == 1) makeColorPicture(current);
}

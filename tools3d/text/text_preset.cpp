/*
 * Maps the text tool's settings to a preset file's parameter sets and back, with a value's place
 * in its set as the only link to its field. Saving writes twenty values. Loading checks the
 * description and the sets before it reads by index, and builds a separate record, so a rejected
 * file changes nothing. Applying the loaded record is a second step, which drops the picture and
 * remakes it for a plain colour.
 */
#include "tools3d/text/text_preset.h"

#include <algorithm>
#include <memory>

#include "tools3d/scene/preset_values.h"
#include "tools3d/text/text_scene.h"

namespace {

// Kinds of the twenty values, in key order.
constexpr int kStringPresetKinds[20] = {2, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0};

}  // namespace

// The order of these calls is the file format: it must match the indices in loadStringPreset and
// the kinds in kStringPresetKinds, with strings at 0, 1 and 11 and doubles at 8 and 15.
CParamSet stringPresetSet(const Tool3DStringData& s) {
    CParamSet set;
    auto addLong = [&](int32_t v) { set.add(std::make_unique<CLongParam>(v)); };
    auto addDouble = [&](double v) { set.add(std::make_unique<CDoubleParam>(v)); };
    set.add(std::make_unique<CStringParam>(s.text));
    set.add(std::make_unique<CStringParam>(s.faceName));
    addLong(s.italic);
    addLong(s.forwardBack);
    addLong(s.horizontalAngle);
    addLong(s.verticalAngle);
    addLong(s.thickness);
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

bool loadStringPreset(const ParamFileData& file, Tool3DStringData& out) {
    const bool v11 = file.description == kStringPresetTitle;
    const bool v10 = file.description == kStringPresetTitle10;
    if (!v11 && !v10) return false;
    // The longer set adds the five light values from index 15 on; the shorter one ends with the
    // texture colour at 12 to 14.
    const int32_t needed = v11 ? 20 : 15;
    if (!presetSetsFit(file, kStringPresetKinds, needed)) return false;

    Tool3DStringData r;
    for (int32_t i = 0; i < file.sets.count(); ++i) {
        const CParamSet& set = file.sets.at(i);
        // The lookups are dereferenced unchecked, so presetSetsFit has to accept the file before
        // this loop runs.
        auto l = [&](int32_t k) { return set.longAt(k)->value; };
        r.text = set.stringAt(0)->value;
        r.faceName = set.stringAt(1)->value;
        r.italic = l(2);
        r.forwardBack = l(3);
        r.horizontalAngle = l(4);
        r.verticalAngle = l(5);
        r.thickness = l(6);
        r.mappingType = l(7);
        r.lightPosition = set.doubleAt(8)->value;
        r.tilePicture = l(9);
        r.textureSource = l(10);
        r.texturePath = set.stringAt(11)->value;
        r.textureColor[0] = l(12);
        r.textureColor[1] = l(13);
        r.textureColor[2] = l(14);
        // A 1.0 set is checked only up to index 14, so null is passed instead of the set.
        readPresetLight(v11 ? &set : nullptr, 15, r);
    }
    limitPresetView(r);
    // A stored 0 becomes 1 and 250 becomes 100.
    r.thickness = std::clamp(r.thickness, 1, 100);
    out = r;
    return true;
}

void applyStringPreset(Tool3DStringData& current, const Tool3DStringData& loaded) {
    current = loaded;
    current.texturePixels.reset();
    current.textureWidth = 0;
    current.textureHeight = 0;
    current.showDocumentSize = 0;
    // Must follow the resets above, because it fills the same three picture fields they clear.
    if (current.textureSource == 1) makeStringColorPicture(current);
}

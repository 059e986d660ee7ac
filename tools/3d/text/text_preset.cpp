/*
 * Turns the settings of a 3D text into a parameter set and back, and puts loaded settings into
 * use. Writer, reader and type table share one fixed order of twenty values, so a change to one
 * must be made in all three. Loading checks the title and every set, fills a local record, limits
 * it and only then hands it over. Applying it is a separate step, which also rebuilds the texture
 * picture where it is a plain colour.
 */
#include "tools/3d/text/text_preset.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "tools/3d/text/text_scene.h"

namespace {

// Key types of the twenty values: 0 integer, 1 floating point, 2 text.
constexpr int kStringPresetTypes[20] = {2, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0};

// Values beyond the needed ones are ignored. The type check must come first, because the reader
// dereferences each value by its expected type without testing it again.
bool stringSetFits(const CParamSet& set, int32_t needed) {
    if (set.count() < needed) return false;
    for (int32_t i = 0; i < needed; ++i)
        if (set.at(i) == nullptr || set.at(i)->type() != kStringPresetTypes[i]) return false;
    return true;
}

}  // namespace

// A value's place is its only key. Texture pixels are not stored, only the source, path and colour
// they come from.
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

// On failure out is left untouched. The shorter layout ends after the texture colour, so its light
// depth, strength and colour get fixed values. A file without sets is accepted and yields the
// limited defaults.
bool loadStringPreset(const ParamFileData& file, Tool3DStringData& out) {
    const bool v11 = file.description == kStringPresetTitle;
    const bool v10 = file.description == kStringPresetTitle10;
    if (!v11 && !v10) return false;
    const int32_t needed = v11 ? 20 : 15;
    for (int32_t i = 0; i < file.sets.count(); ++i)
        if (!stringSetFits(file.sets.at(i), needed)) return false;

    Tool3DStringData r;
    // Each set overwrites the one before, so the last set in the file wins.
    for (int32_t i = 0; i < file.sets.count(); ++i) {
        const CParamSet& set = file.sets.at(i);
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
        if (v11) {
            r.lightDepth = set.doubleAt(15)->value;
            r.lightStrength = l(16);
            r.lightColor.red = static_cast<uint16_t>(l(17));
            r.lightColor.green = static_cast<uint16_t>(l(18));
            r.lightColor.blue = static_cast<uint16_t>(l(19));
        } else {
            r.lightDepth = 45.0;
            r.lightStrength = 50;
            r.lightColor = JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        }
    }
    // Out-of-range numbers are pulled to the nearest limit rather than refused: an angle of 60
    // becomes 45 and a thickness of 0 becomes 1.
    r.forwardBack = std::clamp(r.forwardBack, 1, 100);
    r.horizontalAngle = std::clamp(r.horizontalAngle, -45, 45);
    r.verticalAngle = std::clamp(r.verticalAngle, -45, 45);
    r.thickness = std::clamp(r.thickness, 1, 100);
    r.mappingType = std::clamp(r.mappingType, 1, 20);
    // The negated test also catches a NaN, which fails both comparisons and ends as 0; std::clamp
    // would let it through.
    if (r.lightDepth >= 89.0)
        r.lightDepth = 89.0;
    else if (!(r.lightDepth > 0.0))
        r.lightDepth = 0.0;
    r.lightStrength = std::clamp(r.lightStrength, 1, 100);
    // A source other than the file reads as the plain colour, so there is always a picture.
    if (r.textureSource != 0) r.textureSource = 1;
    out = r;
    return true;
}

void applyStringPreset(Tool3DStringData& current, const Tool3DStringData& loaded) {
    current = loaded;
    current.texturePixels.reset();
    current.textureWidth = 0;
    current.textureHeight = 0;
    current.showDocumentSize = 0;
    // Must follow the reset above, which would otherwise discard the new picture. With a file
    // source the pixels stay empty here.
    if (current.textureSource == 1) makeStringColorPicture(current);
}

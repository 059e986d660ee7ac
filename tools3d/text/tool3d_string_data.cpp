/*
 * Decides whether two sets of settings need separate renders, restores the defaults around what
 * the user has entered, and owns the two program-wide records. Both records are function statics,
 * built with the defaults on the first call, and each call returns a reference to the same object,
 * so a change through one reference is seen by every holder.
 */
#include "tools3d/text/tool3d_string_data.h"

// The light angles are compared exactly, so the smallest change counts. A new setting that affects
// the picture must be added here, or changing it will not be noticed.
int Tool3DStringData::sameForRender(const Tool3DStringData& o) const {
    const bool same = text == o.text && faceName == o.faceName && italic == o.italic &&
                      forwardBack == o.forwardBack && horizontalAngle == o.horizontalAngle &&
                      verticalAngle == o.verticalAngle && thickness == o.thickness &&
                      mappingType == o.mappingType && lightPosition == o.lightPosition &&
                      lightDepth == o.lightDepth && lightColor.red == o.lightColor.red &&
                      lightColor.green == o.lightColor.green &&
                      lightColor.blue == o.lightColor.blue && lightStrength == o.lightStrength &&
                      tilePicture == o.tilePicture && textureSource == o.textureSource &&
                      texturePath == o.texturePath && textureColor[0] == o.textureColor[0] &&
                      textureColor[1] == o.textureColor[1] &&
                      textureColor[2] == o.textureColor[2] && textureWidth == o.textureWidth &&
                      textureHeight == o.textureHeight;
    return same ? 1 : 0;
}

// Starts from a default record and carries over the fields to keep, so a newly added field is
// reset unless it is listed here. Moving members out of this object is harmless because the final
// assignment overwrites all of it.
void Tool3DStringData::resetToDefaults() {
    Tool3DStringData fresh;
    fresh.text = std::move(text);
    fresh.textureSource = textureSource;
    fresh.texturePath = std::move(texturePath);
    for (int i = 0; i < 3; ++i) fresh.textureColor[i] = textureColor[i];
    fresh.texturePixels = std::move(texturePixels);
    fresh.textureWidth = textureWidth;
    fresh.textureHeight = textureHeight;
    *this = std::move(fresh);
}

Tool3DStringData& currentStringSettings() {
    static Tool3DStringData current;
    return current;
}

Tool3DStringData& lastRenderedStringSettings() {
    static Tool3DStringData last;
    return last;
}

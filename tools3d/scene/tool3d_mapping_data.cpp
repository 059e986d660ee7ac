#include "tools3d/scene/tool3d_mapping_data.h"

#include <cmath>
#include <limits>

bool Tool3DMappingData::operator==(const Tool3DMappingData& o) const {
    return primitive == o.primitive && forwardBack == o.forwardBack &&
           horizontalAngle == o.horizontalAngle && verticalAngle == o.verticalAngle &&
           mappingType == o.mappingType && lightPosition == o.lightPosition &&
           lightDepth == o.lightDepth && lightColor.red == o.lightColor.red &&
           lightColor.green == o.lightColor.green && lightColor.blue == o.lightColor.blue &&
           lightStrength == o.lightStrength && tilePicture == o.tilePicture &&
           textureSource == o.textureSource && texturePath == o.texturePath &&
           textureColor[0] == o.textureColor[0] && textureColor[1] == o.textureColor[1] &&
           textureColor[2] == o.textureColor[2] && textureWidth == o.textureWidth &&
           textureHeight == o.textureHeight;
}

Tool3DMappingData& currentMappingSettings() {
    static Tool3DMappingData current;
    return current;
}

Tool3DMappingData& lastRenderedMappingSettings() {
    static Tool3DMappingData last;
    return last;
}

void makeColorPicture(Tool3DMappingData& data) {
    constexpr int32_t kSide = 10;
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<uint8_t>((data.textureColor[c] >> 8) & 0xFF);
        pixels[i + 3] = 255;
    }
    data.texturePixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    data.textureWidth = kSide;
    data.textureHeight = kSide;
}

bool setPicture(Tool3DMappingData& data, std::vector<uint8_t> pixels, int32_t width,
                int32_t height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    data.texturePixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    data.textureWidth = width;
    data.textureHeight = height;
    return true;
}

int32_t lightAngleInteger(double angle) {
    if (std::isnan(angle)) return 0;
    if (angle >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (angle <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(angle);
}

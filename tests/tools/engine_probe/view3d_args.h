#pragma once
// What the map3d and text3d subcommands share: bounded number options, the FIELD=VALUE fields
// of the view, light and picture settings both tools hold, and their PAM pictures in and out.

#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/bitmap/values/fcolor16.h"
#include "tools3d/scene/texture_picture.h"

namespace JQ {
class FBitmapRGB;
}

namespace engine_probe {

// A whole decimal number within lo..hi.
bool view3dLong(const char* text, long long lo, long long hi, long long& out);
// Exactly count comma-separated numbers, each within lo..hi.
bool view3dList(const char* text, size_t count, long long lo, long long hi,
                std::vector<long long>& out);
// A whole floating-point number as strtod reads it.
bool view3dDouble(const char* text, double& out);
// drawing=R,G,B,A: four 16-bit channels.
bool view3dColor(const char* text, JQ::FColor16& out);

// One of the fields both settings records hold; false when the name is not one of them or the
// value does not read.
template <class Settings>
bool setView3dField(Settings& s, const std::string& name, const char* value) {
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    int32_t* ints[] = {&s.forwardBack,   &s.horizontalAngle, &s.verticalAngle,    &s.mappingType,
                       &s.lightStrength, &s.tilePicture,     &s.showDocumentSize, &s.textureSource};
    const char* intNames[] = {"forwardBack",      "horizontalAngle", "verticalAngle",
                              "mappingType",      "lightStrength",   "tilePicture",
                              "showDocumentSize", "textureSource"};
    for (size_t i = 0; i < std::size(ints); ++i) {
        if (name != intNames[i]) continue;
        long long v = 0;
        if (!view3dLong(value, kMin, kMax, v)) return false;
        *ints[i] = static_cast<int32_t>(v);
        return true;
    }
    if (name == "lightPosition") return view3dDouble(value, s.lightPosition);
    if (name == "lightDepth") return view3dDouble(value, s.lightDepth);
    if (name == "texturePath") {
        s.texturePath = value;
        return true;
    }
    std::vector<long long> rgb;
    if (name == "lightColor") {
        if (!view3dList(value, 3, 0, 65535, rgb)) return false;
        s.lightColor.red = static_cast<uint16_t>(rgb[0]);
        s.lightColor.green = static_cast<uint16_t>(rgb[1]);
        s.lightColor.blue = static_cast<uint16_t>(rgb[2]);
        return true;
    }
    if (name == "textureColor") {
        if (!view3dList(value, 3, kMin, kMax, rgb)) return false;
        for (size_t i = 0; i < 3; ++i) s.textureColor[i] = static_cast<int32_t>(rgb[i]);
        return true;
    }
    return false;
}

// An RGB_ALPHA picture at 8 or 16 bits as 8-bit pixels (high bytes), 1 to 15000 a side.
bool readView3dPicture(const char* path, std::vector<uint8_t>& pixels, int32_t& width,
                       int32_t& height);
// Rows of r, g, b, a bytes (stride bytes apart) as an 8-bit RGB_ALPHA file.
bool writeView3dPam(const char* path, const uint8_t* rgba, int width, int height, size_t stride);
// A layer's colour planes and opacity plane, high bytes, as an 8-bit RGB_ALPHA file.
bool writeView3dLayer(const char* path, JQ::FBitmapRGB& layer);
// Prints the refusal of a bad argument; false.
bool view3dBadField(const char* arg);

// NAME=VALUE into the shared fields, else into the tool's own through set(s, name, value);
// "bad field" and false when neither reads it.
template <class Settings, class Setter>
bool applyView3dField(Settings& s, const char* arg, Setter set) {
    const char* eq = std::strchr(arg, '=');
    if (eq == nullptr) return view3dBadField(arg);
    const std::string name(arg, eq);
    if (setView3dField(s, name, eq + 1) || set(s, name, eq + 1)) return true;
    return view3dBadField(arg);
}

}  // namespace engine_probe

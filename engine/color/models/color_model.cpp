/*
 * Answers queries for the names and channel counts of colour models from one constant table. All
 * lookups pass through namesOf, which sends codes outside 1 to 10 to entry 0, so an unknown model
 * yields a placeholder name and three channels.
 */
#include "engine/color/models/color_model.h"

#include <array>

namespace JQ {

namespace {

constexpr const char* kUnknown = "-unknown-";

struct ModelNames {
    const char* name;
    int channels;
    std::array<const char*, 4> english;   // null past the last channel
    std::array<const char*, 4> japanese;  // null where the English name stands
};

// Indexed by model code; entry 0 stands for every unknown code.
constexpr std::array<ModelNames, 11> kModels{{
    {kUnknown, 3, {}, {}},
    {"GrayScale", 1, {"GrayScale"}, {"階調"}},
    {"RGB", 3, {"Red", "Green", "Blue"}, {"赤", "緑", "青"}},
    {"CMYK", 4, {"Cyan", "Magenta", "Yellow", "Black"}, {"シアン", "マゼンタ", "黄色", "黒"}},
    {"MultiPlane", 3, {}, {}},
    {"HSB", 3, {"Hue", "Saturation", "Brightness"}, {"色相", "彩度", "明度"}},
    {"HLS", 3, {"Hue", "Lightness", "Saturation"}, {"色相", "明度", "彩度"}},
    {"LAB", 3, {"Lightness", "A", "B"}, {"明度"}},
    {"XYZ", 3, {"X", "Y", "Z"}, {}},
    {"DIC", 1, {}, {}},
    {"PANTON", 1, {}, {}},
}};

const ModelNames& namesOf(int32_t model) {
    return model >= 1 && model < static_cast<int32_t>(kModels.size()) ? kModels[model] : kModels[0];
}

}  // namespace

const char* colorModelName(int32_t model) {
    return namesOf(model).name;
}

int colorModelChannels(int32_t model) {
    return namesOf(model).channels;
}

const char* channelName(int32_t model, int index, bool japanese) {
    // Checks against the four name slots, not the model's channel count: index 3 of RGB passes,
    // finds no name and still ends as the placeholder.
    if (index < 0 || index >= 4) return kUnknown;
    const ModelNames& names = namesOf(model);
    // The fallback is per channel: LAB has a Japanese name for channel 0 only, so channel 1 gives
    // A.
    if (japanese && names.japanese[index]) return names.japanese[index];
    return names.english[index] ? names.english[index] : kUnknown;
}

}  // namespace JQ

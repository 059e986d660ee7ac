/*
 * Checks the lookups from a colour model number to its name, channel count and channel names, one
 * table row per case. Numbers outside 1 to 10 are not errors: they give "-unknown-" and three
 * channels.
 */
#include "engine/color/models/color_model.h"

#include <gtest/gtest.h>

#include <string>

namespace JQ {
namespace {

TEST(ColorModel, NamesAndChannelCounts) {
    struct Row {
        int32_t model;
        const char* name;
        int channels;
    };
    const Row rows[] = {
        {0, "-unknown-", 3},  {1, "GrayScale", 1}, {2, "RGB", 3},     {3, "CMYK", 4},
        {4, "MultiPlane", 3}, {5, "HSB", 3},       {6, "HLS", 3},     {7, "LAB", 3},
        {8, "XYZ", 3},        {9, "DIC", 1},       {10, "PANTON", 1}, {11, "-unknown-", 3},
        {-1, "-unknown-", 3},
    };
    for (const Row& r : rows) {
        // Wrapped in std::string so that the text is compared and not the pointers.
        EXPECT_EQ(std::string(colorModelName(r.model)), r.name) << r.model;
        EXPECT_EQ(colorModelChannels(r.model), r.channels) << r.model;
    }
}

TEST(ColorModel, ChannelNamesFallBackToEnglishThenUnknown) {
    struct Row {
        int32_t model;
        int index;
        bool japanese;
        const char* want;
    };
    // Where no Japanese name exists the English one is returned, as for A, B and X. An index below
    // 0 or past the last channel gives "-unknown-", and so does model 4 at index 0, although it
    // counts three channels.
    const Row rows[] = {
        {1, 0, false, "GrayScale"},  {1, 0, true, "階調"},        {1, 1, false, "-unknown-"},
        {2, 0, true, "赤"},          {2, 2, false, "Blue"},       {2, 3, false, "-unknown-"},
        {3, 2, true, "黄色"},        {3, 3, false, "Black"},      {5, 2, true, "明度"},
        {6, 1, true, "明度"},        {6, 2, false, "Saturation"}, {7, 0, true, "明度"},
        {7, 1, true, "A"},           {7, 2, true, "B"},           {8, 0, true, "X"},
        {4, 0, false, "-unknown-"},  {9, 0, true, "-unknown-"},   {12, 0, false, "-unknown-"},
        {2, -1, false, "-unknown-"}, {3, 4, true, "-unknown-"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(std::string(channelName(r.model, r.index, r.japanese)), r.want)
            << r.model << "/" << r.index << "/" << r.japanese;
}

}  // namespace
}  // namespace JQ

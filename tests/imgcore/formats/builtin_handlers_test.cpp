// The built-in handlers: their registration order and which of them save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imgcore/core/format_table.h"

TEST(Registry, BuiltInHandlersInTheirOrder) {
    std::vector<std::string> names;
    for (iIMGIO* io : builtinImgHandlers())
        if (io->loadType()) names.push_back(io->loadType()->name);
    const std::vector<std::string> ours{"BMP", "EPS", "GIF", "ICON", "JPEG", "ﾌｫﾄCD",
                                        "PCX", "PNG", "PSD", "TGA",  "TIFF", "WMF"};
    std::vector<std::string> found;
    for (const auto& n : names)
        if (std::find(ours.begin(), ours.end(), n) != ours.end()) found.push_back(n);
    EXPECT_EQ(found, ours);
    // Save descriptors only where the format can be written.
    for (iIMGIO* io : builtinImgHandlers()) {
        const std::string n = io->loadType() ? io->loadType()->name : "";
        if (n == "ICON" || n == "ﾌｫﾄCD" || n == "PCX" || n == "PSD" || n == "TGA" || n == "WMF") {
            EXPECT_EQ(io->saveType(), nullptr) << n;
        }
    }
}

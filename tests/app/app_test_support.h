#pragma once
// Documents and folders shared by the shell's tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/storage/storage_test_support.h"
#include "engine/tree/root/fbitmap_root.h"

namespace apptest {

// A document tree with one RGB layer of noise in "Data"; with transparentLeft the left half of
// the layer has opacity 0 and the rest full.
inline std::unique_ptr<JQ::FBitmapRoot> noiseDocument(int32_t w, int32_t h, int32_t bits,
                                                      bool transparentLeft = false) {
    ensureEngineServices();
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(w, h);
    std::unique_ptr<JQ::FBitmap> layer = createRgbLayer(w, h, transparentLeft, false, bits);
    for (int32_t c = 0; c < 3; ++c) {
        storagetest::Samples s = storagetest::noise(size_t(w * h), 7 + uint32_t(c));
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                layer->plane(c)->setPixel({x, y}, s[size_t(y * w + x)], false);
    }
    if (transparentLeft)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = w / 2; x < w; ++x) layer->opequePlane->setPixel({x, y}, 0xFFFF, false);
    dataGroupOf(*root)->appendChild(layer.release(), false);
    return root;
}

inline JQ::FBitmap& firstLayer(JQ::FBitmap& root) {
    return *root.child(0)->child(0);
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A fresh folder per test, removed afterwards.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's name holds a '/': one folder per test, not a folder in one.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() /
                 ("app_test_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        shellSeams() = ShellSeams{};
        std::filesystem::remove_all(folder);
    }
    size_t entriesBesides(const std::filesystem::path& kept) const {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path() != kept) ++n;
        return n;
    }
    std::filesystem::path folder;
};

}  // namespace apptest

// Layers stacked with the blend modes of the layer book and flattened by its command match
// ImageMagick's composite of the same two pictures within one level.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/bitmap/values/pix_vec.h"
#include "tests/ui/books/layer_page_rig.h"
#include "ui/books/layer/layer_menu_rules.h"

namespace {

// 8-bit RGB of the two layers at (x, y): ramps that cross, so every mode meets dark and light.
struct Rgb {
    uint8_t r, g, b;
};
// Red climbs by 17 per column and reaches 255 at x = 15, the last column that fits a byte. (0, 0)
// gives (0, 255, 60) and (15, 0) gives (255, 255, 135).
Rgb bottomAt(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(x * 17), static_cast<uint8_t>(255 - y * 17),
            static_cast<uint8_t>(60 + x * 5)};
}
// Red follows y here but x in the bottom layer, and blue falls with x instead of rising, so (0, 0)
// puts blue 255 over 60.
Rgb topAt(int32_t x, int32_t y) {
    return {static_cast<uint8_t>(y * 17), static_cast<uint8_t>(40 + x * 9),
            static_cast<uint8_t>(255 - x * 11)};
}

// A tiny PAM writer: RGB_ALPHA, maxval 255, rows top first.
void writePam(const std::filesystem::path& path, int32_t side, Rgb (*at)(int32_t, int32_t),
              uint8_t alpha) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << side << "\nHEIGHT " << side
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const Rgb c = at(x, y);
            const char px[4] = {static_cast<char>(c.r), static_cast<char>(c.g),
                                static_cast<char>(c.b), static_cast<char>(alpha)};
            out.write(px, 4);
        }
}

// The samples after a PAM header; empty on a header it cannot follow.
std::vector<uint8_t> readPamSamples(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, so the search below finds no header
    // end and the result is empty.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = bytes.find("ENDHDR\n");
    if (end == std::string::npos) return {};
    // The 7 is the length of "ENDHDR\n"; the samples start right behind that newline.
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(end + 7), bytes.end());
}

// A temporary folder for the pictures, removed with everything in it.
struct MagickFolder {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    MagickFolder()
        : path(std::filesystem::temp_directory_path() /
               ("layermagick_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~MagickFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

class LayerCommandsImageMagick : public LayerPageRig {
  protected:
    static void paint(JQ::FBitmap& layer, Rgb (*at)(int32_t, int32_t)) {
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const Rgb c = at(x, y);
                JQ::PixVec v;
                // Times 257 spreads 8 bits over 16: 255 becomes 65535 and 128 becomes 0x8080. The
                // high byte stays the 8-bit value, which the comparison takes back with a shift by
                // 8.
                for (const uint8_t s : {c.r, c.g, c.b}) v.add(static_cast<uint16_t>(s * 257));
                layer.fillRow({x, y}, 1, v, 0);
            }
        if (layer.opequePlane) layer.opequePlane->fill(JQ::PixVec(uint16_t{0xFFFF}), 0);
    }
};

TEST_F(LayerCommandsImageMagick, FlattenedBlendModesMatchImageMagick) {
    struct Case {
        int32_t code;
        const char* compose;
        uint16_t opacity;
    } const cases[] = {
        {1, "Over", 0xFFFF},   {2, "Multiply", 0xFFFF}, {4, "Screen", 0xFFFF},
        {6, "Darken", 0xFFFF}, {5, "Lighten", 0xFFFF},  {2, "Multiply", 0x8000},
        {4, "Screen", 0x8000}, {1, "Over", 0x4000},
    };
    const MagickFolder temporary;
    const std::filesystem::path& work = temporary.path;
    const auto at = [&work](const std::string& name) {
        return QString::fromStdString((work / name).string());
    };
    writePam(work / "bottom.pam", kSide, bottomAt, 255);
    // One ImageMagick run composites every case: one write per case, the list then dropped.
    QStringList arguments;
    std::vector<std::vector<uint16_t>> flattened;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(k);
        // The previous case left a flattened document behind, so the fixture is rebuilt. Ending on
        // SetUp leaves the last TearDown to gtest.
        TearDown();
        SetUp();
        paint(*data()->child(0), bottomAt);
        // The top layer is the bottom one duplicated by the book, then repainted.
        showPage(260, 300);
        rows().selectRow(0);
        ASSERT_EQ(page->runCommand(layermenu::kDuplicate), 1);
        ASSERT_EQ(data()->childCount(), 2);
        // After the duplicate both children hold the bottom picture, so it does not matter which
        // of them is the copy. The reference must not be used once the flatten has run.
        JQ::FBitmap& top = *data()->child(1);
        paint(top, topAt);
        top.setComposeMode(c.code);
        top.setOpacity(c.opacity);
        ASSERT_EQ(page->runCommand(layermenu::kFlatten), 1);
        ASSERT_EQ(data()->childCount(), 1);
        std::vector<uint16_t> pixels;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                JQ::PixVec got;
                data()->child(0)->getColor({x, y}, got);
                // Three colour samples per pixel, rows top first, is also the layout of the files
                // written below, whose alpha is switched off.
                for (int i = 0; i < 3; ++i) pixels.push_back(got.get(i));
            }
        flattened.push_back(std::move(pixels));

        const std::string n = std::to_string(k);
        // Rounds the 16-bit opacity to the nearest 8-bit alpha: 0xFFFF gives 255, 0x8000 gives 128
        // and 0x4000 gives 64.
        const auto alpha = static_cast<uint8_t>((c.opacity * 255 + 32767) / 65535);
        writePam(work / ("top" + n + ".pam"), kSide, topAt, alpha);
        // The first picture in the brackets is the backdrop and the second is composited onto it.
        // The brackets keep each case from touching the pictures of earlier ones.
        arguments << "(" << at("bottom.pam") << at("top" + n + ".pam") << "-compose" << c.compose
                  << "-composite"
                  << "-alpha"
                  << "off"
                  << "-depth"
                  << "8"
                  << "-write"
                  << "pam:" + at("out" + n + ".pam") << ")";
    }
    arguments << "null:";
    QProcess convert;
    convert.start("convert", arguments);
    // A convert program that cannot be started also makes waitForFinished return false, so the
    // test fails then instead of being skipped.
    ASSERT_TRUE(convert.waitForFinished(30000) && convert.exitCode() == 0)
        << convert.readAllStandardError().toStdString();
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(std::string(cases[k].compose) + " " + std::to_string(cases[k].opacity));
        const std::vector<uint8_t> want =
            readPamSamples(work / ("out" + std::to_string(k) + ".pam"));
        // Guards the indexing below; an output without a readable header comes back empty and
        // stops the test here.
        ASSERT_EQ(want.size(), flattened[k].size());
        int worst = 0;
        // Compares in 8-bit steps: 0x8080 >> 8 is 128, so a wanted 127 or 129 still passes.
        for (size_t i = 0; i < want.size(); ++i)
            worst = std::max(worst, std::abs((flattened[k][i] >> 8) - int{want[i]}));
        EXPECT_LE(worst, 1);
    }
}

}  // namespace

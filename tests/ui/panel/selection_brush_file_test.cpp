// A brush registered from a selection, kept in the pen preset file between runs: the file the
// next run writes after reading it is the same file, and the brush's samples are the high
// bytes of the registered ones (a flat archive keeps 8 bits of each sample).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell_seams.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/presets/pen_presets.h"
#include "ui/panel/pen/selection_brush.h"

namespace {

namespace fs = std::filesystem;

// A selection with ink, colour and paper, so that the registered samples use their low bytes.
std::unique_ptr<JQ::FBitmap> inkedSelection(int w, int h) {
    auto s = std::make_unique<JQ::FBitmapRGB>(w, h, 0, 8, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Ink wins where both patterns meet, as at (0, 0).
            const bool ink = (x + 2 * y) % 5 == 0, colour = (x * 3 + y) % 7 == 0;
            const int rgb[3] = {ink      ? 0
                                : colour ? 200
                                         : 255,
                                ink      ? 0
                                : colour ? 40
                                         : 255,
                                ink      ? 0
                                : colour ? 90
                                         : 255};
            // Multiplying by 257 repeats the byte in both halves of a 16-bit sample: 255 becomes
            // 65535 and 200 becomes 51400.
            for (int c = 0; c < 3; ++c)
                s->plane(c)->setPixel(IntPoint{x, y}, static_cast<uint16_t>(rgb[c] * 257), false);
        }
    return s;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> brushFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SelectionBrushFile, RegisteredBrushReadsAndWritesBackTheSameFile) {
    ensureEngineServices();
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("selection_brush_file_" + std::to_string(::getpid()));
    // A failed ASSERT leaves the test before the cleanup at its end, so a folder from an earlier
    // run with the same id may still be there.
    fs::remove_all(folder);
    fs::create_directories(folder);

    JQ::PenPresetLists first;
    // 50 by 20 becomes a 50 by 50 image with black margins, 7 by 7 one without, so both shapes go
    // through the file.
    for (const auto& [w, h] : {std::pair{50, 20}, std::pair{7, 7}}) {
        auto brush = JQ::DataBrushParaBase::create(JQ::brushKindBitmap);
        brush->setImage(brushImageFromSelection(inkedSelection(w, h)));
        first.bitmap.append(std::move(brush));
    }
    ASSERT_TRUE(JQ::savePenPresets(first, folder / "PenBrush.dat"));

    JQ::PenPresetLists second;
    ASSERT_TRUE(JQ::loadPenPresetsReplace(second, folder / "PenBrush.dat"));
    ASSERT_EQ(second.bitmap.count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        JQ::FBitmap& registered = *first.bitmap.at(i)->image();
        JQ::FBitmap& read = *second.bitmap.at(i)->image();
        ASSERT_EQ(read.width, registered.width);
        ASSERT_EQ(read.height, registered.height);
        int wrong = 0;
        for (int y = 0; y < read.height; ++y)
            for (int x = 0; x < read.width; ++x) {
                // Only the high byte survives and is repeated on reading: 0x1234 comes back as
                // 0x1212.
                const int want = (registered.getPixel(IntPoint{x, y}) >> 8) * 257;
                // The count goes up only on a mismatch, and no more than three are reported per
                // brush.
                if (read.getPixel(IntPoint{x, y}) != want && wrong++ < 3)
                    ADD_FAILURE() << "brush " << i << " at " << x << "," << y;
            }
    }
    // The low bytes were already lost in the first save, so writing the read brushes again has
    // nothing more to lose and must give the same bytes.
    ASSERT_TRUE(JQ::savePenPresets(second, folder / "again.dat"));
    const std::vector<uint8_t> a = brushFileBytes(folder / "PenBrush.dat");
    const std::vector<uint8_t> b = brushFileBytes(folder / "again.dat");
    // Has to stop the test on a difference, because the loop below indexes b by the size of a.
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            ADD_FAILURE() << "byte " << i << ": " << int(b[i]) << " want " << int(a[i]);
            // Only the first differing byte is reported; one shift in the data could otherwise
            // flood the output.
            break;
        }
    fs::remove_all(folder);
}

}  // namespace

// A recorder whose one step is the scroll filter, played by its function key on images that
// ImageMagick made, gives what ImageMagick's roll gives.
#include <unistd.h>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/bitmap/values/pix_vec.h"
#include "filters/filter_makers.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/filter/view_macro_filter_runner.h"

namespace {

namespace fs = std::filesystem;

// True only when the shell reports exit status 0. The text reaches the shell as it stands, so the
// single quotes in the drawings keep a colour or a draw command together as one argument.
bool macroMagick(const std::string& arguments) {
    return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

// The 40-byte scroll record: tag, dx, dy, mode, then three colours of two words each.
std::vector<uint8_t> scrollRecord(int32_t dx, int32_t dy, int32_t mode) {
    const int32_t fields[10] = {3148, dx,
                                dy,   mode,
                                0,    int32_t(0xFFFF0000u),
                                0,    int32_t(0xFFFF0000u),
                                0,    int32_t(0xFFFF0000u)};
    std::vector<uint8_t> bytes;
    // Each field goes out low byte first whatever the host's order: 3148 is 0x0C4C and becomes 4C
    // 0C 00 00.
    for (int32_t f : fields)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(f) >> (8 * i)));
    return bytes;
}

TEST(MacroScrollImageMagick, FunctionKeyPlaybackOfTheScrollStepRollsLikeImageMagick) {
    // The process id keeps test processes running at the same time out of each other's images.
    const fs::path folder = fs::temp_directory_path() / ("macroroll_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    registerFilterCommandMakers();
    CZudView* active = nullptr;
    // The lambda holds a reference to active, so one runner serves every drawing: it finds
    // whichever view was assigned last.
    ViewMacroFilterRunner runner([&active] { return active; });
    installMacroFilterRunner(&runner);
    MacroBookList list;
    auto recorder = std::make_unique<CMacro>();
    recorder->key = 116;  // F5
    auto step = std::make_unique<CMacroCmd>(564, false, true, false);
    const std::vector<uint8_t> record = scrollRecord(7, 5, 1);
    step->command()->setParam(record.data(), int32_t(record.size()));
    recorder->steps.push_back(std::move(step));
    list.recorders.push_back(std::move(recorder));

    const char* drawings[] = {
        "-size 23x17 xc:black -fill red -draw 'rectangle 2,3 9,8'",
        "-size 31x12 gradient:yellow-navy -fill white -draw 'line 0,0 30,11'",
        "-size 16x16 xc:'#204060' -fill '#E0A010' -draw 'circle 8,8 11,9'",
    };
    for (const char* drawing : drawings) {
        const fs::path in = folder / "in.png", out = folder / "out.png";
        ASSERT_TRUE(macroMagick(std::string(drawing) + " " + in.string()));
        // Roll wraps around the edges: in the 23-pixel-wide drawing, column 20 lands at (20 + 7) %
        // 23 = 4. The offsets must match the 7 and 5 in the record.
        ASSERT_TRUE(macroMagick(in.string() + " -roll +7+5 " + out.string()));
        const QImage source(QString::fromStdString(in.string()));
        const QImage rolled =
            QImage(QString::fromStdString(out.string())).convertToFormat(QImage::Format_RGB888);
        auto doc = viewtest::documentOf(source);
        viewtest::ShownView shown(doc, 60, 40);
        active = shown.view.get();
        // Reset so that no playback position from the previous drawing carries over.
        list.current = {};
        // Must be the key given to the recorder above.
        list.playByKey(116, false);
        EXPECT_EQ(shown.busy, 0);
        int differing = 0;
        for (int y = 0; y < rolled.height(); ++y)
            for (int x = 0; x < rolled.width(); ++x) {
                JQ::PixVec c;
                doc.layer->getColor({x, y}, c);
                const QRgb want = rolled.pixel(x, y);
                // Layer channels are 16 bits wide and 65535 / 255 = 257, so the division brings
                // them to Qt's 8 bits. It drops the remainder: 16448 and 16500 both give 64.
                if (c.get(0) / 257 != qRed(want) || c.get(1) / 257 != qGreen(want) ||
                    c.get(2) / 257 != qBlue(want))
                    ++differing;
            }
        EXPECT_EQ(differing, 0) << drawing;
        EXPECT_EQ(shown.state.undo.undoCount(), 1) << "one undo step";
    }
    // The runner is a local, so a pointer left installed would dangle after the test.
    installMacroFilterRunner(nullptr);
    fs::remove_all(folder);
}

}  // namespace

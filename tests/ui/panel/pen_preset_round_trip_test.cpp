// Pen presets through a .YRP file: written from one panel through the bitmap page's "保存",
// read into another through its "置き換え", every value and image sample equal; a damaged file
// is refused part way with what was read before the damage intact.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/engine.h"
#include "pen_page_support.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/presets/pen_presets.h"
#include "ui/panel/pen/cp_pen_bitmap_box.h"

namespace {

// Gives the panel a real Pinsel engine and ignores the fill and erase hooks, since these tests
// move presets and paint nothing.
struct RoundTripEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

// Answers both file questions with one path, so no dialog opens. Either report of a failed read or
// write marks the test as failed but lets it run on.
struct RoundTripAsking : JQ::PenPresetAsking {
    std::filesystem::path file;
    std::optional<std::filesystem::path> askPenSamplesToOpen() override { return file; }
    std::optional<std::filesystem::path> askPenSamplesToSave() override { return file; }
    void tellPenSamplesNotRead(const std::filesystem::path& f) override { ADD_FAILURE() << f; }
    void tellPenSamplesNotWritten(const std::filesystem::path& f) override { ADD_FAILURE() << f; }
};

// The page's host: the panel's sample commands.
struct RoundTripHost : PenPageHost {
    explicit RoundTripHost(JQ::CCommandPanel& panel) : panel(panel) {}
    void reinstallTool() override {}
    bool penSampleFilesAvailable() const override { return true; }
    bool exportPenPresets() override { return panel.exportPenPresets(); }
    bool replacePenPresets() override { return panel.replacePenPresets(); }
    JQ::CCommandPanel& panel;
};

// Members are built top to bottom: the panel takes the engine, boxes and preferences above it, and
// the host takes the panel. The page edits the bitmap list, yet its save and replace commands pass
// through the host to the panel and cover all six lists.
struct RoundTripPanel {
    explicit RoundTripPanel(const std::filesystem::path& file) {
        asking.file = file;
        panel.setPenPresetAsking(&asking);
        page.setHost(&host);
        page.attachBrush(brush.get(), &panel.penPresets().bitmap);
    }
    RoundTripEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel panel{engine, boxes, preferences};
    RoundTripAsking asking;
    RoundTripHost host{panel};
    CpPenBitmapBox page{nullptr};
    std::unique_ptr<JQ::DataBrushParaBase> brush = JQ::DataBrushParaBase::create(3);
};

// A 16-bit image whose samples tell their place apart.
std::unique_ptr<JQ::FBitmap> roundTripImage(int w, int h) {
    std::unique_ptr<JQ::FBitmap> image(JQ::FBitmap::createPlane(w, h, 0, 16, nullptr));
    // One step in x adds 4099, which is 16 in the high byte and a little more, and one in y adds
    // 257, which is 1 there and a little more, so neighbouring samples still differ when only the
    // high byte is kept. Pixel (2, 1) gets 8198 + 257 + 1 = 8456. Values past 65535 wrap in the
    // cast.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(IntPoint{x, y}, static_cast<uint16_t>(x * 4099 + y * 257 + 1), false);
    return image;
}

// One row of test data. The kind also chooses the list in fillRoundTripLists, and rotate and the
// amplitudes are non-zero in kind 3 rows alone.
struct PresetValues {
    int32_t kind, diameter, density, step, flatness, angle, rotate, ampW, ampH;
};

// Distinct values in every list; the image of each bitmap preset has its own size.
const std::vector<PresetValues>& roundTripPresets() {
    static const std::vector<PresetValues> presets = {
        {1, 37, 63, 12, 40, 135, 0, 0, 0}, {1, 500, 0, 100, 0, 359, 0, 0, 0},
        {3, 0, 0, 7, 0, 0, 1, 12, 40},     {3, 0, 0, 25, 0, 0, 0, 255, 0},
        {2, 20, 1, 40, 95, 10, 0, 0, 0},   {5, 3, 0, 1, 50, 90, 0, 0, 0},
        {1, 1, 100, 0, 100, 0, 0, 0, 0},   {4, 64, 0, 30, 25, 270, 0, 0, 0}};
    return presets;
}

void fillRoundTripLists(JQ::PenPresetLists& lists) {
    int bitmaps = 0;
    for (const PresetValues& v : roundTripPresets()) {
        auto r = JQ::DataBrushParaBase::create(v.kind);
        r->setDiameter(v.diameter);
        r->setDensity(v.density);
        r->setStep(v.step);
        r->setFlatness(v.flatness);
        r->setAngle(v.angle);
        r->setRotate(v.rotate);
        r->setAmplitudeWidth(v.ampW);
        r->setAmplitudeHeight(v.ampH);
        // bitmaps is raised after its use, so the first image is 3 x 2 and the second 73 x 3.
        if (v.kind == 3) r->setImage(roundTripImage(3 + 70 * bitmaps, 2 + bitmaps));
        bitmaps += v.kind == 3;
        JQ::ArrayBrushParaBase* byKind[] = {&lists.penSoft, &lists.air, &lists.bitmap, &lists.hard,
                                            &lists.line};
        JQ::ArrayBrushParaBase* list = byKind[v.kind - 1];
        // Kind 1 serves two lists, so the kind alone cannot choose. The single row with diameter 1
        // marks the retouch preset; another diameter would send it to penSoft and change the count
        // of 2 expected in the file.
        if (v.kind == 1 && v.diameter == 1) list = &lists.retouchSoft;
        list->append(std::move(r));
    }
    lists.penSoft.setTopRow(1);
    lists.penSoft.setCurrent(1);
    lists.bitmap.setCurrent(0);
}

// Every preset of b equals the one at its place in a (b may hold fewer).
void expectSamePrefix(JQ::PenPresetLists& a, JQ::PenPresetLists& b) {
    const auto la = a.lists(), lb = b.lists();
    for (size_t l = 0; l < la.size(); ++l) {
        ASSERT_LE(lb[l]->count(), la[l]->count()) << "list " << l;
        for (int32_t i = 0; i < lb[l]->count(); ++i) {
            SCOPED_TRACE(testing::Message() << "list " << l << " preset " << i);
            JQ::DataBrushParaBase& p = *la[l]->at(i);
            JQ::DataBrushParaBase& q = *lb[l]->at(i);
            EXPECT_EQ(q.kind, p.kind);
            EXPECT_EQ(q.diameter(), p.diameter());
            EXPECT_EQ(q.density(), p.density());
            EXPECT_EQ(q.step(), p.step());
            EXPECT_EQ(q.flatness(), p.flatness());
            EXPECT_EQ(q.angle(), p.angle());
            EXPECT_EQ(q.rotate(), p.rotate());
            EXPECT_EQ(q.amplitudeWidth(), p.amplitudeWidth());
            EXPECT_EQ(q.amplitudeHeight(), p.amplitudeHeight());
            ASSERT_EQ(q.image() != nullptr, p.image() != nullptr);
            if (!p.image()) continue;
            ASSERT_EQ(q.image()->width, p.image()->width);
            ASSERT_EQ(q.image()->height, p.image()->height);
            // The image's plane record keeps the high byte of each sample.
            int wrong = 0;
            for (int y = 0; y < p.image()->height; ++y)
                for (int x = 0; x < p.image()->width; ++x) {
                    const uint16_t got = q.image()->getPixel(IntPoint{x, y});
                    // The kept high byte fills both bytes again: 8456 >> 8 is 33, and 33 * 257 =
                    // 8481.
                    const int want = (p.image()->getPixel(IntPoint{x, y}) >> 8) * 257;
                    if (got != want && wrong++ < 4)
                        ADD_FAILURE() << x << "," << y << ": " << got << " want " << want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// file_size throws when the file is missing, so a save that created no file ends the test here.
std::vector<char> roundTripBytes(const std::filesystem::path& file) {
    std::vector<char> bytes(std::filesystem::file_size(file));
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Reads four bytes, lowest first. Going through uint8_t keeps a byte of 0x80 or more from being
// sign-extended into the higher ones, and at() throws past the end.
int32_t roundTripInt(const std::vector<char>& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t(uint8_t(bytes.at(at + i))) << (8 * i);
    return static_cast<int32_t>(v);
}

TEST(PenPresetRoundTrip, SavedAndReplacedThroughThePageGiveTheSamePresets) {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "a.YRP";
    // Both panels use the same path, so what one saves the other opens.
    RoundTripPanel from(file), to(file);
    fillRoundTripLists(from.panel.penPresets());
    // The source has a single hard preset, so appending instead of replacing would give a count of
    // 4, not 1.
    fillPenList(to.panel.penPresets().hard, {9, 9, 9});  // replaced, not kept

    from.page.runPenCommand(kPenCmdSaveSamples);
    const std::vector<char> bytes = roundTripBytes(file);
    // The file opens with the first list's record: top row, current index, count.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(roundTripInt(bytes, 0), 1);
    EXPECT_EQ(roundTripInt(bytes, 4), 1);
    EXPECT_EQ(roundTripInt(bytes, 8), 2);
    EXPECT_EQ(roundTripInt(bytes, 12), 1) << "the first element's kind";

    to.page.runPenCommand(kPenCmdReplaceSamples);
    JQ::PenPresetLists& a = from.panel.penPresets();
    JQ::PenPresetLists& b = to.panel.penPresets();
    for (size_t l = 0; l < 6; ++l) {
        EXPECT_EQ(b.lists()[l]->count(), a.lists()[l]->count()) << l;
        EXPECT_EQ(b.lists()[l]->topRow(), a.lists()[l]->topRow()) << l;
    }
    EXPECT_EQ(b.penSoft.current(), 1);
    EXPECT_EQ(b.bitmap.current(), 0);
    EXPECT_EQ(b.air.current(), 0) << "a saved -1 becomes 0 in a list that receives elements";
    expectSamePrefix(a, b);
    EXPECT_EQ(to.page.grid()->rows(), 1) << "the page's grid took the new count";
}

TEST(PenPresetRoundTrip, DamagedFilesAreRefusedAndKeepWhatReadBefore) {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "a.YRP";
    JQ::PenPresetLists original;
    fillRoundTripLists(original);
    ASSERT_TRUE(JQ::savePenPresets(original, file));
    const std::vector<char> bytes = roundTripBytes(file);
    // Truncation matters: a shorter damaged version must not keep the tail of the one before it.
    const auto write = [&](std::vector<char> content) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    };
    // 0 is an empty file, 11 lacks the last byte of the first list's count, 17 ends one byte after
    // the first element's kind, the fractions stop further in, and the last two lose the end of
    // the file.
    for (size_t keep : {size_t{0}, size_t{11}, size_t{17}, bytes.size() / 3, bytes.size() / 2,
                        bytes.size() - 5, bytes.size() - 1}) {
        SCOPED_TRACE(keep);
        write(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
        JQ::PenPresetLists read;
        EXPECT_FALSE(JQ::loadPenPresetsReplace(read, file));
        expectSamePrefix(original, read);
    }
    // A brush kind no record has, and a count far beyond the bytes: refused without allocating.
    for (int32_t bad : {99, -1}) {
        std::vector<char> damaged = bytes;
        // 99 is written over the first element's kind at offset 12, while -1 is just a label for
        // the other case, which puts 0x7fffffff into the first list's count at offset 8.
        const size_t at = bad == 99 ? 12 : 8;
        const int32_t value = bad == 99 ? 99 : 0x7fffffff;
        for (size_t i = 0; i < 4; ++i) damaged[at + i] = static_cast<char>(value >> (8 * i));
        write(damaged);
        JQ::PenPresetLists read;
        EXPECT_FALSE(JQ::loadPenPresetsReplace(read, file)) << bad;
        // Both changes hit before the first preset is complete, so the first list must stay empty.
        EXPECT_EQ(read.penSoft.count(), 0) << bad;
    }
    // The whole file still reads.
    write(bytes);
    JQ::PenPresetLists read;
    EXPECT_TRUE(JQ::loadPenPresetsReplace(read, file));
    expectSamePrefix(original, read);
    // expectSamePrefix accepts fewer presets, so this count shows that reading went as far as the
    // bitmap list.
    EXPECT_EQ(read.bitmap.count(), 2);
}

}  // namespace

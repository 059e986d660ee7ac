// The pen sample commands through the asking seam: export and import double the lists, replace
// leaves exactly the file, a cancel changes nothing, a damaged file changes nothing and is told
// by its name, as is a file that cannot be written.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/pinsel/engine.h"
#include "pen_page_support.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/pen/cp_pen_tip_page.h"

namespace {

// Runs a command panel's pen sample export, import and replace against real files in a temporary
// folder, with a scripted answer where a user would pick a file. The fixture fills five lists and
// joins the panel, a stub engine and the asking double; a test sets the answer, runs commands,
// then looks at list counts, selection and the recorded file names. Import and replace read what
// an earlier export wrote, so tests that need a sample file must export first.
struct SamplePanelEngine : JQ::CommandPanelEngine {
    JQ::Pinsel::Engine context;
    JQ::Pinsel::Engine* engine() override { return &context; }
    void setFillSources(JQ::FBitmap*, JQ::FBitmap*) override {}
    void setEraseCompositor(JQ::Pinsel::ComposeErase*) override {}
};

// One answer serves both the open and the save question, so the file just exported is the one read
// next; an empty optional is a cancel. Both questions add to the same counter, and failures are
// kept by path in the order they were told.
struct AnsweringAsking : JQ::PenPresetAsking {
    std::optional<std::filesystem::path> answer;
    int asked = 0;
    std::optional<std::filesystem::path> askPenSamplesToOpen() override {
        ++asked;
        return answer;
    }
    std::optional<std::filesystem::path> askPenSamplesToSave() override {
        ++asked;
        return answer;
    }
    void tellPenSamplesNotRead(const std::filesystem::path& f) override { notRead.push_back(f); }
    void tellPenSamplesNotWritten(const std::filesystem::path& f) override {
        notWritten.push_back(f);
    }
    std::vector<std::filesystem::path> notRead, notWritten;
};

struct SampleFixture {
    SampleFixture() {
        // The constructor body runs after the members are built, so asking exists here although it
        // is declared after panel.
        panel.setPenPresetAsking(&asking);
        auto& p = panel.penPresets();
        // The lists differ in diameters and mostly in length, so presets that end up in the wrong
        // list or order can be noticed.
        fillPenList(p.penSoft, {1, 3, 5});
        fillPenList(p.air, {7, 9});
        fillPenList(p.line, {2});
        fillPenList(p.retouchSoft, {11});
        fillPenList(p.hard, {4, 8, 16, 32});
        file = std::filesystem::path(dir.path().toStdString()) / "samples.YRP";
    }
    // Snapshot in the order of lists(), so two of them compare position by position. It sees
    // lengths only; the tests check single diameters as well to catch changed contents.
    std::vector<int32_t> counts() {
        std::vector<int32_t> c;
        for (auto* l : panel.penPresets().lists()) c.push_back(l->count());
        return c;
    }
    // Creates the folder on construction and deletes it with its contents on destruction, so a new
    // fixture starts without a sample file.
    QTemporaryDir dir;
    SamplePanelEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    // Engine, boxes and preferences must stay declared above this member, since members are
    // initialised in declaration order.
    JQ::CCommandPanel panel{engine, boxes, preferences};
    AnsweringAsking asking;
    std::filesystem::path file;
};

TEST(PenSampleFiles, ExportThenImportDoublesAndReplaceRestores) {
    SampleFixture f;
    const std::vector<int32_t> original = f.counts();
    f.asking.answer = f.file;
    EXPECT_TRUE(f.panel.exportPenPresets());
    EXPECT_TRUE(f.panel.importPenPresets());
    std::vector<int32_t> doubled;
    for (int32_t c : original) doubled.push_back(2 * c);
    EXPECT_EQ(f.counts(), doubled);
    // Import appends: hard held 4, 8, 16, 32 at 0 to 3, so index 5 is the second appended preset,
    // diameter 8.
    EXPECT_EQ(f.panel.penPresets().hard.at(5)->diameter(), 8);
    // Moves the selection off the first preset, so that the 0 after the replace proves a reset.
    f.panel.penPresets().penSoft.setCurrent(2);
    EXPECT_TRUE(f.panel.replacePenPresets());
    EXPECT_EQ(f.counts(), original);
    EXPECT_EQ(f.panel.penPresets().penSoft.current(), 0);
    EXPECT_EQ(f.panel.penPresets().air.at(1)->diameter(), 9);
}

TEST(PenSampleFiles, CancelOrNoSeamChangesNothing) {
    SampleFixture f;
    const std::vector<int32_t> original = f.counts();
    f.asking.answer.reset();
    EXPECT_FALSE(f.panel.importPenPresets());
    EXPECT_FALSE(f.panel.replacePenPresets());
    EXPECT_FALSE(f.panel.exportPenPresets());
    EXPECT_EQ(f.counts(), original);
    f.panel.setPenPresetAsking(nullptr);
    EXPECT_FALSE(f.panel.importPenPresets());
    // Three commands asked once each; the fourth ran without a seam and could not reach this
    // object.
    EXPECT_EQ(f.asking.asked, 3);
}

TEST(PenSampleFiles, DamagedFilesLeaveTheListsAsTheyWereAndAreTold) {
    SampleFixture f;
    f.asking.answer = f.file;
    ASSERT_TRUE(f.panel.exportPenPresets());
    // The good file is kept in memory because the cases below overwrite it and cut their prefixes
    // from these bytes.
    std::vector<char> bytes(std::filesystem::file_size(f.file));
    std::ifstream(f.file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Leaves exactly the first n bytes in the file; truncation drops whatever the case before
    // wrote.
    const auto writePrefix = [&](size_t n) {
        std::ofstream(f.file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(n));
    };
    // Selection and scroll row are set away from 0, so a failed load that reset them would show.
    f.panel.penPresets().penSoft.setCurrent(2);
    f.panel.penPresets().penSoft.setTopRow(1);
    const std::vector<int32_t> original = f.counts();
    // A count that claims far more elements than the file holds is refused without allocating.
    const auto writeHugeCount = [&] {
        std::ofstream out(f.file, std::ios::binary | std::ios::trunc);
        // The third value is the count, 2147483647, in a file of only 12 bytes.
        const int32_t header[3] = {0, 0, 0x7fffffff};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
    };
    const struct {
        std::function<void()> damage;
        const char* why;
    } cases[] = {{[&] { writePrefix(0); }, "empty"},
                 {[&] { writePrefix(6); }, "inside the first header"},
                 {[&] { writePrefix(bytes.size() / 2); }, "halfway"},
                 {[&] { writePrefix(bytes.size() - 1); }, "one byte short"},
                 {writeHugeCount, "a count past the file"},
                 {[&] { std::filesystem::remove(f.file); }, "no file"}};
    for (const auto& c : cases) {
        c.damage();
        f.asking.notRead.clear();
        EXPECT_FALSE(f.panel.replacePenPresets()) << c.why;
        EXPECT_FALSE(f.panel.importPenPresets()) << c.why;
        EXPECT_EQ(f.counts(), original) << c.why;
        EXPECT_EQ(f.panel.penPresets().penSoft.current(), 2) << c.why;
        EXPECT_EQ(f.panel.penPresets().penSoft.topRow(), 1) << c.why;
        // The last hard preset is checked by diameter, as equal counts would not reveal replaced
        // contents.
        JQ::DataBrushParaBase* lastHard = f.panel.penPresets().hard.at(3);
        ASSERT_NE(lastHard, nullptr) << c.why;
        EXPECT_EQ(lastHard->diameter(), 32) << c.why;
        // One entry comes from replace and one from import; the list was cleared for this case, so
        // a command that stayed silent or told twice fails here.
        EXPECT_EQ(f.asking.notRead, (std::vector<std::filesystem::path>{f.file, f.file})) << c.why;
    }
    EXPECT_TRUE(f.asking.notWritten.empty());
}

TEST(PenSampleFiles, AFailedSaveIsToldByTheFilesName) {
    SampleFixture f;
    // The folder "missing" is not created, so the file cannot be opened for writing.
    f.asking.answer = f.file.parent_path() / "missing" / "samples.YRP";
    EXPECT_FALSE(f.panel.exportPenPresets());
    EXPECT_EQ(f.asking.notWritten, (std::vector<std::filesystem::path>{*f.asking.answer}));
    EXPECT_FALSE(std::filesystem::exists(*f.asking.answer));
}

TEST(PenSampleFiles, PageMenuImportRefreshesTheGrid) {
    SampleFixture f;
    f.asking.answer = f.file;
    ASSERT_TRUE(f.panel.exportPenPresets());
    CpPenBox box(f.panel);
    // The model already has a seam; the box keeps it.
    EXPECT_EQ(f.panel.penPresetAsking(), &f.asking);
    box.toolChanged(0, f.panel.brushAt(14), &f.panel.penPresets().penSoft);
    auto* page = dynamic_cast<CpPenTipPage*>(box.pageOfKind(1));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->penCommandEnabled(kPenCmdLoadSamples));
    // The answer is still the exported file, so the 3 soft presets are appended to the 3 already
    // there, giving 6.
    page->runPenCommand(kPenCmdLoadSamples);
    EXPECT_EQ(f.panel.penPresets().penSoft.count(), 6);
    EXPECT_EQ(page->grid()->rows(), 2);
}

}  // namespace

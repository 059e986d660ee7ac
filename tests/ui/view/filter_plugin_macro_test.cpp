// The view's plug-in items and the recorder's filter players on the view: the test plug-in
// folder's invert.8bf from its menu item equals ImageMagick's -negate with one undo step, a
// busy document or an index without an entry greys the item and runs nothing, and recorded
// one-shot steps play through the view's own rows.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "books/undo/undo_ring.h"
#include "document/doc_host.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/filter/plugin/runner/runner_module.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "filters/run/filter_runner.h"
#include "recorder/macro_cmd.h"
#include "recorder/macro_playback.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/view/commands/view_commands.h"
#include "ui/view/filter/plugin_filter_command.h"
#include "ui/view/filter/view_macro_filter_runner.h"

namespace {

using PluginPixels = std::vector<std::array<uint16_t, 3>>;

// Reads the layer row by row in the same order as pluginPixelsOf, so the two results can be
// compared as whole vectors.
PluginPixels pluginLayerPixels(JQ::FBitmap& layer) {
    PluginPixels out;
    for (int32_t y = 0; y < layer.height; ++y)
        for (int32_t x = 0; x < layer.width; ++x) {
            JQ::PixVec c;
            layer.getColor({x, y}, c);
            out.push_back({c.get(0), c.get(1), c.get(2)});
        }
    return out;
}

// Widens 8-bit samples to the layer's 16 bits. The factor 257 maps 255 to exactly 65535 and 128 to
// 32896, so no tolerance is needed in the comparison. Converting to RGB888 first gives palette,
// grey and alpha pictures the same three channels.
PluginPixels pluginPixelsOf(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    PluginPixels out;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            out.push_back(
                {uint16_t(qRed(p) * 257), uint16_t(qGreen(p) * 257), uint16_t(qBlue(p) * 257)});
        }
    return out;
}

// False both when no handler takes the id and when the handler greys the item.
bool pluginCommandEnabled(CZudView& view, uint32_t id) {
    CCmdUI ui(id);
    return view.OnCmdMsg(id, &ui) && ui.enabled();
}

// The test plug-in folder's invert.8bf as the application's only entry, run through the runner
// process the program uses.
struct PluginItemScope {
    PluginItemScope() {
        JQ::Pinsel::setPluginRunnerPath(LUMICRAFT_TEST_PLUGIN_RUNNER);
        JQ::Pinsel::installRunnerPluginModules();
        // Only index 0 has an entry, which is the one the menu item 35201 asks for; other indexes
        // get nullopt, as past the end of a list.
        installPluginEntryLookup([](int32_t index) -> std::optional<PluginEntry> {
            if (index != 0) return std::nullopt;
            return PluginEntry{std::filesystem::path(LUMICRAFT_TEST_PLUGIN_DIR) / "invert.8bf", 0,
                               "invert", "", 0x04};
        });
    }
    // All three settings serve the whole process, so they are emptied in reverse order; later
    // tests then start without plug-in entries.
    ~PluginItemScope() {
        installPluginEntryLookup({});
        JQ::Pinsel::installPluginModuleFactory({});
        JQ::Pinsel::setPluginRunnerPath({});
    }
};

// The process id in the name keeps test programs running side by side out of each other's folder.
// The destructor removes the folder even when a failed ASSERT leaves the test early.
struct PluginTempFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("lumicraft_plugin_item_" + std::to_string(::getpid()));
    PluginTempFolder() { std::filesystem::create_directories(path); }
    ~PluginTempFolder() { std::filesystem::remove_all(path); }
};

}  // namespace

// Both the plug-in's input and the reference come from the same picture on disk, so ImageMagick's
// result is independent of the filter code under test. The convert program must be on the path; a
// failing call ends the test at once.
TEST(PluginFilterMagick, InvertFromItsMenuItemEqualsNegate) {
    PluginTempFolder temp;
    const std::string in = (temp.path / "in.png").string(), neg = (temp.path / "neg.png").string();
    // 70 x 50: not whole tiles.
    ASSERT_EQ(std::system(("convert -seed 5 -size 70x50 plasma:red-blue -depth 8 " + in).c_str()),
              0);
    ASSERT_EQ(std::system(("convert " + in + " -negate " + neg).c_str()), 0);
    QImage picture(QString::fromStdString(in)), negated(QString::fromStdString(neg));
    // A picture that did not load would have no pixels, so the test stops here instead of
    // comparing empty vectors.
    ASSERT_FALSE(picture.isNull());
    ASSERT_FALSE(negated.isNull());

    PluginItemScope plugins;
    // The last filter command is kept between tests. Clearing it lets the canRepeatFilter check
    // below speak about this run alone.
    filterCommandIds() = {};
    auto doc = viewtest::documentOf(picture);
    viewtest::ShownView shown(doc, 120, 80);
    const PluginPixels before = pluginLayerPixels(*doc.layer);
    ASSERT_TRUE(pluginCommandEnabled(*shown.view, 35201));
    ASSERT_TRUE(shown.view->OnCmdMsg(35201, nullptr));
    EXPECT_EQ(pluginLayerPixels(*doc.layer), pluginPixelsOf(negated));
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    EXPECT_EQ(shown.busy, 0) << "the busy flag is cleared after the run";
    EXPECT_FALSE(canRepeatFilter()) << "a plug-in run is not the last filter command";
    shown.state.undo.undo();
    EXPECT_EQ(pluginLayerPixels(*doc.layer), before);
}

// In each case exactly one condition is missing while the others hold, so the greying has one
// cause.
TEST(FilterPluginItem, BusyDocumentOrMissingEntryGreysAndRunsNothing) {
    auto doc = viewtest::uniformDocument(20, 10, 1000, 30000, 65000);
    viewtest::ShownView shown(doc, 60, 40);
    const PluginPixels before = pluginLayerPixels(*doc.layer);
    struct Case {
        bool lookup;
        int32_t busy;
        uint32_t id;
        const char* why;
    };
    // 35201 asks for index 0 and 35202 for index 1. The second case therefore has a working lookup
    // that returns nullopt, and in the third the entry exists and only the busy flag stands in the
    // way.
    const Case cases[] = {
        {false, 0, 35201, "no entries found"},
        {true, 0, 35202, "an index past the entries"},
        {true, 1, 35201, "a busy document (accelerators during a handed-over run)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Holds a reference to the loop's current case, so it is installed anew each round and has
        // to be removed after the loop.
        installPluginEntryLookup([&](int32_t index) -> std::optional<PluginEntry> {
            if (!c.lookup || index != 0) return std::nullopt;
            // A module that would fail to load: nothing may even try it.
            return PluginEntry{"/nonexistent/invert.8bf", 0, "invert", "", 0x04};
        });
        shown.busy = c.busy;
        EXPECT_FALSE(pluginCommandEnabled(*shown.view, c.id));
        // Sent although the item is greyed, as a key press could do; the command must check the
        // conditions itself.
        shown.view->OnCmdMsg(c.id, nullptr);
        EXPECT_EQ(pluginLayerPixels(*doc.layer), before);
        EXPECT_EQ(shown.state.undo.undoCount(), 0);
        // A refused command must neither set the flag nor clear one that belongs to another run.
        EXPECT_EQ(shown.busy, c.busy);
    }
    installPluginEntryLookup({});
}

TEST(FilterMacroRunner, RecordedOneShotStepsPlayThroughTheViewRows) {
    auto doc = viewtest::uniformDocument(20, 10, 1000, 30000, 65000);
    viewtest::ShownView shown(doc, 60, 40);
    // The view is looked up through the lambda when a step is played, not when the runner is made.
    ViewMacroFilterRunner runner([&] { return shown.view.get(); });
    // Only a pointer is handed over, so the runner has to be taken out again before it goes out of
    // scope.
    installMacroFilterRunner(&runner);
    // Static so that the lambda below can reach it without a capture; it therefore keeps its
    // contents between runs and is cleared first.
    static std::vector<std::string> messages;
    messages.clear();
    docHost().showStop = [](const std::string& text, const std::string&) {
        messages.push_back(text);
    };
    filterCommandIds() = {};
    EXPECT_EQ(CMacroBase::createByCode(501)->play(false, false), kMacroPlayDone);
    // Code 501 inverts: 1000 becomes 64535, 30000 becomes 35535 and 65000 becomes 535, in each of
    // the 20 x 10 = 200 pixels.
    EXPECT_EQ(pluginLayerPixels(*doc.layer),
              PluginPixels(
                  200, {uint16_t(65535 - 1000), uint16_t(65535 - 30000), uint16_t(65535 - 65000)}));
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    EXPECT_EQ(filterCommandIds().last, 33402) << "Ctrl+G repeats the played one-shot";
    EXPECT_TRUE(messages.empty());

    // A busy document runs nothing and says it cannot go on.
    shown.busy = 1;
    CMacroBase::createByCode(511)->play(false, false);
    // Still the one step of the inversion above, so the refused filter has filed nothing.
    EXPECT_EQ(shown.state.undo.undoCount(), 1);
    EXPECT_EQ(messages.size(), 1u);
    shown.busy = 0;

    // Every one-shot reaches the row of its own menu command.
    const std::pair<OneShotFilter, uint32_t> menuIds[] = {
        {OneShotFilter::invert, 33402},      {OneShotFilter::autoLevels, 33405},
        {OneShotFilter::gray, 33412},        {OneShotFilter::sharp, 33417},
        {OneShotFilter::removeNoise, 33447}, {OneShotFilter::whiteToTransparent, 35164}};
    // Goes from the filter to its recorder code, from the code to the row, and from the row back
    // to the menu id, so a code assigned to the wrong filter shows up here.
    for (const auto& [filter, id] : menuIds) {
        const ViewCommandRow* row = viewCommandRowOfCode(oneShotFilterCode(filter));
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->id, id);
    }
    installMacroFilterRunner(nullptr);
    docHost().showStop = nullptr;
}

// The runner is installed but finds no view. The step must then end with an answer and one message
// instead of using the null pointer.
TEST(FilterMacroRunner, WithoutAnActiveViewAFilterStepCannotRun) {
    ViewMacroFilterRunner runner([] { return static_cast<CZudView*>(nullptr); });
    installMacroFilterRunner(&runner);
    static std::vector<std::string> messages;
    messages.clear();
    docHost().showStop = [](const std::string& text, const std::string&) {
        messages.push_back(text);
    };
    EXPECT_EQ(CMacroBase::createByCode(501)->play(false, false), kMacroPlayNotApplicable);
    EXPECT_EQ(messages, std::vector<std::string>{kFilterCannotRunMessage});
    installMacroFilterRunner(nullptr);
    docHost().showStop = nullptr;
}

// What the panel window gives its boxes: the option box's sub-tool choices reach the tool box,
// its path buttons run only when their condition holds, the pen sample dialogs sit on the
// model, and the program's image-hose file has its three frames.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDockWidget>
#include <QTest>
#include <filesystem>

#include "app/env/bitmap_tree_files.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/pinsel/drafter.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/stroke/pt.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tool_box_rig.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "ui/panel/boxes/cp_option_box.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/pen/image_hose_frames.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/panel/window/option_box_hooks.h"

namespace {

struct WiringRig {
    WiringRig() {
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
        wnd = std::make_unique<CCommandPanelWnd>(engine, preferences, nullptr);
        wnd->setDesktopSource([] { return QRect(0, 0, 1000, 800); });
        wnd->setCursorSource([] { return QPoint(5000, 5000); });
        wnd->setBooksBar(&bar, [](bool) {});
        created = wnd->createBoxes(&owner);
        wnd->selectSavedTool();
    }
    ~WiringRig() { engine.context.setCommand(nullptr, 0); }
    CpToolBox& tools() const { return *static_cast<CpToolBox*>(wnd->box(0)); }
    CpOptionBox& options() const { return *static_cast<CpOptionBox*>(wnd->box(1)); }
    QAbstractButton* optionButton(int32_t id) const {
        return dynamic_cast<QAbstractButton*>(options().control(id));
    }
    // The user's choice of an item in a tool box list.
    void choose(int32_t comboId, int item) const {
        tools().combo(comboId)->setCurrentIndex(item);
        emit tools().combo(comboId)->activated(item);
    }

    tool_box_test::FakeEngine engine;
    JQ::CommandPanelPreferences preferences;
    QWidget owner;
    QDockWidget bar;
    std::unique_ptr<CCommandPanelWnd> wnd;
    bool created = false;
};

// A drafter whose current path is the one the test gives.
struct FixedPathDrafter : JQ::Pinsel::Drafter {
    JQ::FStroke::Basis* path = nullptr;
    JQ::FStroke::Basis* activePath() override { return path; }
};

}  // namespace

TEST(PanelWiring, SubToolsPickedInTheOptionBoxReachTheToolBoxUnderTheirOwnIds) {
    WiringRig r;
    ASSERT_TRUE(r.created);
    // The path tool is the first start's item 12 of the third list, shown on button 2029.
    r.choose(2032, 12);
    ASSERT_EQ(r.wnd->model().currentRecord()->toolId, 2616);
    EXPECT_EQ(r.options().currentPageKey(), 2616);

    // Buttons 2637..2645 hold the path sub-tools 2628..2636.
    QAbstractButton* cutter = r.optionButton(2645);
    ASSERT_NE(cutter, nullptr);
    QTest::mouseClick(cutter, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(static_cast<JQ::DataCmdParaPath*>(r.wnd->model().currentRecord())->values.subTool,
              2636);
    EXPECT_EQ(r.tools().button(2029)->bitmapId(), 2636) << "the tool box heard of the sub-tool";
    EXPECT_EQ(r.tools().combo(2032)->toolIdAt(12), 2636);

    // A sub-tool selected through the model reaches the option box with its own id.
    r.wnd->model().selectTool(2630);
    EXPECT_EQ(r.options().currentToolId(), 2630);
    EXPECT_EQ(r.options().currentPageKey(), 2616);
    EXPECT_EQ(r.tools().button(2029)->bitmapId(), 2630);
}

TEST(PanelWiring, PathButtonsRunOnlyWhenTheirConditionHolds) {
    WiringRig r;
    ASSERT_TRUE(r.created);
    r.choose(2032, 12);
    ASSERT_EQ(r.wnd->model().currentRecord()->toolId, 2616);
    for (int32_t id : {2646, 2647, 2648}) {
        ASSERT_NE(r.optionButton(id), nullptr) << id;
        EXPECT_TRUE(r.optionButton(id)->isEnabled()) << id;
    }
    // The window gives the connect and re-edit buttons their actions.
    EXPECT_TRUE(r.optionButton(2650)->isEnabled());
    EXPECT_TRUE(r.optionButton(2656)->isEnabled());

    // No target layer and no path: the record is not asked, so the engine keeps its path
    // drawing settings (the record's run would take its opacity of 30000).
    r.wnd->model().currentRecord()->setOpacity(30000);
    for (int32_t id : {2646, 2647, 2648}) {
        QTest::mouseClick(r.optionButton(id), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(r.engine.context.pathOpacity, 0xFFFF) << id;
        EXPECT_EQ(r.engine.context.pathOpacityBitmap, nullptr) << id;
    }
}

TEST(PanelWiring, PathCommandConditionTable) {
    JQ::FBitmapRoot root(8, 8);
    auto* layer = new JQ::FBitmapRGB(8, 8, 0, 8, true);
    root.appendChild(layer, false);
    JQ::FStroke::Basis emptyPath;
    JQ::FStroke::Basis fullPath;
    fullPath.insert(new JQ::FStroke::Pt({4, 4}));
    JQ::FStroke::Basis textPath;
    // A node whose extent is the union of its children has no pixels of its own.
    JQ::FBitmapGroup group(8, 8, 0);
    group.unbounded = 1;

    enum class Target { none, layer, textLayer, group };
    const struct {
        Target target;
        JQ::FStroke::Basis* path;
        int32_t mode;
        bool ready;
        const char* why;
    } cases[] = {
        {Target::layer, &fullPath, 0, true, "a layer and a path with an object: fill"},
        {Target::layer, &fullPath, 1, true, "trace"},
        {Target::layer, &fullPath, 2, true, "selection"},
        {Target::layer, &fullPath, 3, false, "no fourth mode"},
        {Target::layer, &fullPath, -1, false, "nor a negative one"},
        {Target::layer, &emptyPath, 0, false, "an empty path"},
        {Target::layer, nullptr, 0, false, "no current path"},
        {Target::none, &fullPath, 0, false, "no target layer"},
        {Target::textLayer, &fullPath, 0, false, "a layer with a path of its own"},
        {Target::group, &fullPath, 0, false, "an unbounded node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        JQ::Pinsel::Engine engine;
        auto drafter = std::make_unique<FixedPathDrafter>();
        drafter->path = c.path;
        engine.drafter = std::move(drafter);
        layer->path = c.target == Target::textLayer ? &textPath : nullptr;
        switch (c.target) {
            case Target::none:
                engine.target = nullptr;
                break;
            case Target::group:
                engine.target = &group;
                break;
            default:
                engine.target = layer;
                break;
        }
        EXPECT_EQ(panelPathCommandReady(&engine, c.mode), c.ready);
        layer->path = nullptr;
    }
    EXPECT_FALSE(panelPathCommandReady(nullptr, 0)) << "no engine";
}

TEST(PanelWiring, TheWindowPutsThePenSampleDialogsOnItsModel) {
    {
        WiringRig r;
        ASSERT_TRUE(r.created);
        EXPECT_NE(r.wnd->model().penPresetAsking(), nullptr);
        auto* pen = static_cast<CpPenBox*>(r.wnd->box(2));
        EXPECT_TRUE(pen->penSampleFilesAvailable());
    }
    // A pen box on a model no window gave the dialogs to offers no sample files.
    tool_box_test::FakeEngine engine;
    JQ::CommandPanelBoxes boxes;
    JQ::CommandPanelPreferences preferences;
    JQ::CCommandPanel model(engine, boxes, preferences);
    CpPenBox pen(model);
    EXPECT_EQ(model.penPresetAsking(), nullptr);
    EXPECT_FALSE(pen.penSampleFilesAvailable());
}

TEST(PanelWiring, TheProgramsImageHoseFileHasThreeFrames) {
    const std::filesystem::path file =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / ".." /
        "app" / "Image" / "Leaf.zjx";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "the program's data files are not built";
    JQ::installTreeServices();
    JQ::installStorageServices();
    JQ::installArchiveServices();
    std::unique_ptr<JQ::FBitmap> tree = loadBitmapTreeFile(file);
    ASSERT_NE(tree, nullptr);
    JQ::FBitmapRoot frames(32, 32);
    collectFrames(&frames, tree.get());
    ASSERT_EQ(frames.childCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        JQ::FBitmap* frame = frames.child(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(frame->width, 32);
        EXPECT_EQ(frame->height, 32);
        // A dark leaf across the middle on white.
        EXPECT_LT(frame->plane(0)->getPixel({16, 16}), 0x4000);
        EXPECT_EQ(frame->plane(0)->getPixel({0, 31}), 0xFFFF);
    }
    // Each frame turns the leaf: a point on the first frame's tip is outside the third's.
    EXPECT_LT(frames.child(0)->plane(0)->getPixel({28, 16}), 0x4000);
    EXPECT_EQ(frames.child(2)->plane(0)->getPixel({28, 16}), 0xFFFF);
}

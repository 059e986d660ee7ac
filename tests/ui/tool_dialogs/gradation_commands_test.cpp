// The Tools menu's gradation commands: greyed without dialogs or a fitting target layer, and
// the dialog asked with the target's size.
#include <gtest/gtest.h>

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "ui/frame/gradation_commands.h"
#include "ui/tool_dialogs/gradation/gradation_dialogs_install.h"

namespace {

// The image library reports through an environment; the placement needs one.
struct QuietGradationEnv : JQ::JQGlobal::Env {
    void showError(const char*) override {}
    void showInfo(const char*) override {}
    bool capsLock() override { return false; }
    int32_t clock() override { return 0; }
};

TEST(GradationCommands, EnabledOnlyForAVisibleColourTargetWithDialogs) {
    // An empty runner stands for having no dialogs. It is shared by the process, so the test sets
    // it first and clears it again at the end.
    setGradationDialogRunner({});
    JQ::FBitmapRGB layer(30, 20, 0, 8, true);
    UZudPinsel engine(&layer);
    EXPECT_FALSE(gradationCommandEnabled(engine));
    installGradationDialogs();
    EXPECT_TRUE(gradationCommandEnabled(engine));
    // Only visibility changes here, so the same engine and runner now give the opposite answer.
    layer.visible = 0;
    EXPECT_FALSE(gradationCommandEnabled(engine));
    // An engine without a target layer is refused even though the dialogs are installed.
    UZudPinsel none;
    EXPECT_FALSE(gradationCommandEnabled(none));
    setGradationDialogRunner({});
}

TEST(GradationCommands, TheDialogGetsTheTargetSizeAndCancelPlacesNothing) {
    JQ::FBitmapRGB layer(300, 200, 0, 8, true);
    UZudPinsel engine(&layer);
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> asked;
    setGradationDialogRunner([&](uint32_t command, int32_t w, int32_t h, QWidget*) {
        asked.emplace_back(command, w, h);
        // A null gradation is how the runner reports a cancel, and the command then returns false.
        return std::unique_ptr<JQ::ToolGradation>{};
    });
    for (uint32_t command : {33705u, 35140u, 35166u, 35169u})
        EXPECT_FALSE(runGradationCommand(command, engine, nullptr, nullptr));
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[3], std::make_tuple(35169u, 300, 200));
    UZudPinsel none;
    runGradationCommand(33705, none, nullptr, nullptr);
    // Without a target there is no size to pass on, so the dialog is asked for 500 x 500.
    EXPECT_EQ(asked.back(), std::make_tuple(33705u, 500, 500));
    // The runner holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    setGradationDialogRunner({});
}

TEST(GradationCommands, OkPlacesTheSquareAsAFloatCentredOnTheTargetWithUndo) {
    QuietGradationEnv env;
    JQ::JQGlobal::Env* saved = JQ::JQGlobal::environment();
    // Installed before any layer is built, with the previous environment kept for the end of the
    // test.
    JQ::JQGlobal::setEnvironment(&env);
    JQ::installTreeServices();
    JQ::FBitmapRoot root(30, 20);
    auto* layer = new JQ::FBitmapRGB(30, 20, 0, 8, true);
    root.appendChild(layer, false);
    UZudPinsel engine(layer);
    engine.documentRoot = &root;
    engine.displayRoot = &root;
    DocImageState document;
    setGradationDialogRunner([](uint32_t, int32_t, int32_t, QWidget*) {
        auto gradation = std::make_unique<JQ::ToolGradation>();
        gradation->kind = JQ::ToolGradation::kindRgb;
        // One stop for each corner, the first being the top left.
        gradation->stops.resize(4);
        gradation->stops[0].red = 0xFFFF;  // top-left red, the rest black
        return gradation;
    });
    ASSERT_TRUE(runGradationCommand(35140, engine, &document, nullptr));
    // The placement has to be a single edit, matched by the single undo step checked below.
    EXPECT_EQ(root.editList.count, 1);
    ASSERT_EQ(layer->childCount(), 1);
    JQ::FBitmap* placed = layer->child(0);
    // The square's side is the longer side of the target: 30 for a layer of 30 x 20.
    EXPECT_EQ(placed->width, 30);
    EXPECT_EQ(placed->height, 30);
    // Centring gives (30 - 30) / 2 = 0 across and (20 - 30) / 2 = -5 down, so the float overhangs
    // the layer by 5 pixels at the top and at the bottom.
    EXPECT_EQ(placed->offset.x, 0);
    EXPECT_EQ(placed->offset.y, -5);
    EXPECT_EQ(document.undo.undoCount(), 1);
    setGradationDialogRunner({});
    // The environment is a local object, so the saved pointer goes back before it is destroyed.
    JQ::JQGlobal::setEnvironment(saved);
}

}  // namespace

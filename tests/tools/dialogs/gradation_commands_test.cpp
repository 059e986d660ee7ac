// The Tools menu's gradation commands: greyed without dialogs or a fitting target layer, and
// the dialog asked with the target's size.
#include <gtest/gtest.h>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools/dialogs/gradation/gradation_dialogs_install.h"
#include "ui/frame/gradation_commands.h"

namespace {

// Checks when the gradation commands are enabled and what size they pass to the dialog. Both tests
// swap the runner that setGradationDialogRunner holds for the whole process, so each one empties
// it again at the end.
TEST(GradationCommands, EnabledOnlyForAVisibleColourTargetWithDialogs) {
    setGradationDialogRunner({});
    JQ::FBitmapRGB layer(30, 20, 0, 8, true);
    UZudPinsel engine(&layer);
    EXPECT_FALSE(gradationCommandEnabled(engine));
    installGradationDialogs();
    EXPECT_TRUE(gradationCommandEnabled(engine));
    // The engine keeps pointing at this layer, so hiding it takes effect without a new engine.
    layer.visible = 0;
    EXPECT_FALSE(gradationCommandEnabled(engine));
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
        // A null gradation stands for a cancelled dialog.
        return std::unique_ptr<JQ::ToolGradation>{};
    });
    for (uint32_t command : {33705u, 35140u, 35166u, 35169u})
        EXPECT_FALSE(runGradationCommand(command, engine, nullptr, nullptr));
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[3], std::make_tuple(35169u, 300, 200));
    UZudPinsel none;
    runGradationCommand(33705, none, nullptr, nullptr);
    // Without a target layer the dialog is still asked, with 500 x 500.
    EXPECT_EQ(asked.back(), std::make_tuple(33705u, 500, 500));
    // The lambda refers to the local list, so it must go before the test returns.
    setGradationDialogRunner({});
}

}  // namespace

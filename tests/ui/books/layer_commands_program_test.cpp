// The layer book's commands in the running program (offscreen): the menu button's menu adds a
// layer, and the main menu's selection-to-layer and selection-to-mask commands, which add their
// layer and mask as the layer book does, are offered and work, each one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <string>

#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap.h"
#include "platform/docview/cmd_target.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/controls/menu_button.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

constexpr uint32_t kSelectAll = 33501;
constexpr uint32_t kSelectionToNewLayer = 33516;
constexpr uint32_t kSelectionToMask = 33517;
constexpr uint32_t kUndo = 57643;

class LayerCommandsProgram : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    bool start() {
        const std::filesystem::path png = files() / "red.png";
        QImage picture(24, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        if (!picture.save(QString::fromStdString(png.string()))) return false;
        installBookPages();
        app = std::make_unique<CZudApp>();
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        if (!app->InitInstance()) return false;
        frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        if (!frame || !CpBookBox::instance()) return false;
        page = dynamic_cast<UZudEleLayer*>(CpBookBox::instance()->page(0));
        return page && page->rows().document();
    }
    bool offered(uint32_t id) {
        CCmdUI ui(id);
        return frame->OnCmdMsg(id, &ui) && ui.enabled();
    }
    int32_t layerCount() { return page->rows().document()->image->childCount(); }

    std::unique_ptr<CZudApp> app;
    CZudMainFrame* frame = nullptr;
    UZudEleLayer* page = nullptr;
};

TEST_F(LayerCommandsProgram, MenuButtonsNewLayerAddsALayer) {
    ASSERT_TRUE(start());
    ASSERT_EQ(layerCount(), 1);
    page->menuButton().click();
    QMenu* menu = page->openMenu();
    ASSERT_NE(menu, nullptr) << "the menu button opens menu 536";
    EXPECT_EQ(menu->objectName(), QStringLiteral("536"));
    const auto item = [menu](const char* id) -> QAction* {
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(id)) return a;
        return nullptr;
    };
    // Loading and saving run the document's own commands, which the open document offers.
    ASSERT_NE(item("35105"), nullptr);
    EXPECT_TRUE(item("35105")->isEnabled());
    EXPECT_TRUE(item("35106")->isEnabled()) << "a current pixel layer can be saved";
    EXPECT_TRUE(item("34117")->isEnabled()) << "a current layer opens the properties dialog";
    QAction* newLayer = item("34102");
    ASSERT_NE(newLayer, nullptr);
    ASSERT_TRUE(newLayer->isEnabled());
    newLayer->trigger();
    menu->close();
    EXPECT_EQ(layerCount(), 2);
    EXPECT_EQ(page->rows().currentIndex(), 1);
    EXPECT_EQ(std::string(page->rows().currentLayer()->name.c_str()), "新規ﾚｲﾔ");
    ASSERT_TRUE(frame->OnCmdMsg(kUndo, nullptr));
    EXPECT_EQ(layerCount(), 1);
    EXPECT_EQ(page->rows().currentIndex(), 0) << "undo leaves no row on the removed layer";
    appuitest::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(page->rows().document()->currentLayer, 0) << "the document follows at idle";
}

TEST_F(LayerCommandsProgram, MainMenuSelectionToLayerAndMaskAreOffered) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame->OnCmdMsg(kSelectAll, nullptr));
    ASSERT_TRUE(offered(kSelectionToNewLayer)) << "the layer book gives its new layer";
    ASSERT_TRUE(offered(kSelectionToMask));
    ASSERT_TRUE(frame->OnCmdMsg(kSelectionToNewLayer, nullptr));
    EXPECT_EQ(layerCount(), 2);
    EXPECT_EQ(page->rows().currentIndex(), 1) << "the book follows the new layer";
    ASSERT_TRUE(frame->OnCmdMsg(kUndo, nullptr));
    EXPECT_EQ(layerCount(), 1) << "one undo step";
    // The book settles on the remaining layer at the next idle pass.
    appuitest::pumpUntil([] { return false; }, 50);

    ZudDocImageState& state = *page->rows().document();
    ASSERT_TRUE(frame->OnCmdMsg(kSelectAll, nullptr));
    EXPECT_TRUE(offered(kSelectionToMask));
    ASSERT_TRUE(frame->OnCmdMsg(kSelectionToMask, nullptr));
    ASSERT_NE(state.image->child(0)->mask, nullptr);
    ASSERT_TRUE(frame->OnCmdMsg(kUndo, nullptr));
    EXPECT_EQ(state.image->child(0)->mask, nullptr) << "one undo step takes the mask back";
}

}  // namespace

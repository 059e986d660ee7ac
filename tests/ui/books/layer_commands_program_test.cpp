// The layer book's commands in the running program (offscreen): the menu button's menu adds a
// layer, and the main menu's selection-to-layer and selection-to-mask commands, which add their
// layer and mask as the layer book does, are offered and work, each one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QSettings>
#include <filesystem>
#include <string>

#include "app/prefs/zud_regist.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/cmd.h"
#include "platform/docview/cmd_target.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/controls/menu_button.h"
#include "ui/dialogs/setup/program_regist_targets.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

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
        installProgram(*app);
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
    void addLayer() {
        page->menuButton().click();
        QMenu* menu = page->openMenu();
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->findChildren<QAction*>())
            if (a->objectName() == QLatin1String("34102")) a->trigger();
        menu->close();
        QCoreApplication::processEvents();  // the command runs once the menu has closed
    }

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
    QCoreApplication::processEvents();  // the command runs once the menu has closed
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

TEST_F(LayerCommandsProgram, TheChosenLayerShowsItsChannelsAndKeepsItsReferenceLayer) {
    ASSERT_TRUE(start());
    auto* channels = dynamic_cast<UZudEleChannel*>(CpBookBox::instance()->page(kChannelBookTab));
    ASSERT_NE(channels, nullptr);
    ZudDocImageState& state = *page->rows().document();
    EXPECT_EQ(channels->rows().shownLayer(), state.image->child(0));
    addLayer();
    ASSERT_EQ(layerCount(), 2);
    EXPECT_EQ(channels->rows().shownLayer(), state.image->child(1))
        << "the new current layer's channels are listed";
    page->rows().selectRow(0);
    EXPECT_EQ(channels->rows().shownLayer(), state.image->child(0))
        << "choosing a row shows that layer's channels";

    // Back on the layer book's tab, the layer's own row of the channel book is current again.
    ASSERT_GT(channels->rows().channelCount(), 1);
    CpBookBox::instance()->selectTab(kChannelBookTab);
    channels->rows().selectRow(2);
    ASSERT_EQ(channels->rows().currentRow(), 2);
    CpBookBox::instance()->selectTab(kLayerBookTab);
    EXPECT_EQ(channels->rows().currentRow(), 0);

    // The background becomes the reference layer; the book shows another document and then this
    // one again, and the reference layer is still there, for the book and the tools.
    ASSERT_EQ(page->toggleReferenceLayer(), 1);
    JQ::FBitmap* reference = state.image->child(0);
    ASSERT_EQ(page->rows().referenceLayer(), reference);
    page->setDocument(nullptr);
    EXPECT_EQ(page->rows().referenceLayer(), nullptr);
    page->setDocument(&state);
    EXPECT_EQ(page->rows().referenceLayer(), reference);
    // Cleared, it stays cleared.
    ASSERT_EQ(page->toggleReferenceLayer(), 1);
    page->setDocument(nullptr);
    page->setDocument(&state);
    EXPECT_EQ(page->rows().referenceLayer(), nullptr);
}

// The stored preferences take effect at start: the move mode in the painting engine, the drawing
// cache (kept in 8 KB units) as that many 64 KB composite buffers; the preferences dialog's OK
// applies them again.
TEST_F(LayerCommandsProgram, PreferencesReachTheEngineAndTheDrawingCache) {
    const int32_t buffers = JQ::JQGlobal::tileGroupCacheWanted() + 7;
    // Where the program reads its settings (the process fixes the folder once).
    QSettings stored(QSettings::IniFormat, QSettings::UserScope, "Corvane", "Lumicraft");
    stored.setValue("Status/selMoveMode", 1);
    stored.setValue("Status/drawCache", buffers * 8);
    stored.sync();
    ASSERT_EQ(stored.status(), QSettings::NoError);
    struct Forget {
        QSettings& settings;
        ~Forget() {
            settings.remove("Status/selMoveMode");
            settings.remove("Status/drawCache");
            settings.sync();
        }
    } forget{stored};
    ASSERT_TRUE(start());
    EXPECT_EQ(getPinsel().capsInverted, 1) << "moving the selection only is the standard move";
    EXPECT_EQ(JQ::JQGlobal::tileGroupCacheWanted(), buffers);

    CZudRegist& regist = getRegist();
    regist.selMoveMode = 0;
    regist.drawCache = (buffers - 3) * 8;
    ProgramRegistTargets targets;
    ASSERT_TRUE(regist.apply(targets));
    EXPECT_EQ(getPinsel().capsInverted, 0);
    EXPECT_EQ(JQ::JQGlobal::tileGroupCacheWanted(), buffers - 3);
}

// The idle pass gives the current tool its idle time once the pointer has left a quiet view,
// and not while the pointer is over it.
TEST_F(LayerCommandsProgram, TheToolGetsIdleTimeWhenThePointerLeavesTheView) {
    ASSERT_TRUE(start());
    auto* view = dynamic_cast<CZudView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    struct IdleCount : JQ::Pinsel::Cmd {
        int idles = 0;
        void idle(DocImageState*, JQ::Pinsel::Engine&) override { ++idles; }
    } tool;
    UZudPinsel& engine = getPinsel();
    JQ::Pinsel::Cmd* const before = engine.command;
    engine.command = &tool;
    const QPoint inside = view->mapToGlobal(view->rect().center());
    QCursor::setPos(inside);
    app->OnIdle(100);
    EXPECT_EQ(tool.idles, 0) << "the pointer is over the view";
    QCursor::setPos(view->mapToGlobal(QPoint(view->width() + 50, view->height() + 50)));
    app->OnIdle(100);
    EXPECT_EQ(tool.idles, 1);
    app->OnIdle(99);
    EXPECT_EQ(tool.idles, 1) << "only the hundredth idle call";
    engine.command = before;
}

}  // namespace

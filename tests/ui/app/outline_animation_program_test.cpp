// The selection outline in the running program: it marches while a selection exists, each step
// redraws only the tiles the outline crosses, and without a selection the animation timer sleeps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/view_mouse.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr int kWidth = 1024, kHeight = 768;

class OutlineAnimationProgramTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    std::filesystem::path picture() {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        const std::filesystem::path path = files() / "white.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        appuitest::sendDocumentMouse(*view, type, x, y);
    }
    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        mouse(QEvent::MouseButtonPress, x0, y0);
        mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
        mouse(QEvent::MouseMove, x1, y1);
        mouse(QEvent::MouseButtonRelease, x1, y1);
    }
    // Draws whatever the view still has to draw; the number of tiles.
    int drawAll() {
        int tiles = 0;
        for (int drawn; (drawn = view->drawProgressive(1000, true)) > 0;) tiles += drawn;
        return tiles;
    }
    int phase() const { return doc->state.root->stripePhaseA; }
    bool animationArmed() const { return main->timerArmed(kAnimationTimer); }

    CZudMainFrame* main = nullptr;
    CZudDoc* doc = nullptr;
    CZudView* view = nullptr;
};

// Bounding box of the pixels that differ between two images of one size.
QRect changedArea(const QImage& a, const QImage& b) {
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) area |= QRect(x, y, 1, 1);
    return area;
}

TEST_F(OutlineAnimationProgramTest, TheSelectionOutlineMarchesOverItsOwnTilesOnly) {
    ASSERT_TRUE(startProgram({picture().string()}));
    main = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(main, nullptr);
    doc = dynamic_cast<CZudDoc*>(main->GetActiveDocument());
    view = dynamic_cast<CZudView*>(main->GetActiveView());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    drawAll();

    // No selection: a tick moves nothing and lets the timer sleep.
    main->wakeTimers();
    const int still = phase();
    main->OnTimer(kAnimationTimer);
    EXPECT_EQ(phase(), still);
    EXPECT_FALSE(animationArmed()) << "the animation ticks on without a selection";

    // A rectangle inside the four top-left 64 x 64 tiles of the picture.
    getCommandPanel().selectTool(kToolSelectRect);
    drag(20, 20, 100, 80);
    drawAll();
    const QImage before = view->backBuffer().copy();
    const int start = phase();
    main->OnTimer(kAnimationTimer);
    EXPECT_EQ(phase(), (start + 1) % 64) << "the outline did not step";
    EXPECT_TRUE(animationArmed()) << "the animation stopped while a selection shows";
    const int redrawn = drawAll();
    EXPECT_GE(redrawn, 1) << "the outline was not redrawn";
    EXPECT_LE(redrawn, 4) << "more than the outline's tiles were redrawn (the picture has "
                          << (kWidth / 64) * (kHeight / 64) << ")";
    const QRect moved = changedArea(before, view->backBuffer());
    EXPECT_FALSE(moved.isEmpty()) << "the outline looks the same after a step";
    EXPECT_LE(moved.width(), 128);
    EXPECT_LE(moved.height(), 128);

    // Left alone, the program animates it by itself.
    const int shown = phase();
    EXPECT_TRUE(pumpUntil([&] { return phase() != shown; }, 2000));

    // A click without a shape deselects: the animation stops and the phase stays.
    mouse(QEvent::MouseButtonPress, 500, 500);
    mouse(QEvent::MouseButtonRelease, 500, 500);
    EXPECT_TRUE(pumpUntil([&] { return !animationArmed(); }, 3000));
    const int after = phase();
    main->OnTimer(kAnimationTimer);
    EXPECT_EQ(phase(), after);
}

}  // namespace

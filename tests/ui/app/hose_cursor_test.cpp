// The image hose's cursor in the running program, the user's only sign of what the next press
// does: while the patterns are not built for the present settings (that press only builds them)
// the view shows 2767; once a press has built them, the hose's own 2612; a rebuild of the tool
// (its settings changed) makes the next press build again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/view/view_cursors.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr int32_t kToolHose = 2612, kCursorHoseUnbuilt = 2767;

// Two opaque 8 x 8 source layers in a group, as the image brush holds its frames.
std::unique_ptr<JQ::FBitmap> hoseSources() {
    auto group = std::make_unique<JQ::FBitmapRoot>(8, 8);
    for (uint16_t red : {0x4000, 0xC000}) {
        auto* layer = new JQ::FBitmapRGB(8, 8, 0, 16, true);
        layer->fill(JQ::PixVec(JQ::FColor16(red, 0, 0, 0xFFFF)), 0);
        layer->newOpeque(0xFFFF, 8);
        group->appendChild(layer, false);
    }
    return group;
}

// Which of the hose's two cursors the view shows (0: another).
int32_t hoseCursorShown(const CZudView& view) {
    const QImage shown = view.cursor().pixmap().toImage();
    for (int32_t number : {kToolHose, kCursorHoseUnbuilt})
        if (shown == viewCursorOf(number).pixmap().toImage()) return number;
    return 0;
}

class HoseCursor : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        // The panel is the process's: the brush and the image brush as they were, while the
        // program still stands.
        getCommandPanel().selectTool(viewtest::kToolBrush);
        if (imageBrush) imageBrush->setImage(std::move(brushImageBefore));
        ProgramTest::TearDown();
    }

    // Starts the program on a grey picture; answers its view, active and settled.
    CZudView* startOnPicture() {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        const std::filesystem::path path = files() / "grey.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        CMDIFrameWnd& main = *app->m_pMainWnd;
        auto* view = main.MDIGetActive()
                         ? dynamic_cast<CZudView*>(main.MDIGetActive()->GetActiveView())
                         : nullptr;
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return view;
    }

    // The hose with the sources as its image brush's frames.
    bool chooseHose() {
        JQ::CCommandPanel& panel = getCommandPanel();
        panel.selectTool(kToolHose);
        imageBrush = panel.currentBrush();
        if (viewtest::currentToolId() != kToolHose || !imageBrush ||
            imageBrush->kind != JQ::brushKindImage)
            return false;
        brushImageBefore = imageBrush->setImage(hoseSources());
        panel.rebuildTool();
        return true;
    }

    static void mouse(CZudView& view, QEvent::Type type, int32_t x, int32_t y) {
        const ViewPoint o = view.centringOffset();
        const ViewPoint s = view.scrollOrigin();
        const QPointF at(x - o.x - s.x, y - o.y - s.y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }

    JQ::DataBrushParaBase* imageBrush = nullptr;
    std::unique_ptr<JQ::FBitmap> brushImageBefore;
};

TEST_F(HoseCursor, TheHosesOwnCursorShowsOnceAPressHasBuiltItsPatterns) {
    CZudView* view = startOnPicture();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(chooseHose());
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(viewCursorOf(kCursorHoseUnbuilt).pixmap().toImage(),
              viewCursorOf(kToolHose).pixmap().toImage())
        << "the two cursors look different";

    mouse(*view, QEvent::MouseMove, 20, 20);
    EXPECT_EQ(hoseCursorShown(*view), kCursorHoseUnbuilt)
        << "the next press only builds the patterns";

    // The press builds the patterns and stamps nothing; the cursor says so at once.
    mouse(*view, QEvent::MouseButtonPress, 20, 20);
    mouse(*view, QEvent::MouseButtonRelease, 20, 20);
    EXPECT_EQ(doc->state.undo.undoCount(), 0) << "the building press paints nothing";
    EXPECT_EQ(hoseCursorShown(*view), kToolHose) << "right after the building press";
    mouse(*view, QEvent::MouseMove, 30, 20);
    EXPECT_EQ(hoseCursorShown(*view), kToolHose) << "moving on";

    // A rebuilt tool (its settings changed) builds again on the next press.
    getCommandPanel().rebuildTool();
    mouse(*view, QEvent::MouseMove, 31, 20);
    EXPECT_EQ(hoseCursorShown(*view), kCursorHoseUnbuilt) << "after a rebuild of the tool";
    mouse(*view, QEvent::MouseButtonPress, 31, 20);
    mouse(*view, QEvent::MouseButtonRelease, 31, 20);
    EXPECT_EQ(hoseCursorShown(*view), kToolHose);

    // Built, a stroke stamps: one undo step.
    mouse(*view, QEvent::MouseButtonPress, 10, 20);
    for (int32_t x = 14; x <= 50; x += 4) mouse(*view, QEvent::MouseMove, x, 20);
    mouse(*view, QEvent::MouseButtonRelease, 50, 20);
    EXPECT_EQ(doc->state.undo.undoCount(), 1);
    EXPECT_EQ(hoseCursorShown(*view), kToolHose);
}

}  // namespace

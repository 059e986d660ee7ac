// The image hose's preview dragged out of the command panel, as a user drags it: let go over
// the grey window area it becomes a new document of its size whose one layer "新規ﾚｲﾔ" holds it;
// over the main tool bar it is dropped and nothing opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMouseEvent>
#include <optional>

#include "app/tree/tree_builders.h"
#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/frame/main_tool_bar.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/pen/cc_image_view.h"
#include "ui/panel/pen/cp_pen_image_box.h"

namespace {

using appuitest::pumpUntil;

class ImageDropProgramTest : public appuitest::ProgramTest {
  protected:
    std::string picture(const char* name) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path.string();
    }

    CZudMainFrame& frame() const { return *dynamic_cast<CZudMainFrame*>(app->m_pMainWnd); }

    std::vector<CZudDoc*> documents() const {
        std::vector<CZudDoc*> out;
        for (const auto& doc : app->docTemplate()->documents())
            if (auto* zud = dynamic_cast<CZudDoc*>(doc.get())) out.push_back(zud);
        return out;
    }

    // The hose page's preview in the command panel.
    static CcImageView* preview() {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* view = dynamic_cast<CcImageView*>(w);
                view && view->objectName() == QString::number(CpPenImageBox::kPreviewId))
                return view;
        return nullptr;
    }

    // A screen point where the widget itself is the window under the pointer.
    static std::optional<QPoint> pointOn(QWidget& widget) {
        for (int y = 4; y < widget.height(); y += 16)
            for (int x = 4; x < widget.width(); x += 16) {
                const QPoint global = widget.mapToGlobal(QPoint(x, y));
                if (QApplication::widgetAt(global) == &widget) return global;
            }
        return std::nullopt;
    }

    // Pressed on the preview, let go at the screen point.
    static void dragPreviewTo(CcImageView& view, QPoint global) {
        const QPoint inside(view.width() / 2, view.height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, inside, view.mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
        const QPoint local = view.mapFromGlobal(global);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&view, &release);
    }
};

TEST_F(ImageDropProgramTest, OnTheGreyAreaANewDocumentOnTheToolBarNothing) {
    ASSERT_TRUE(startProgram({picture("open.png")}));
    ASSERT_EQ(documents().size(), 1u);
    CcImageView* hose = preview();
    ASSERT_NE(hose, nullptr);
    // A hose frame of 24 x 18, opaque red.
    JQ::FBitmapRGB shown(24, 18, 0, 16, true);
    shown.fill(JQ::PixVec(JQ::FColor16(0xFFFF, 0, 0, 0xFFFF)), 0);
    shown.newOpeque(0xFFFF, 16);
    hose->setFrame(&shown);

    // Over the tool bar: discarded.
    const std::optional<QPoint> bar = pointOn(frame().mainToolBar());
    ASSERT_TRUE(bar.has_value());
    dragPreviewTo(*hose, *bar);
    QApplication::processEvents();
    EXPECT_EQ(documents().size(), 1u);

    // Over the grey area (the window of the open picture is small and stands in a corner).
    QWidget* grey = frame().mdiArea()->viewport();
    const std::optional<QPoint> at = pointOn(*grey);
    ASSERT_TRUE(at.has_value());
    dragPreviewTo(*hose, *at);
    ASSERT_TRUE(pumpUntil([&] { return documents().size() == 2; }, 3000))
        << "nothing opened for the dropped image";
    CZudDoc& made = *documents().back();
    ASSERT_NE(made.state.root, nullptr);
    EXPECT_EQ(made.state.root->width, 24);
    EXPECT_EQ(made.state.root->height, 18);
    JQ::FBitmap* data = dataGroupOf(*made.state.root);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->childCount(), 1);
    EXPECT_STREQ(data->child(0)->name.c_str(), "新規ﾚｲﾔ");
    EXPECT_EQ(data->child(0)->plane(0)->getPixel({12, 9}), 0xFFFF);
    EXPECT_EQ(data->child(0)->plane(1)->getPixel({12, 9}), 0);
    EXPECT_EQ(frame().GetActiveDocument(), &made);
    hose->setFrame(nullptr);
}

}  // namespace

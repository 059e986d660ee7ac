#pragma once
// The whole program started on a plain picture, with what the path tests do as a user does it:
// tools from the tool list and the option box, mouse drags over the view at its zoom and scroll,
// the view's pixels once every dirty tile is drawn, rows clicked in the books.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <string>

#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/pinsel/drafter.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/uzud_ele_layer.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/books/path/cp_book_path_box.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/view/zud_view.h"

namespace pathprogram {

inline constexpr int32_t kPathTool = 2616, kDirectSelect = 2628, kPathRect = 2630, kPathOval = 2631,
                         kPathPen = 2632, kTextPathTool = 2740, kNewTextOnPath = 2743;
// The picture: a colour far from its own inverse, so that an inverted pixel stands out.
inline constexpr QRgb kPicture = qRgb(40, 80, 160);
inline constexpr QRgb kInverse = qRgb(255 - 40, 255 - 80, 255 - 160);

class PathProgramTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    CZudView* startOnPicture(int width = 120, int height = 90) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kPicture);
        const std::filesystem::path path = files() / "blue.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        installBookPages();
        if (!startProgram({path.string()})) return nullptr;
        return activeView();
    }

    CZudView* activeView() {
        CMDIFrameWnd& main = *app->m_pMainWnd;
        auto* view = main.MDIGetActive()
                         ? dynamic_cast<CZudView*>(main.MDIGetActive()->GetActiveView())
                         : nullptr;
        if (!view) return nullptr;
        EXPECT_TRUE(appuitest::pumpUntil(
            [&] { return view->isActiveView() && !view->activationPending(); }));
        return view;
    }

    static QAbstractButton* button(int32_t id) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QString::number(id) && w->isVisible())
                if (auto* b = dynamic_cast<QAbstractButton*>(w)) return b;
        return nullptr;
    }

    // The path tool from the tool list (which names its first sub-tool), then the sub-tool's
    // button on the option box (the sub-tool's id + 9), as a user picks them.
    static void choosePathSubTool(int32_t subTool) {
        getCommandPanel().selectTool(kDirectSelect);
        QAbstractButton* b = button(subTool + 9);
        ASSERT_NE(b, nullptr) << subTool;
        b->click();
    }

    static QPoint deviceOf(const CZudView& view, double x, double y) {
        const ViewPoint o = view.centringOffset();
        const ViewPoint s = view.scrollOrigin();
        const double z = view.zoomFactor();
        return {int(x * z) - o.x - s.x, int(y * z) - o.y - s.y};
    }

    static void mouse(CZudView& view, QEvent::Type type, QPoint at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }

    static void drag(CZudView& view, TmpPoint from, TmpPoint to) {
        mouse(view, QEvent::MouseButtonPress, deviceOf(view, from.x, from.y));
        mouse(view, QEvent::MouseMove, deviceOf(view, (from.x + to.x) / 2, (from.y + to.y) / 2));
        mouse(view, QEvent::MouseMove, deviceOf(view, to.x, to.y));
        mouse(view, QEvent::MouseButtonRelease, deviceOf(view, to.x, to.y));
    }

    // What the view shows once every dirty tile is drawn.
    static QImage shown(CZudView& view) {
        view.grab();
        for (int i = 0; i < 1000 && view.drawProgressive(1000, false) > 0; ++i) {
        }
        return view.grab().toImage();
    }

    static QRgb at(const CZudView& view, const QImage& image, double x, double y) {
        return image.pixel(deviceOf(view, x, y)) & 0xFFFFFF;
    }

    // Whether a pixel within two device pixels of the document point differs from the picture.
    static bool marked(const CZudView& view, const QImage& image, double x, double y) {
        const QPoint c = deviceOf(view, x, y);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p = c + QPoint(dx, dy);
                if (image.rect().contains(p) &&
                    (image.pixel(p) & 0xFFFFFF) != (kPicture & 0xFFFFFF))
                    return true;
            }
        return false;
    }

    static CpBookPathBox* pathBook() {
        CpBookBox* box = CpBookBox::instance();
        return box ? dynamic_cast<CpBookPathBox*>(box->page(kPathBookTab)) : nullptr;
    }
    static UZudEleLayer* layerBook() {
        CpBookBox* box = CpBookBox::instance();
        return box ? dynamic_cast<UZudEleLayer*>(box->page(kLayerBookTab)) : nullptr;
    }
    // A click on a row of the path book's list, as a user picks a path.
    static void clickPathRow(int32_t row) {
        CpBookPathBox* book = pathBook();
        ASSERT_NE(book, nullptr);
        CcBookPathList& list = book->list();
        if (list.height() < (row + 1) * 37) list.resize(list.width(), (row + 2) * 37);
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, row * 37 + 18));
    }

    static JQ::FStroke::Basis* editedPath() {
        return getPinsel().drafter ? getPinsel().drafter->activePath() : nullptr;
    }
};

}  // namespace pathprogram

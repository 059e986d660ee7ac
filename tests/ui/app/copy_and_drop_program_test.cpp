// What the running program hands between windows: a copy reaches other programs through the
// clipboard (read back by Qt's own BMP reader), and a float dropped on another document's window
// becomes that document's float.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>

#include "books/shell/book_shell.h"
#include "document/zud_doc.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

class CopyAndDropProgramTest : public appuitest::ProgramTest {
  protected:
    // A white picture with a black 10 x 10 square at (20, 20), written to the private folder.
    std::filesystem::path picture(const char* name) {
        QImage image(96, 64, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        for (int y = 20; y < 30; ++y)
            for (int x = 20; x < 30; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    CZudView* activeView() const {
        return dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
    }

    void drag(CZudView& view, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        auto send = [&view](QEvent::Type type, int32_t x, int32_t y) {
            const ViewPoint o = view.centringOffset();
            const ViewPoint s = view.scrollOrigin();
            const QPointF at(x - o.x - s.x, y - o.y - s.y);
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, at, view.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&view, &e);
        };
        send(QEvent::MouseButtonPress, x0, y0);
        send(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
        send(QEvent::MouseMove, x1, y1);
        send(QEvent::MouseButtonRelease, x1, y1);
    }
};

TEST_F(CopyAndDropProgramTest, ACopyReachesOtherProgramsAsABitmap) {
    ASSERT_TRUE(startProgram({picture("square.png").string()}));
    CZudView* view = activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    getCommandPanel().selectTool(kToolSelectRect);
    drag(*view, 15, 15, 35, 35);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kCopy));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QByteArray bmp = data->data(QStringLiteral("image/bmp"));
    ASSERT_FALSE(bmp.isEmpty()) << "another program's paste gets nothing";
    const QImage copied = QImage::fromData(bmp, "BMP");
    ASSERT_FALSE(copied.isNull());
    EXPECT_NEAR(copied.width(), 20, 1);
    EXPECT_NEAR(copied.height(), 20, 1);
    // The square lies 5 pixels in from the selection's corner.
    EXPECT_EQ(qGray(copied.pixel(10, 10)), 0);
    EXPECT_EQ(qGray(copied.pixel(1, 1)), 255);
}

TEST_F(CopyAndDropProgramTest, AFloatDroppedOnAnotherDocumentsWindowBecomesItsFloat) {
    ASSERT_TRUE(startProgram({picture("first.png").string(), picture("second.png").string()}));
    auto documents = [this] {
        std::vector<CZudDoc*> out;
        for (const auto& doc : app->docTemplate()->documents())
            if (auto* zud = dynamic_cast<CZudDoc*>(doc.get())) out.push_back(zud);
        return out;
    };
    ASSERT_EQ(documents().size(), 2u);
    CZudDoc* target = documents().front();
    ASSERT_FALSE(target->views().empty());
    auto* targetView = dynamic_cast<CZudView*>(target->views().front());
    ASSERT_NE(targetView, nullptr);
    JQ::FBitmapRoot& root = *target->state.root;
    ASSERT_EQ(root.editList.count, 0);
    // What the engine hands the window under the pointer when a dragged float leaves its own.
    CZudDoc* source = documents().back();
    JQ::FBitmapRoot& sourceRoot = *source->state.root;
    ASSERT_GT(sourceRoot.childCount(), 0);
    std::unique_ptr<JQ::FBitmap> copy(JQ::copyWithPixels(*sourceRoot.child(0)));
    ASSERT_NE(copy, nullptr);
    // As the engine hands it over: the target's document made current, then its window given
    // the float, then the source's document current again.
    target->state.activate();
    static_cast<BookView&>(*targetView).dropFloat(std::move(copy));
    source->state.activate();
    EXPECT_EQ(root.editList.count, 1) << "the dropped float is the target document's float";
    EXPECT_EQ(sourceRoot.editList.count, 0);
}

}  // namespace

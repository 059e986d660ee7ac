// What the running program hands between windows: a copy reaches other programs through the
// clipboard (read back by Qt's own BMP reader), a float dropped on another document's window
// becomes that document's float, and a float dragged onto the grey area becomes a new document
// of its pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <optional>

#include "app/tree/tree_builders.h"
#include "books/shell/book_shell.h"
#include "document/zud_doc.h"
#include "engine/storage/resample/create_resized.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/frame/zud_main_frame.h"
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

    std::vector<CZudDoc*> documents() const {
        std::vector<CZudDoc*> out;
        for (const auto& doc : app->docTemplate()->documents())
            if (auto* zud = dynamic_cast<CZudDoc*>(doc.get())) out.push_back(zud);
        return out;
    }

    // A screen point where the widget itself is the window under the pointer.
    static std::optional<QPoint> pointOn(QWidget& widget) {
        for (int y = widget.height() - 4; y > 0; y -= 16)
            for (int x = widget.width() - 4; x > 0; x -= 16) {
                const QPoint global = widget.mapToGlobal(QPoint(x, y));
                if (QApplication::widgetAt(global) == &widget) return global;
            }
        return std::nullopt;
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

// A copy still promised when the program quits is rendered first, while the picture stands:
// what a clipboard keeper takes over afterwards is the picture, not an empty promise.
TEST_F(CopyAndDropProgramTest, ACopyStillPromisedAtQuitIsRenderedBeforeThePictureGoes) {
    ASSERT_TRUE(startProgram({picture("square.png").string()}));
    CZudView* view = activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    getCommandPanel().selectTool(kToolSelectRect);
    drag(*view, 15, 15, 35, 35);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kCopy));
    const QMimeData* promised = QApplication::clipboard()->mimeData();
    ASSERT_NE(promised, nullptr);
    ASSERT_TRUE(promised->formats().contains(QStringLiteral("image/bmp")));
    stop();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->formats().contains(QStringLiteral("image/bmp")));
    EXPECT_EQ(getPinsel().clipboardCopies.count, 0) << "the engine forgets what it rendered";
    const QImage copied = QImage::fromData(data->data(QStringLiteral("image/bmp")), "BMP");
    ASSERT_FALSE(copied.isNull()) << "the promise outlived what it promised";
    EXPECT_NEAR(copied.width(), 20, 1);
    EXPECT_EQ(qGray(copied.pixel(10, 10)), 0);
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

// Select all, make it a float and drag it out of its window onto the grey area: the new
// document's layer holds the float's pixels, a yellow picture with a blue square.
TEST_F(CopyAndDropProgramTest, AFloatDraggedOntoTheGreyAreaBecomesANewDocumentOfItsPixels) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 0));
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x) image.setPixel(x, y, qRgb(0, 0, 255));
    const std::filesystem::path path = files() / "yellow.png";
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    ASSERT_TRUE(startProgram({path.string()}));
    CZudView* view = activeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
    ASSERT_EQ(documents().size(), 1u);
    getCommandPanel().selectTool(kToolSelectRect);
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kSelectAll));
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kToFloat));
    ASSERT_EQ(documents().front()->state.root->editList.count, 1) << "the float";

    auto& frame = *dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    const std::optional<QPoint> grey = pointOn(*frame.mdiArea()->viewport());
    ASSERT_TRUE(grey.has_value()) << "no grey area beside the picture's window";
    const QPoint end = view->mapFromGlobal(*grey);
    const ViewPoint o = view->centringOffset();
    const ViewPoint s = view->scrollOrigin();
    const double z = view->zoomFactor();
    // Document points of the view at its zoom: the drag starts inside the float.
    drag(*view, 24, 24, int((end.x() + o.x + s.x) / z), int((end.y() + o.y + s.y) / z));
    ASSERT_TRUE(pumpUntil([&] { return documents().size() == 2; }, 3000))
        << "nothing opened for the dropped float";
    CZudDoc& made = *documents().back();
    ASSERT_NE(made.state.root, nullptr);
    EXPECT_EQ(made.state.root->width, 48);
    EXPECT_EQ(made.state.root->height, 32);
    JQ::FBitmap* data = dataGroupOf(*made.state.root);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->childCount(), 1);
    JQ::FBitmap& layer = *data->child(0);
    EXPECT_STREQ(layer.name.c_str(), "新規ﾚｲﾔ");
    const struct {
        int x, y;
        QRgb colour;
    } points[] = {{0, 0, qRgb(255, 255, 0)},  {47, 31, qRgb(255, 255, 0)},
                  {30, 5, qRgb(255, 255, 0)}, {10, 10, qRgb(0, 0, 255)},
                  {17, 17, qRgb(0, 0, 255)},  {18, 17, qRgb(255, 255, 0)}};
    for (const auto& p : points) {
        const QRgb c = p.colour;
        EXPECT_EQ(layer.plane(0)->getPixel({p.x, p.y}) >> 8, qRed(c)) << p.x << "," << p.y;
        EXPECT_EQ(layer.plane(1)->getPixel({p.x, p.y}) >> 8, qGreen(c)) << p.x << "," << p.y;
        EXPECT_EQ(layer.plane(2)->getPixel({p.x, p.y}) >> 8, qBlue(c)) << p.x << "," << p.y;
    }
}

}  // namespace

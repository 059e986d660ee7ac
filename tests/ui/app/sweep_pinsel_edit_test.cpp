// The Edit, Select and Arrange commands as a user meets them, each over a selection dragged with
// the rectangle selection tool on a picture just opened: the command changes the picture, the
// selection or the floats; the document is marked changed; one Undo gives back exactly what
// was there, pixels, selection and floats, and leaves the document unchanged again; Redo gives
// the command's result again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/view/view_panel_tools.h"
#include "ui/panel/program/program_panel.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr uint32_t kUndo = 57643, kRedo = 57644, kCopy = 57634;
constexpr int32_t kToolSelectRect = 2587;
constexpr int kWidth = 96, kHeight = 64;

// Presses the default button of every dialog the program opens while it lives, after typing
// the text given (when any) into its first field.
class DialogConfirmer {
  public:
    explicit DialogConfirmer(QString typed = {}) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, typed] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (auto* field = dialog->findChild<QLineEdit*>(); field && !typed.isEmpty())
                field->setText(typed);
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->isDefault()) {
                    ++confirmed;
                    b->click();
                    return;
                }
        });
        timer_.start();
    }
    int confirmed = 0;

  private:
    QTimer timer_;
};

// What a user sees of a document: the composite (colour and coverage) of every pixel, the
// first selection channel at every pixel, and how many floats there are with their places.
struct Seen {
    std::vector<uint16_t> colour, coverage;
    std::vector<uint8_t> selected;
    std::vector<int32_t> floats;
    bool operator==(const Seen&) const = default;
};

Seen seen(JQ::FBitmapRoot& root) {
    Seen s;
    s.colour.resize(kWidth * kHeight * 3);
    s.coverage.resize(kWidth * kHeight);
    s.selected.resize(kWidth * kHeight);
    for (int32_t ty = 0; ty < kHeight; ty += 64)
        for (int32_t tx = 0; tx < kWidth; tx += 64) {
            JQ::RgbTiles colour;
            JQ::PixBlk16 coverage;
            JQ::renderTile(root, colour, coverage, {tx, ty}, 1, 1.0f);
            for (int32_t y = ty; y < std::min(ty + 64, kHeight); ++y)
                for (int32_t x = tx; x < std::min(tx + 64, kWidth); ++x) {
                    const size_t i = size_t(y) * kWidth + size_t(x);
                    const uint16_t cover = coverage.getPix(x - tx, y - ty);
                    s.coverage[i] = cover;
                    // colour where nothing shows is not seen
                    s.colour[i * 3] = cover ? colour.r.getPix(x - tx, y - ty) : 0;
                    s.colour[i * 3 + 1] = cover ? colour.g.getPix(x - tx, y - ty) : 0;
                    s.colour[i * 3 + 2] = cover ? colour.b.getPix(x - tx, y - ty) : 0;
                }
        }
    JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
    if (channel)
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const int32_t cx = x - channel->offset.x, cy = y - channel->offset.y;
                if (cx < 0 || cy < 0 || cx >= channel->width || cy >= channel->height) continue;
                s.selected[size_t(y) * kWidth + size_t(x)] =
                    uint8_t(channel->getPixel({cx, cy}) >> 8);
            }
    for (int32_t i = 0; i < root.editList.count; ++i) {
        JQ::FBitmap* f = root.editList[i];
        s.floats.push_back(f ? f->offset.x : -1);
        s.floats.push_back(f ? f->offset.y : -1);
    }
    return s;
}

class SweepPinselEditTest : public appuitest::ProgramTest {
  protected:
    void TearDown() override {
        getCommandPanel().selectTool(viewtest::kToolBrush);
        ProgramTest::TearDown();
    }

    // The program on a white picture with a black 10 x 10 square at (20, 20) and a red bar
    // along the bottom; its document with the view active.
    CZudDoc* start() {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        for (int y = 20; y < 30; ++y)
            for (int x = 20; x < 30; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        for (int y = 50; y < 60; ++y)
            for (int x = 0; x < kWidth; ++x) image.setPixel(x, y, qRgb(200, 0, 0));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        if (!doc) return nullptr;
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return doc;
    }

    void mouse(QEvent::Type type, int32_t x, int32_t y) {
        const ViewPoint o = view->centringOffset();
        const ViewPoint s = view->scrollOrigin();
        const QPoint at(x - o.x - s.x, y - o.y - s.y);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }

    void drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        mouse(QEvent::MouseButtonPress, x0, y0);
        mouse(QEvent::MouseMove, (x0 + x1) / 2, (y0 + y1) / 2);
        mouse(QEvent::MouseMove, x1, y1);
        mouse(QEvent::MouseButtonRelease, x1, y1);
    }

    bool route(uint32_t command) { return app->m_pMainWnd->routeCommand(command); }
    bool enabled(uint32_t command) { return app->m_pMainWnd->queryCommand(command).enabled(); }

    CZudView* view = nullptr;
};

struct EditCase {
    const char* name;
    uint32_t command;
    // what comes before the command, after the selection (a float made, a copy taken): part of
    // the history the check starts from
    std::vector<uint32_t> before;
    bool dialog = false;
    // typed into the dialog's first field
    const char* typed = "";
};

// Every command that changes a document from the Edit, Select and Arrange menus over a
// selection, with Undo and Redo. Each starts the program afresh.
TEST_F(SweepPinselEditTest, EachCommandIsOneStepThatMarksTheDocumentAndUndoesExactly) {
    const EditCase cases[] = {
        {"cut", 57635, {}},
        {"clear", 57632, {}},
        {"paste", 57637, {kCopy}},
        {"paste into selection", 33103, {kCopy}},
        {"duplicate", 33104, {}},
        {"select all", 33501, {}},
        {"deselect", 33502, {}},
        {"invert", 33504, {}},
        {"grow", 33506, {}},
        {"similar colour", 33507, {}},
        {"selection to float", 33508, {}},
        {"selection to pierced float", 33509, {}},
        {"float to selection", 33510, {33508}},
        {"feather", 33511, {}, true, "6"},
        {"border", 33512, {}, true},
        {"extend", 33513, {}, true},
        {"shrink", 33514, {}, true},
        {"mirror left-right", 33301, {}},
        {"mirror top-bottom", 33302, {}},
        {"turn 180", 33303, {}},
        {"turn 90", 33304, {}},
        {"turn 270", 33305, {}},
        {"mirror a float", 33301, {33508}},
        {"turn a float", 33304, {33508}},
        {"clear a float", 57632, {33508}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZudDoc* doc = start();
        ASSERT_NE(doc, nullptr);
        JQ::FBitmapRoot& root = *doc->state.root;
        getCommandPanel().selectTool(kToolSelectRect);
        drag(15, 15, 35, 45);
        for (uint32_t first : c.before) {
            ASSERT_TRUE(enabled(first)) << first;
            ASSERT_TRUE(route(first)) << first;
        }
        const bool modifiedBefore = doc->IsModified();
        const Seen was = seen(root);
        ASSERT_TRUE(enabled(c.command)) << "enabled over a selection";
        {
            DialogConfirmer confirm(QString::fromUtf8(c.typed));
            ASSERT_TRUE(route(c.command));
            ASSERT_TRUE(pumpUntil([doc] { return doc->busy == 0; }));
            EXPECT_EQ(confirm.confirmed, c.dialog ? 1 : 0);
        }
        const Seen done = seen(root);
        EXPECT_FALSE(done == was) << "the command changed what is seen";
        EXPECT_TRUE(doc->IsModified()) << "marked changed";
        ASSERT_TRUE(enabled(kUndo));
        ASSERT_TRUE(route(kUndo));
        EXPECT_TRUE(seen(root) == was) << "one Undo gives back exactly what was there";
        EXPECT_EQ(doc->IsModified(), modifiedBefore) << "and the mark it had";
        ASSERT_TRUE(enabled(kRedo));
        ASSERT_TRUE(route(kRedo));
        EXPECT_TRUE(seen(root) == done) << "Redo gives the command's result again";
        EXPECT_TRUE(doc->IsModified());
        stop();
    }
}

struct HandleCase {
    const char* name;
    uint32_t command;
    // the handle pressed, as a point of the floats' box (left, top, right, bottom), and the drag
    QPoint (*handle)(int32_t l, int32_t t, int32_t r, int32_t b);
    QPoint by;
};

// The Arrange menu's handle transforms over a selection: a handle dragged, then a click inside
// the outline applies the transform as one step with the lifting of the pixels (one Undo gives
// the picture and the selection back); a click outside abandons it and puts everything back,
// leaving no step.
TEST_F(SweepPinselEditTest, AHandleTransformAppliesInsideAndAbandonsOutside) {
    const HandleCase cases[] = {
        {"resize",
         33308,
         [](int32_t, int32_t, int32_t r, int32_t b) { return QPoint(r, b); },
         {20, 0}},
        {"rotate",
         33306,
         [](int32_t, int32_t, int32_t r, int32_t b) { return QPoint(r, b); },
         {-8, 12}},
        {"free",
         33311,
         [](int32_t, int32_t, int32_t r, int32_t b) { return QPoint(r, b); },
         {10, 6}},
        {"slant",
         33309,
         [](int32_t l, int32_t, int32_t r, int32_t b) { return QPoint((l + r + 1) / 2, b); },
         {10, 0}},
        {"trapezoid",
         33310,
         [](int32_t l, int32_t, int32_t r, int32_t b) {
             return QPoint(l + (r - l + 1) * 3 / 4, b);
         },
         {0, 6}},
    };
    for (const HandleCase& c : cases)
        for (const bool apply : {true, false}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(apply ? "applied" : "abandoned");
            CZudDoc* doc = start();
            ASSERT_NE(doc, nullptr);
            JQ::FBitmapRoot& root = *doc->state.root;
            getCommandPanel().selectTool(kToolSelectRect);
            drag(15, 15, 35, 45);
            const Seen was = seen(root);
            ASSERT_TRUE(enabled(c.command));
            ASSERT_TRUE(route(c.command));
            ASSERT_EQ(root.editList.count, 1) << "the selection lifted into a float";
            const JQ::FBitmap& f = *root.editList[0];
            const int32_t l = f.offset.x, t = f.offset.y, r = l + f.width - 1, b = t + f.height - 1;
            const QPoint at = c.handle(l, t, r, b);
            drag(at.x(), at.y(), at.x() + c.by.x(), at.y() + c.by.y());
            ASSERT_NE(view->getPinsel().activeAid(), nullptr)
                << "the handle's drag leaves it pending";
            if (apply) {
                mouse(QEvent::MouseButtonPress, 25, 25);
                mouse(QEvent::MouseButtonRelease, 25, 25);
                app->runIdleNow();  // the finished transform retires
                ASSERT_EQ(root.editList.count, 1);
                const JQ::FBitmap& g = *root.editList[0];
                EXPECT_NE(std::tuple(g.offset.x, g.offset.y, g.width, g.height),
                          std::tuple(l, t, r - l + 1, b - t + 1))
                    << "the float took the handle's drag";
                const Seen done = seen(root);
                EXPECT_FALSE(done == was);
                EXPECT_TRUE(doc->IsModified());
                ASSERT_TRUE(route(kUndo));
                EXPECT_TRUE(seen(root) == was) << "one Undo: pixels, selection and no float";
                ASSERT_TRUE(route(kRedo));
                EXPECT_TRUE(seen(root) == done);
            } else {
                mouse(QEvent::MouseButtonPress, 90, 5);
                mouse(QEvent::MouseButtonRelease, 90, 5);
                app->runIdleNow();
                EXPECT_TRUE(seen(root) == was) << "everything as it was";
                // the step before is the selection's own
                ASSERT_TRUE(route(kUndo));
                const Seen unselected = seen(root);
                EXPECT_TRUE(unselected.colour == was.colour);
                EXPECT_TRUE(unselected.coverage == was.coverage);
                EXPECT_EQ(std::count(unselected.selected.begin(), unselected.selected.end(), 0),
                          kWidth * kHeight);
            }
            stop();
        }
}

}  // namespace

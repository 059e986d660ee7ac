// The Tools menu's fractal (33704): greyed until the program installs the dialog's runner, then
// after "完了" the final square placed as a floating selection of the document in one undo step;
// the final render shows the engine's progress, a step a row, under the wait cursor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/book_shell.h"
#include "books/undo/undo_ring.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/ui/view/view_test_support.h"
#include "ui/filter_dialogs/fractal/fractal_command.h"
#include "ui/filter_dialogs/fractal/fractal_dialog.h"
#include "ui/frame/picture_tool_commands.h"

namespace {

struct FractalCommandDoc {
    FractalCommandDoc() : root(60, 40), engine(nullptr) {
        JQ::installTreeServices();
        root.initDefaults();
        layer = new JQ::FBitmapRGB(60, 40, 0, 16, true);
        root.appendChild(layer, false);
        engine.target = layer;
        engine.documentRoot = &root;
        engine.displayRoot = &root;
    }
    JQ::FBitmapRoot root;
    JQ::FBitmap* layer = nullptr;
    UZudPinsel engine;
    viewtest::ViewDocState state;
};

// Presses the open fractal dialog's button (1 "完了", 2 Cancel) once it is up.
void pressFractalButtonWhenOpen(int id) {
    QTimer::singleShot(0, [id] {
        auto* dialog = dynamic_cast<FilterFractalDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QString::number(id))->click();
    });
}

}  // namespace

TEST(FractalCommand, FinishedDialogPlacesTheSquareAsOneUndoStep) {
    FractalCommandDoc doc;
    setFractalCommandRunner(nullptr);
    EXPECT_FALSE(runFractal(doc.engine, &doc.state, nullptr)) << "no runner: greyed";
    setFractalCommandRunner(&runFractalDialog);

    pressFractalButtonWhenOpen(2);
    EXPECT_FALSE(runFractal(doc.engine, &doc.state, nullptr));
    EXPECT_EQ(doc.layer->childCount(), 0);

    pressFractalButtonWhenOpen(1);
    ASSERT_TRUE(runFractal(doc.engine, &doc.state, nullptr));
    ASSERT_EQ(doc.layer->childCount(), 1) << "the picture floats on the layer";
    const JQ::FBitmap* picture = doc.layer->child(0);
    EXPECT_EQ(picture->width, 60);
    EXPECT_EQ(picture->height, 60);
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
}

namespace {

// The progress the engine hands the main frame, and whether the wait cursor was up at each call.
class ProgressWatch : public BookShell {
  public:
    struct Call {
        int32_t total, done;
        bool waiting;
    };
    ProgressWatch() { setBookShell(this); }
    ~ProgressWatch() override { setBookShell(nullptr); }
    void showProgress(int32_t total, int32_t done) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        calls.push_back({total, done, cursor && cursor->shape() == Qt::WaitCursor});
    }
    std::vector<Call> calls;
};

}  // namespace

TEST(FractalCommand, TheFinalRenderShowsProgressARowAStepUnderTheWaitCursor) {
    FractalCommandDoc doc;  // 60 x 40: a 60-row square
    setFractalCommandRunner(&runFractalDialog);
    ProgressWatch watch;
    pressFractalButtonWhenOpen(1);
    ASSERT_TRUE(runFractal(doc.engine, &doc.state, nullptr));
    ASSERT_EQ(watch.calls.size(), 62u) << "begin, one a row, end";
    EXPECT_EQ(watch.calls.front().total, 60);
    EXPECT_EQ(watch.calls.front().done, 0);
    for (int32_t row = 1; row <= 60; ++row) {
        EXPECT_EQ(watch.calls[size_t(row)].total, 60) << row;
        EXPECT_EQ(watch.calls[size_t(row)].done, row) << row;
    }
    EXPECT_EQ(watch.calls.back().total, 0) << "cleared at the end";
    for (const ProgressWatch::Call& call : watch.calls) EXPECT_TRUE(call.waiting);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow again";
    EXPECT_EQ(doc.layer->childCount(), 1);
}

// The Select menu's dialogs in the running program, each opened from its menu and driven to OK
// with choices other than its defaults: ﾏｯﾃｨﾝｸﾞ takes a white or black matte or a fringe of the
// typed width out of the float (the saved picture read back pixel by pixel), is one undoable,
// recorded step and is offered only over a float; 境界をぼかす, 境界線, 拡張 and 縮小 take their
// numbers to the selection after refusing a number out of range; 選択範囲を表示ﾏｽｸにする asks
// afresh each time, on replacing. A paste lands on the picture when the view is larger than it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "books/shell/book_shell.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/app/dialog_show_watch.h"
#include "tests/ui/app/forwarding_book_shell.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/question_answerer.h"
#include "tests/ui/app/sweep_pinsel_support.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"

namespace {

using namespace sweeppinsel;

constexpr uint32_t kFromFloat = 33510, kSelectionBorder = 33512, kExtend = 33513, kShrink = 33514,
                   kToMask = 33517;
constexpr int kWhiteMatte = 1460, kBlackMatte = 1461, kFringe = 1462, kMatteWidth = 1463,
              kMatteTarget = 1464, kMaskReplace = 2943, kMaskAdd = 2944;

// Answers the first dialog that opens: each attempt types its texts (edits by id) and presses
// OK; an attempt the dialog refuses leaves it open for the next one, and a dialog still open
// after the last attempt (or given none) is cancelled. Radio buttons and check boxes of
// `clicked` get a click and lists of `chosen` their row before the first attempt. Keeps the
// caption and the radio buttons checked when the dialog showed.
class SelectDialogAnswer : public appuitest::DialogShowWatch {
  public:
    std::vector<std::map<int, QString>> attempts{{}};
    std::vector<int> clicked;
    std::map<int, int> chosen;
    QString title;
    std::vector<int> checkedAtShow;
    // controls whose enabled state at the show is kept
    std::vector<int> watched;
    std::map<int, bool> enabledAtShow;
    bool confirmed = false;

  protected:
    void answer(const QPointer<QDialog>& dialog) override {
        if (qobject_cast<QMessageBox*>(dialog.data())) return;  // the answerer's
        if (!dialog || !dialog->isVisible() || confirmed || !title.isEmpty()) return;
        title = dialog->windowTitle();
        for (QRadioButton* r : dialog->findChildren<QRadioButton*>())
            if (r->isChecked()) checkedAtShow.push_back(r->objectName().toInt());
        for (int id : watched)
            if (auto* w = dialog->findChild<QWidget*>(QString::number(id)))
                enabledAtShow[id] = w->isEnabled();
        for (int id : clicked)
            if (auto* b = dialog->findChild<QAbstractButton*>(QString::number(id)))
                b->click();
            else
                ADD_FAILURE() << "no button " << id << " in " << title.toStdString();
        for (const auto& [id, row] : chosen)
            if (auto* list = dialog->findChild<QComboBox*>(QString::number(id)))
                list->setCurrentIndex(row);
            else
                ADD_FAILURE() << "no list " << id << " in " << title.toStdString();
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(ok, nullptr);
        for (const auto& typed : attempts) {
            for (const auto& [id, text] : typed)
                if (auto* edit = dialog->findChild<QLineEdit*>(QString::number(id))) {
                    edit->selectAll();
                    edit->insert(text);
                } else {
                    ADD_FAILURE() << "no edit " << id << " in " << title.toStdString();
                }
            ok->click();  // a refusal's message is answered by the test's answerer
            if (!dialog || !dialog->isVisible()) {
                confirmed = true;
                return;
            }
        }
        dialog->reject();
    }
};

// The program's own shell, noting each turn of the wait cursor and whether a dialog was still
// open when it came up.
class WaitNotes : public appuitest::ForwardingBookShell {
  public:
    std::vector<bool> waits;
    bool dialogAtWait = false;

    void showWaitCursor(bool wait) override {
        waits.push_back(wait);
        if (wait && QApplication::activeModalWidget()) dialogAtWait = true;
        ForwardingBookShell::showWaitCursor(wait);
    }
};

class SelectMenuDialogsProgram : public SweepPinselTest {
  protected:
    // The program on `image` saved as a PNG; its document with the view active.
    CZudDoc* startOn(const QImage& image) {
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!doc || !view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return doc;
    }

    // Runs the command from the menu with its dialog answered; true when the dialog was
    // confirmed.
    bool runWith(CZudDoc* doc, uint32_t command, SelectDialogAnswer& answer) {
        EXPECT_TRUE(enabled(command)) << command;
        EXPECT_TRUE(route(command)) << command;
        EXPECT_TRUE(pumpUntil([doc] { return doc->busy == 0; }));
        return answer.confirmed;
    }

    QImage saved(CZudDoc* doc, const char* name) {
        const std::filesystem::path path = files() / name;
        doc->saveTo(path);
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_ARGB32);
    }

    // A new recorder, recording from now on.
    CMacro* startRecorder() {
        UZudEleMacro* book = recorderBook();
        if (!book || book->runCommand(kMacroNewRecorder) != 1) return nullptr;
        return book->rows().list().recorders.back().get();
    }
    static void stopRecorder() { recorderBook()->rows().stopRecording(); }

    // The recorded steps of the codes wanted, each with its block read as 32-bit ints.
    static std::vector<std::vector<int32_t>> recorded(const CMacro& recorder,
                                                      const std::vector<int32_t>& codes) {
        std::vector<std::vector<int32_t>> found;
        for (const auto& step : recorder.steps) {
            const CMacroBase* command = step->command();
            if (!command ||
                std::find(codes.begin(), codes.end(), command->getCode()) == codes.end())
                continue;
            std::vector<int32_t> row{command->getCode()};
            const std::span<const uint8_t> block = command->params();
            for (size_t i = 0; i + 4 <= block.size(); i += 4)
                row.push_back(int32_t(uint32_t(block[i]) | uint32_t(block[i + 1]) << 8 |
                                      uint32_t(block[i + 2]) << 16 | uint32_t(block[i + 3]) << 24));
            found.push_back(row);
        }
        return found;
    }
};

// A 40 x 30 picture, transparent around a 24 x 18 patch (8..31, 6..23): its one-pixel edge is
// half-covered white along the left and top and half-covered black along the right and bottom;
// inside it is opaque red with two opaque black columns, x = 9 and x = 10, rows 12 to 17, one
// and two pixels in from the edge, and one opaque black pixel deep inside at (20, 14), nine
// pixels in. Red has no share of white or black, so no matte touches it.
constexpr int kPatchLeft = 8, kPatchTop = 6, kPatchRight = 31, kPatchBottom = 23;
constexpr int kDeepX = 20, kDeepY = 14;
QImage fringedPatch() {
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    for (int y = kPatchTop; y <= kPatchBottom; ++y)
        for (int x = kPatchLeft; x <= kPatchRight; ++x) {
            if (x == kPatchLeft || y == kPatchTop)
                image.setPixel(x, y, qRgba(255, 255, 255, 128));
            else if (x == kPatchRight || y == kPatchBottom)
                image.setPixel(x, y, qRgba(0, 0, 0, 128));
            else if (((x == 9 || x == 10) && y >= 12 && y <= 17) || (x == kDeepX && y == kDeepY))
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
            else
                image.setPixel(x, y, qRgba(255, 0, 0, 255));
        }
    return image;
}

struct MattingCase {
    const char* name;
    int radio;
    const char* width;  // typed when not empty
    // the pixels whose colour is the matte and which lie where the choice works, worked out here
    // from the picture: white or black on the half-covered samples, or a fringe of the width
    // (the covered area's outline peeled that many times) against black
    bool (*removed)(int x, int y);
    std::vector<int32_t> block;  // width, mode, target
};

bool onWhiteEdge(int x, int y) {
    return (x == kPatchLeft || y == kPatchTop) && x <= kPatchRight && y <= kPatchBottom &&
           x >= kPatchLeft && y >= kPatchTop;
}
bool onBlackEdge(int x, int y) {
    return (x == kPatchRight || y == kPatchBottom) && !onWhiteEdge(x, y) && x >= kPatchLeft &&
           y >= kPatchTop;
}
bool inColumn(int x, int y) {
    return x == 9 && y >= 12 && y <= 17;
}

// Each choice of the matting dialog on a float of the whole picture: exactly the samples of the
// matte's colour where the choice works become transparent, everything else keeps its colour
// and coverage; the recorder keeps the dialog's block.
TEST_F(SelectMenuDialogsProgram, MattingTakesEachChoiceToTheFloat) {
    const MattingCase cases[] = {
        {"white matte", kWhiteMatte, "", onWhiteEdge, {1, 0, 0}},
        {"black matte", kBlackMatte, "", onBlackEdge, {1, 1, 0}},
        {"fringe of 2",
         kFringe,
         "2",
         [](int x, int y) { return onBlackEdge(x, y) || inColumn(x, y); },
         {2, 2, 2}},
        {"fringe of 3",
         kFringe,
         "3",
         [](int x, int y) { return onBlackEdge(x, y) || inColumn(x, y) || inColumn(x - 1, y); },
         {3, 2, 2}},
        // wider than half the patch: the band is all of it
        {"fringe of 64",
         kFringe,
         "64",
         [](int x, int y) {
             return onBlackEdge(x, y) || inColumn(x, y) || inColumn(x - 1, y) ||
                    (x == kDeepX && y == kDeepY);
         },
         {64, 2, 2}},
    };
    const QImage original = fringedPatch();
    for (const MattingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZudDoc* doc = startOn(original);
        ASSERT_NE(doc, nullptr);
        CMacro* recorder = startRecorder();
        ASSERT_NE(recorder, nullptr);
        ASSERT_TRUE(route(kSelectAll));
        ASSERT_TRUE(route(kToFloat));
        SelectDialogAnswer answer;
        answer.clicked = {c.radio};
        // 描画色 for the fringe: kept and recorded, though the matting does not read it
        if (c.radio == kFringe) answer.chosen = {{kMatteTarget, 2}};
        if (*c.width) answer.attempts = {{{kMatteWidth, QString::fromUtf8(c.width)}}};
        ASSERT_TRUE(runWith(doc, kMatting, answer));
        EXPECT_EQ(answer.title, QStringLiteral("ﾏｯﾃｨﾝｸﾞ"));
        stopRecorder();
        ASSERT_TRUE(route(kFromFloat));
        const QImage after = saved(doc, "matted.png");
        ASSERT_EQ(after.size(), original.size());
        int removed = 0;
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x) {
                const QRgb was = original.pixel(x, y), now = after.pixel(x, y);
                if (c.removed(x, y)) {
                    ++removed;
                    EXPECT_EQ(qAlpha(now), 0) << x << "," << y;
                } else if (qAlpha(was) != 0) {
                    EXPECT_EQ(now, was) << x << "," << y;
                } else {
                    EXPECT_EQ(qAlpha(now), 0) << x << "," << y;
                }
            }
        EXPECT_GT(removed, 0);
        std::vector<int32_t> step{614};
        step.insert(step.end(), c.block.begin(), c.block.end());
        EXPECT_EQ(recorded(*recorder, {614}), std::vector<std::vector<int32_t>>{step});
        stop();
    }
}

// Offered only over a float; a cancelled dialog changes nothing; a confirmed one works under the
// wait cursor, is one step that marks the document changed, and one Undo gives the float back as
// it was; the dialog opens
// on the last confirmed choice with the width and target live only for the fringe.
TEST_F(SelectMenuDialogsProgram, MattingIsOneUndoableStepOfferedOverAFloat) {
    CZudDoc* doc = startOn(fringedPatch());
    ASSERT_NE(doc, nullptr);
    const QImage original = saved(doc, "original.png");
    EXPECT_FALSE(enabled(kMatting)) << "no float";
    ASSERT_TRUE(route(kSelectAll));
    EXPECT_FALSE(enabled(kMatting)) << "a selection is no float";
    ASSERT_TRUE(route(kToFloat));
    ASSERT_TRUE(enabled(kMatting));
    doc->SetModifiedFlag(false);
    const int steps = doc->state.undo.undoCount();
    {
        SelectDialogAnswer cancel;
        cancel.attempts.clear();  // nothing is confirmed: the dialog is cancelled
        cancel.watched = {kMatteWidth, kMatteTarget};
        EXPECT_FALSE(runWith(doc, kMatting, cancel));
        EXPECT_EQ(cancel.checkedAtShow, std::vector<int>{kWhiteMatte}) << "white at first";
        EXPECT_EQ(cancel.enabledAtShow,
                  (std::map<int, bool>{{kMatteWidth, false}, {kMatteTarget, false}}));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->state.undo.undoCount(), steps);
    }
    {
        SelectDialogAnswer answer;
        answer.clicked = {kFringe};
        answer.attempts = {{{kMatteWidth, QStringLiteral("65")}},
                           {{kMatteWidth, QStringLiteral("0")}},
                           {{kMatteWidth, QStringLiteral("2")}}};
        appuitest::QuestionAnswerer ok(QMessageBox::Ok);
        WaitNotes notes;
        ASSERT_TRUE(runWith(doc, kMatting, answer));
        EXPECT_EQ(ok.texts,
                  std::vector<std::string>(2, "1 から 64 までの整数を入力してください。"));
        EXPECT_EQ(notes.waits, (std::vector<bool>{true, false}))
            << "the work under the wait cursor";
        EXPECT_FALSE(notes.dialogAtWait) << "once the dialog has closed";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow again";
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->state.undo.undoCount(), steps + 1);
    ASSERT_TRUE(route(57643));
    EXPECT_EQ(doc->state.undo.undoCount(), steps);
    ASSERT_TRUE(route(kFromFloat));
    EXPECT_EQ(saved(doc, "undone.png"), original) << "the float as it was";

    // The last confirmed choice comes back with its width and target live.
    ASSERT_TRUE(route(kSelectAll));
    ASSERT_TRUE(route(kToFloat));
    SelectDialogAnswer again;
    again.attempts.clear();
    again.watched = {kMatteWidth, kMatteTarget};
    EXPECT_FALSE(runWith(doc, kMatting, again));
    EXPECT_EQ(again.checkedAtShow, std::vector<int>{kFringe});
    EXPECT_EQ(again.enabledAtShow,
              (std::map<int, bool>{{kMatteWidth, true}, {kMatteTarget, true}}));
}

// The selection's value at a document pixel, 0 outside its channel.
uint16_t selectionAt(JQ::FBitmapRoot& root, int32_t x, int32_t y) {
    JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
    if (!channel) return 0;
    const int32_t cx = x - channel->offset.x, cy = y - channel->offset.y;
    if (cx < 0 || cy < 0 || cx >= channel->width || cy >= channel->height) return 0;
    return channel->getPixel({cx, cy});
}

struct AmountCase {
    const char* name;
    uint32_t command;
    const char* title;
    // the refused attempt, then the one taken
    std::map<int, QString> refused, taken;
    const char* refusal;
    std::vector<int32_t> step;  // the recorder's code and block
    // the selection on the middle row after the command, for a row first selected from l to r
    void (*check)(JQ::FBitmapRoot& root, int32_t y, int32_t l, int32_t r);
};

bool in(JQ::FBitmapRoot& root, int32_t x, int32_t y) {
    return selectionAt(root, x, y) >= 0x8000;
}

// 境界をぼかす, 境界線, 拡張 and 縮小 over a rectangle: a number out of range is refused with
// the framework's message and the dialog stays; the number taken reaches the selection, counted
// from the rectangle's edges as each command defines its amount; each is recorded with its block.
TEST_F(SelectMenuDialogsProgram, TheAmountDialogsTakeTheirNumbersToTheSelection) {
    const AmountCase cases[] = {
        {"feather 6",
         kFeather,
         "境界をぼかす",
         {{1430, "0"}},
         {{1430, "6"}},
         "1 から 100 までの整数を入力してください。",
         {610, 6},
         [](JQ::FBitmapRoot& root, int32_t y, int32_t l, int32_t) {
             EXPECT_EQ(selectionAt(root, l + 8, y), 0xFFFF) << "well inside";
             EXPECT_EQ(selectionAt(root, l - 8, y), 0) << "well outside";
             const uint16_t soft = selectionAt(root, l - 3, y);
             EXPECT_GT(soft, 0) << "three out: within a radius of 6";
             EXPECT_LT(soft, 0xFFFF);
         }},
        {"border 3 out, 2 in",
         kSelectionBorder,
         "境界線",
         {{1440, "101"}, {1441, "2"}},
         {{1440, "3"}, {1441, "2"}},
         "0 から 100 までの整数を入力してください。",
         {611, 3, 2},
         [](JQ::FBitmapRoot& root, int32_t y, int32_t l, int32_t r) {
             // grown by 3, less the rectangle shrunk by 2 + 1
             EXPECT_FALSE(in(root, l - 4, y));
             EXPECT_TRUE(in(root, l - 3, y));
             EXPECT_TRUE(in(root, l + 2, y));
             EXPECT_FALSE(in(root, l + 3, y));
             EXPECT_FALSE(in(root, (l + r) / 2, y));
             EXPECT_FALSE(in(root, r - 3, y));
             EXPECT_TRUE(in(root, r - 2, y));
             EXPECT_TRUE(in(root, r + 3, y));
             EXPECT_FALSE(in(root, r + 4, y));
         }},
        {"extend 4",
         kExtend,
         "拡張",
         {{1450, "17"}},
         {{1450, "4"}},
         "1 から 16 までの整数を入力してください。",
         {612, 4},
         [](JQ::FBitmapRoot& root, int32_t y, int32_t l, int32_t r) {
             EXPECT_FALSE(in(root, l - 5, y));
             EXPECT_TRUE(in(root, l - 4, y));
             EXPECT_TRUE(in(root, r + 4, y));
             EXPECT_FALSE(in(root, r + 5, y));
         }},
        {"shrink 2",
         kShrink,
         "縮小",
         {{1450, "x"}},
         {{1450, "2"}},
         "正の整数を入力してください。",
         {613, 2},
         [](JQ::FBitmapRoot& root, int32_t y, int32_t l, int32_t r) {
             EXPECT_FALSE(in(root, l + 1, y));
             EXPECT_TRUE(in(root, l + 2, y));
             EXPECT_TRUE(in(root, r - 2, y));
             EXPECT_FALSE(in(root, r - 1, y));
         }},
    };
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    CMacro* recorder = startRecorder();
    ASSERT_NE(recorder, nullptr);
    getCommandPanel().selectTool(kToolSelectRect);
    std::vector<std::vector<int32_t>> steps;
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (enabled(kDeselect)) {
            ASSERT_TRUE(route(kDeselect));
        }
        drag(30, 10, 70, 50);
        constexpr int32_t y = 30;
        int32_t l = -1, r = -1;
        for (int32_t x = 0; x < kPinselWidth; ++x)
            if (in(root, x, y)) {
                if (l < 0) l = x;
                r = x;
            }
        ASSERT_GT(r - l, 20) << "a rectangle is selected";
        SelectDialogAnswer answer;
        answer.attempts = {c.refused, c.taken};
        appuitest::QuestionAnswerer ok(QMessageBox::Ok);
        ASSERT_TRUE(runWith(doc, c.command, answer));
        EXPECT_EQ(answer.title, QString::fromUtf8(c.title));
        EXPECT_EQ(ok.texts, std::vector<std::string>{c.refusal});
        c.check(root, y, l, r);
        steps.push_back(c.step);
    }
    stopRecorder();
    EXPECT_EQ(recorded(*recorder, {610, 611, 612, 613}), steps);
}

// 拡張 and 縮小 look at each pixel's four neighbours only, never at the pixel itself: growing by
// one takes a lone selected pixel away and selects its neighbours; shrinking by one fills a hole
// of one pixel.
TEST_F(SelectMenuDialogsProgram, GrowingAndShrinkingByOneReadOnlyTheFourNeighbours) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    getCommandPanel().selectTool(kToolSelectRect);
    const auto select = [&](int32_t x, int32_t y, uint16_t v) {
        JQ::FBitmap* channel = root.selectionChannels.count > 0 ? root.plane(0) : nullptr;
        ASSERT_NE(channel, nullptr);
        channel->setPixel({x - channel->offset.x, y - channel->offset.y}, v, false);
    };
    const auto run = [&](uint32_t command, const char* amount) {
        SelectDialogAnswer answer;
        answer.attempts = {{{1450, QString::fromUtf8(amount)}}};
        ASSERT_TRUE(runWith(doc, command, answer));
    };

    drag(20, 10, 70, 50);
    select(40, 30, 0);
    ASSERT_FALSE(in(root, 40, 30));
    run(kShrink, "1");
    EXPECT_TRUE(in(root, 40, 30)) << "a hole of one pixel is filled";
    EXPECT_FALSE(in(root, 39, 30)) << "its neighbours each had an unselected neighbour";
    EXPECT_TRUE(in(root, 37, 30));

    ASSERT_TRUE(route(kDeselect));
    drag(20, 10, 70, 50);
    select(90, 30, 0xFFFF);
    ASSERT_TRUE(in(root, 90, 30)) << "the channel reaches the lone pixel";
    run(kExtend, "1");
    EXPECT_FALSE(in(root, 90, 30)) << "none of a lone pixel's neighbours is selected";
    EXPECT_TRUE(in(root, 89, 30) && in(root, 91, 30) && in(root, 90, 29) && in(root, 90, 31));
    EXPECT_FALSE(in(root, 89, 29));
}

// 選択範囲を表示ﾏｽｸにする: the first time the layer gets a mask of the selection without a
// question; over a mask it asks, on replacing each time, whatever was chosen before.
TEST_F(SelectMenuDialogsProgram, TheDisplayMaskQuestionOpensOnReplacingEachTime) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmap* layer = getPinsel().target;
    ASSERT_NE(layer, nullptr);
    auto maskAt = [&](int32_t x, int32_t y) {
        JQ::FBitmap* mask = layer->mask;
        return mask ? mask->getPixel({x - mask->offset.x, y - mask->offset.y}) : uint16_t(0xFFFF);
    };
    getCommandPanel().selectTool(kToolSelectRect);
    {
        drag(5, 5, 25, 25);
        SelectDialogAnswer none;
        none.attempts.clear();
        ASSERT_TRUE(enabled(kToMask));
        ASSERT_TRUE(route(kToMask));
        EXPECT_TRUE(none.title.isEmpty()) << "no question without a mask";
        ASSERT_NE(layer->mask, nullptr);
        EXPECT_EQ(maskAt(15, 15), 0xFFFF);
        EXPECT_EQ(maskAt(60, 15), 0);
    }
    {
        drag(50, 5, 70, 25);
        SelectDialogAnswer add;
        add.clicked = {kMaskAdd};
        ASSERT_TRUE(runWith(doc, kToMask, add));
        EXPECT_EQ(add.title, QStringLiteral("選択範囲を表示ﾏｽｸにする"));
        EXPECT_EQ(add.checkedAtShow, std::vector<int>{kMaskReplace});
        EXPECT_EQ(maskAt(15, 15), 0xFFFF) << "added to";
        EXPECT_EQ(maskAt(60, 15), 0xFFFF);
    }
    {
        drag(5, 35, 25, 55);
        SelectDialogAnswer plain;  // OK as it opens
        ASSERT_TRUE(runWith(doc, kToMask, plain));
        EXPECT_EQ(plain.checkedAtShow, std::vector<int>{kMaskReplace}) << "not the last choice";
        EXPECT_EQ(maskAt(15, 45), 0xFFFF);
        EXPECT_EQ(maskAt(15, 15), 0) << "replaced";
        EXPECT_EQ(maskAt(60, 15), 0);
    }
}

// Paste puts the copy at the centre of what the view shows: with the view larger than the
// picture, the picture is shown centred and the copy of the whole picture lands on it.
TEST_F(SelectMenuDialogsProgram, APasteLandsOnThePictureWhenTheViewIsLarger) {
    CZudDoc* doc = start();
    ASSERT_NE(doc, nullptr);
    QMdiSubWindow* child = nullptr;
    for (QWidget* w = view; w && !child; w = w->parentWidget())
        child = qobject_cast<QMdiSubWindow*>(w);
    ASSERT_NE(child, nullptr);
    child->showMaximized();
    ASSERT_TRUE(pumpUntil([&] {
        return view->centringOffset().x < -20 && view->centringOffset().y < -20;
    })) << "the view is larger than the picture";
    ASSERT_TRUE(route(kSelectAll));
    ASSERT_TRUE(route(kCopy));
    ASSERT_TRUE(route(kDeselect));
    ASSERT_TRUE(enabled(kPaste));
    ASSERT_TRUE(route(kPaste));
    JQ::FBitmapRoot& root = *doc->state.root;
    ASSERT_EQ(root.editList.count, 1);
    const JQ::FBitmap* pasted = root.editList[0];
    EXPECT_NEAR(pasted->offset.x, 0, 1) << "centred on the picture";
    EXPECT_NEAR(pasted->offset.y, 0, 1);
}

}  // namespace

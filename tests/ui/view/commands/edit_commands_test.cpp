// The Edit and Select commands on a real document in the main window: enabling through the
// routing, each image change one undo step that restores the pixels, the dialog workers through
// their parameter blocks (the dialogs stand in as runners), refused recorder steps and the
// recorded steps.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/dialog_params/edit_paint_dlg_params.h"
#include "app/dialog_params/select_new_mask_params.h"
#include "app/env/dialog_data.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "engine/pinsel/aid.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_app.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/edit_worker_support.h"
#include "ui/view/commands/fill_compositor.h"
#include "ui/view/commands/view_command_table.h"
#include "ui/view/commands/view_commands.h"
#include "ui/view/zud_view.h"

namespace {

// Menu command ids, the numbers that enabled() and route() take. Step codes are a second
// numbering, taken by play(): a fill is routed as kFill and played as 210, yet the recorder stores
// it under kFill in both cases.
constexpr uint32_t kFillAgain = 33107, kEditBorder = 33108;
constexpr uint32_t kInvert = 33504, kColourRange = 33505;
constexpr uint32_t kToNewLayer = 33516;
// The dialog templates whose runners TearDown removes. A test that installs a runner under another
// id must add the id here, because the runners capture test locals by reference and would
// otherwise outlive them.
constexpr int32_t kDialogTemplates[] = {166, 167, 164, 153, 154, 155, 620, 168, 657};

// A function-local static, so the lambda that start() installs as showStop needs no capture to
// reach it. It is shared by all tests in the process and therefore cleared in SetUp.
std::vector<std::string>& editStopMessages() {
    static std::vector<std::string> messages;
    return messages;
}

// Each entry is the recorded command id with a copy of its parameter block; a step recorded with a
// null block gets an empty vector.
std::vector<std::pair<int32_t, std::vector<uint8_t>>>& recordedSteps() {
    static std::vector<std::pair<int32_t, std::vector<uint8_t>>> steps;
    return steps;
}

// Packs the values as a recorder block, four bytes each with the lowest first: 100 becomes 64 00
// 00 00 and -1 becomes four FF bytes. The cast to unsigned comes before the shift so that negative
// values shift in zeros.
std::vector<uint8_t> le32Block(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    return out;
}

// The colour-range block: kind, an unset colour (model 0, RGB 0, floats -1, inks -1),
// tolerance, mode.
std::vector<uint8_t> colourRangeBlock(int32_t kind, int32_t tolerance, int32_t mode) {
    const int32_t minusOne = static_cast<int32_t>(0xBF800000u);  // -1.0f
    // Fourteen values, so 56 bytes: kind, model, three RGB channels, three floats, four inks,
    // tolerance and mode. The floats travel as their bit patterns, which is why they can share the
    // integer list.
    return le32Block(
        {kind, 0, 0, 0, 0, minusOne, minusOne, minusOne, -1, -1, -1, -1, tolerance, mode});
}

// An action that stays pending, as a float transformation does until it is committed.
class StayingAid : public JQ::Pinsel::Aid {
  public:
    using Aid::Aid;
    // Points at a flag owned by the test, which must outlive the action. The flag can still be
    // read once the engine has let go of the action.
    bool* committed = nullptr;
    // Only raises the flag: no pixels change and no undo step is pushed, so a test can tell the
    // commit apart from an undo by the step count.
    void commit(JQ::Pinsel::Engine&) override {
        if (committed) *committed = true;
    }
};

// Filler for the undo ring. Its undo does nothing, so undoing one moves the ring's position and
// leaves the document alone.
class NoteUndo : public UZudUndoBase {
  public:
    void undo() override {}
};

class EditCommandsTest : public appuitest::PrivateFoldersTest {
  protected:
    // The two lists are process-wide statics, so leftovers of an earlier test have to go before
    // this one counts messages or steps.
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        editStopMessages().clear();
        recordedSteps().clear();
    }
    // Runners, book hooks, the colour lookup and the recorder hooks go first, since several of
    // them capture the fixture or locals of the test body. The program is then ended and destroyed
    // while the fixture's members still exist, and the base class cleans up last. A test that
    // failed before creating the program has no app, hence the check.
    void TearDown() override {
        for (int32_t id : kDialogTemplates) setViewDialogRunner(id, {});
        editBookHooks() = {};
        setFillColourLookup({});
        docHost().isRecording = nullptr;
        docHost().appendRecorderStep = nullptr;
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // 48 x 32: red on the left half, blue on the right.
    std::filesystem::path picture(const std::string& name) {
        // The colour changes between columns 23 and 24, and the tests probe these two columns to
        // catch a selection that is off by one.
        QImage image(48, 32, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, x < 24 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        const std::filesystem::path path = files() / name;
        // Qt picks the format from the file name's suffix. PNG is lossless, so the pure red and
        // blue come back exactly. A failed save is reported, but the path is still returned.
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    // Starts the whole program with the picture on its command line, so the document is opened by
    // the normal startup. The result is null when InitInstance fails or the active document is not
    // a CZudDoc, so each test asserts on it before using doc or view().
    CZudDoc* start() {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                         QString::fromStdString(picture("a.png").string())};
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments(line);
        if (!app->InitInstance()) return nullptr;
        // Set after InitInstance, so the list receives only messages raised from here on, by the
        // commands under test.
        docHost().showStop = [](const std::string& text, const std::string&) {
            editStopMessages().push_back(text);
        };
        doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        return doc;
    }

    // Makes the program believe that the recorder is running. Each step's block is copied into a
    // vector, so later comparisons do not depend on the caller's buffer.
    void recordSteps() {
        docHost().isRecording = [] { return true; };
        docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
            recordedSteps().emplace_back(
                id, block ? std::vector<uint8_t>(block, block + size) : std::vector<uint8_t>{});
        };
    }

    // Green for every colour choice.
    void paintGreen() {
        // The null second source means that there is no tone source. The lookup captures the
        // fixture, so TearDown has to replace it before green is gone.
        setFillColourLookup([this](int32_t) { return FillPaintSources{&green, nullptr}; });
    }

    CZudView& view() { return *dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView()); }
    bool enabled(uint32_t id) { return app->m_pMainWnd->queryCommand(id).enabled(); }
    bool route(uint32_t id) { return app->m_pMainWnd->routeCommand(id); }
    // Replays a step straight on the view, without asking whether the command is enabled. With
    // show left false the worker takes its settings from the block instead of a dialog.
    int play(int32_t code, std::vector<uint8_t> block, bool show = false) {
        return playViewMacroStep(view(), code, ViewWorkerCall{show, false, block});
    }
    // The number of steps that can be undone: it rises by one with each new step and falls by one
    // with each undo.
    int steps() { return doc->state.undo.undoCount(); }

    // The document as its 8-bit file: the pixels exactly.
    QImage pixels() {
        // Each snapshot gets its own file, snap1.png, snap2.png and so on, so none overwrites
        // another. Bringing them all to RGB32 lets two snapshots be compared with == and keeps
        // alpha out of the comparison.
        const std::filesystem::path path = files() / ("snap" + std::to_string(++snaps) + ".png");
        doc->saveTo(path);
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
    }

    // Full green in 16 bits per channel, which reads back from the 8-bit file as 0x00FF00.
    JQ::FBitmapSimpleColor green{JQ::FColor16(0, 0xFFFF, 0, 0xFFFF)};
    std::unique_ptr<CZudApp> app;
    // Not owned: the document belongs to the running program and must not be used once app is
    // reset.
    CZudDoc* doc = nullptr;
    int snaps = 0;
};

TEST_F(EditCommandsTest, EnablingFollowsTheSelectionTheFloatsAndTheDialogs) {
    ASSERT_NE(start(), nullptr);
    // The program installs its dialogs; the commands are first seen without them.
    for (int32_t id : kDialogTemplates) setViewDialogRunner(id, {});
    struct Case {
        uint32_t id;
        bool enabled;
        const char* why;
    };
    const Case fresh[] = {
        {kSelectAll, true, "a target in a document tree"},
        {kInvert, false, "nothing selected"},
        {kUndo, false, "nothing to undo"},
        {kRedo, false, "nothing to redo"},
        {kFillAgain, false, "as Fill: no fill can be confirmed before its dialog exists"},
        {kFill, false, "its dialog has not come yet"},
        {kColourRange, false, "its dialog has not come yet"},
        {kMatting, false, "no float, no dialog"},
        {kPasteNewLayer, false, "nothing on the clipboard"},
        {kToNewLayer, false, "nothing selected"},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide the others; the reason in the row
    // is printed with the id.
    for (const Case& c : fresh) EXPECT_EQ(enabled(c.id), c.enabled) << c.id << ": " << c.why;
    // Select all is an undo step itself, which is why kUndo turns up as enabled in the next table.
    ASSERT_TRUE(route(kSelectAll));
    const Case selected[] = {
        {kInvert, true, "a selection"},
        {kDeselect, true, "a selection"},
        {kToFloat, true, "a selection over pixels"},
        {kUndo, true, "select all is a step"},
        {kEditBorder, false, "its dialog has not come yet"},
        {kFeather, false, "its dialog has not come yet"},
        {kToNewLayer, true, "a selection over pixels, the layer book adds the layer"},
    };
    for (const Case& c : selected) EXPECT_EQ(enabled(c.id), c.enabled) << c.id << ": " << c.why;
    // These runners are never called here, because no dialog command is routed. That they are
    // installed is enough to enable the commands.
    for (int32_t id : kDialogTemplates)
        setViewDialogRunner(id, [](CZudView&, DialogParams&) { return true; });
    for (uint32_t id :
         {kFill, kFillAgain, kEditBorder, kColourRange, kFeather, 33512u, 33513u, 33514u})
        EXPECT_TRUE(enabled(id)) << id << " with its dialog";
    // Matting needs both its dialog and a float. The dialog is there now, so only the missing
    // float can keep it off, and kToFloat switches it on.
    EXPECT_FALSE(enabled(kMatting)) << "no float";
    ASSERT_TRUE(route(kToFloat));
    EXPECT_TRUE(enabled(kMatting)) << "a float";
}

TEST_F(EditCommandsTest, FillFromItsBlockIsOneStepThatUndoAndRedoRestoreExactly) {
    ASSERT_NE(start(), nullptr);
    paintGreen();
    recordSteps();
    // Routed before the counts and pixels are taken, so the select-all step is not counted as part
    // of the fill.
    ASSERT_TRUE(route(kSelectAll));
    const QImage before = pixels();
    const int stepsBefore = steps();
    // Four values: colour choice, opacity in percent, blend index and protected transparency.
    const std::vector<uint8_t> block = le32Block({0, 100, 0, 0});
    EXPECT_EQ(play(210, block), kCommandDone);
    EXPECT_EQ(steps(), stepsBefore + 1);
    const QImage filled = pixels();
    // Opposite corners of each half, so both the red and the blue part are shown to be covered up
    // to their edges.
    for (QPoint p : {QPoint(0, 0), QPoint(23, 31), QPoint(24, 0), QPoint(47, 31)})
        EXPECT_EQ(filled.pixel(p) & 0xFFFFFF, 0x00FF00u) << p.x() << "," << p.y();
    ASSERT_EQ(recordedSteps().size(), 2u);  // select all, then the fill with its block
    EXPECT_EQ(recordedSteps()[0].first, int32_t(kSelectAll));
    // The step was played as 210 but is recorded under kFill, with the same 16 bytes that it was
    // given.
    EXPECT_EQ(recordedSteps()[1], std::make_pair(int32_t(kFill), block));
    ASSERT_TRUE(route(kUndo));
    EXPECT_EQ(pixels(), before);
    ASSERT_TRUE(route(kRedo));
    // Compared with the snapshot taken after the fill, so redo has to bring back the exact pixels
    // and not just the step count.
    EXPECT_EQ(pixels(), filled);
}

TEST_F(EditCommandsTest, FillAtHalfOpacityMixesAndProtectedTransparencyStillPaintsOpaquePixels) {
    ASSERT_NE(start(), nullptr);
    paintGreen();
    ASSERT_TRUE(route(kSelectAll));
    // The last value protects transparency. The picture is opaque everywhere, so the protection
    // must not hold back any paint.
    EXPECT_EQ(play(210, le32Block({0, 50, 0, 1})), kCommandDone);
    const QImage mixed = pixels();
    // normal blend with a = 32639 / 65535 over opaque red and blue
    const double a = 32639.0 / 65535.0;
    // One level of slack for rounding. 50 percent gives 50 * 255 / 100 = 127 and 127 * 257 =
    // 32639, so a is 127 / 255: green should be near 127 and the old colour near 128.
    const auto near = [](int got, double want) { return std::abs(got - want) <= 1.0; };
    const QRgb left = mixed.pixel(3, 3), right = mixed.pixel(40, 3);
    EXPECT_TRUE(near(qRed(left), 255 * (1 - a))) << qRed(left);
    EXPECT_TRUE(near(qGreen(left), 255 * a)) << qGreen(left);
    EXPECT_TRUE(near(qBlue(right), 255 * (1 - a))) << qBlue(right);
    EXPECT_TRUE(near(qGreen(right), 255 * a)) << qGreen(right);
    // 0 percent paints nothing
    const int stepsBefore = steps();
    EXPECT_EQ(play(210, le32Block({0, 0, 0, 0})), kCommandDone);
    EXPECT_EQ(pixels(), mixed);
    // Either no step or one step that changes nothing is accepted; only the unchanged pixels are
    // required.
    EXPECT_LE(steps(), stepsBefore + 1);
}

TEST_F(EditCommandsTest, ACancelledDialogChangesAndRecordsNothingAndFillAgainRepeatsTheLastOK) {
    ASSERT_NE(start(), nullptr);
    paintGreen();
    recordSteps();
    ASSERT_TRUE(route(kSelectAll));
    // Drops the select-all entry, so that index 0 below is the first confirmed fill.
    recordedSteps().clear();
    bool ok = false;
    int asked = 0;
    // The runner writes its settings before it answers, so the cancelled round also hands back a
    // filled-in block, which the command has to discard. The locals ok and asked are captured by
    // reference, and the test switches from Cancel to OK by changing ok.
    setViewDialogRunner(EditPaintDlgParams::kTemplateId, [&](CZudView&, DialogParams& params) {
        ++asked;
        auto& fill = dynamic_cast<EditPaintDlgParams&>(params);
        fill.opacity = 100;
        fill.blend = 0;
        return ok;
    });
    // The engine's own compositor, given values that this fill would not leave behind: normal
    // blend at 100 percent means mode 1 and opacity 0xFFFF. A cancelled dialog that had already
    // applied its settings would show up here.
    JQ::Pinsel::ComposeBitmap& own = engineFillCompose(view().getPinsel());
    own.mode = 5;
    own.opacity = 1234;
    const QImage before = pixels();
    const int stepsBefore = steps();
    ASSERT_TRUE(enabled(kFill));
    ASSERT_TRUE(route(kFill));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_TRUE(recordedSteps().empty());
    EXPECT_EQ(own.mode, 5) << "the compositor is left as it was";
    EXPECT_EQ(own.opacity, 1234);

    ok = true;
    ASSERT_TRUE(route(kFill));
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(pixels().pixel(3, 3) & 0xFFFFFF, 0x00FF00u);
    // Undone first, so the green found after Fill again can only come from the second fill.
    ASSERT_TRUE(route(kUndo));
    // Fill again shows no dialog, runs the confirmed settings and records a fill
    ASSERT_TRUE(route(kFillAgain));
    // Still 2, one cancelled and one confirmed round: Fill again did not open the dialog a third
    // time.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(pixels().pixel(40, 3) & 0xFFFFFF, 0x00FF00u);
    // the fill, the undo, the fill again
    ASSERT_EQ(recordedSteps().size(), 3u);
    EXPECT_EQ(recordedSteps()[1].first, int32_t(kUndo));
    // Fill again leaves an entry identical to that of the ordinary fill, so a playback needs no
    // notion of the last confirmed settings.
    EXPECT_EQ(recordedSteps()[2], recordedSteps()[0]);
    EXPECT_EQ(recordedSteps()[2].first, int32_t(kFill));
    EXPECT_EQ(recordedSteps()[2].second, le32Block({0, 100, 0, 0}));
}

TEST_F(EditCommandsTest, RecordedStepsOutsideTheirDialogsRangeAreRefusedAndRunNothing) {
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(route(kSelectAll));
    // Matting is refused without a float, so one is made here. The matting rows below then fail
    // for their blocks and not for a missing float.
    ASSERT_TRUE(route(kToFloat));
    const QImage before = pixels();
    const int stepsBefore = steps();
    struct Case {
        int32_t code;
        std::vector<uint8_t> block;
        const char* why;
    };
    // Most values lie just past an end of their range, such as 101 percent or a feather radius of
    // 0, so a limit that moves by one is noticed. The 12-byte block holds valid values but lacks
    // the fourth.
    const Case cases[] = {
        {210, le32Block({0, 101, 0, 0}), "fill opacity 101"},
        {210, le32Block({4, 100, 0, 0}), "fill colour choice 4"},
        {210, le32Block({0, 100, 0}), "a 12-byte fill block"},
        {211, le32Block({0, 0, 100, 0, 0, 0}), "border width 0"},
        {211, le32Block({17, 0, 100, 0, 0, 0}), "border width 17"},
        {211, le32Block({1, 3, 100, 0, 0, 0}), "border position 3"},
        {603, colourRangeBlock(12, 0, 0), "colour-range kind 12"},
        {603, colourRangeBlock(0, 201, 0), "tolerance 201"},
        {603, colourRangeBlock(0, 0, 3), "colour-range mode 3"},
        {610, le32Block({0}), "feather radius 0"},
        {610, le32Block({101}), "feather radius 101"},
        {611, le32Block({101, 0}), "selection border outer 101"},
        {612, le32Block({17}), "expand by 17"},
        {613, le32Block({0}), "contract by 0"},
        {614, le32Block({65, 2, 0}), "matting width 65"},
        {614, le32Block({5, 3, 0}), "matting mode 3"},
        {118, {}, "load into the selection without a path"},
        {212, {}, "no worker"},
        {213, {}, "no worker"},
        {214, {}, "no worker"},
        {405, {}, "no worker"},
        {604, {}, "no worker"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the comparison below demands exactly one message per refused
        // step.
        editStopMessages().clear();
        EXPECT_EQ(play(c.code, c.block), kCommandNotApplicable) << c.why;
        EXPECT_EQ(editStopMessages(), std::vector<std::string>{kCannotContinueMessage}) << c.why;
    }
    // Checked once after all rows: not one of the refused steps may have left an undo step or a
    // changed pixel.
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(pixels(), before);
}

// A view step whose code the view does not know (a damaged or foreign recorder) ends the
// playback without a message, through the program's own routing of recorded view steps; one
// that cannot be replayed still says so.
TEST_F(EditCommandsTest, ViewStepsOfUnknownCodesEndSilently) {
    ASSERT_NE(start(), nullptr);
    const QImage before = pixels();
    const int stepsBefore = steps();
    for (int32_t code : {0, 1, 299, 399, 699, 9999, -5}) {
        // Keeps the list honest: if one of these codes is given a row in the command table, the
        // test stops here instead of checking a known command.
        ASSERT_EQ(viewCommandRowOfCode(code), nullptr) << code;
        editStopMessages().clear();
        EXPECT_EQ(dispatchMacroStep(kMacroView, code, false, false, {}), kCommandNotApplicable)
            << code;
        EXPECT_TRUE(editStopMessages().empty()) << code;
    }
    editStopMessages().clear();
    // The answer is the same as for an unknown code, so the message is the only thing that tells
    // the two cases apart.
    EXPECT_EQ(dispatchMacroStep(kMacroView, 405, false, false, {}), kCommandNotApplicable);
    EXPECT_EQ(editStopMessages(), std::vector<std::string>{kCannotContinueMessage});
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(pixels(), before);
}

TEST_F(EditCommandsTest, UndoCommitsAPendingActionFirstAndRedoWrapsAtTheLastSlot) {
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(route(kSelectAll));
    const int stepsBefore = steps();
    UZudPinsel& engine = view().getPinsel();
    bool committed = false;
    // Handed to the engine by runAid and not deleted here. After the commit the test reads only
    // its own flag and does not touch the action again.
    auto* pending = new StayingAid(&doc->state);
    pending->committed = &committed;
    engine.runAid(pending, 0);
    ASSERT_EQ(engine.pendingAid(), pending);
    const ViewCommandRow* undo = viewCommandRowOfId(kUndo);
    ASSERT_NE(undo, nullptr);
    // The first call spends itself on committing the pending action and answers not applicable.
    // Only the second call takes back the select-all step, so one press never does both.
    EXPECT_EQ(undo->worker(view(), ViewWorkerCall{}), kCommandNotApplicable);
    EXPECT_TRUE(committed);
    EXPECT_EQ(engine.pendingAid(), nullptr);
    EXPECT_EQ(steps(), stepsBefore) << "nothing undone";
    EXPECT_EQ(undo->worker(view(), ViewWorkerCall{}), kCommandDone);
    EXPECT_EQ(steps(), stepsBefore - 1);

    UndoRing& ring = doc->state.undo;
    ring.clear();
    // Filling all the slots brings the position round to 0. One undo steps back over the seam to
    // 1999, the last slot, and the redo has to continue at 0 instead of running on to 2000.
    for (int i = 0; i < UndoRing::kSlots; ++i) ring.push(std::make_unique<NoteUndo>());
    ASSERT_TRUE(ring.undo());
    ASSERT_EQ(ring.current(), 1999);
    EXPECT_EQ(viewCommandRowOfId(kRedo)->worker(view(), ViewWorkerCall{}), kCommandDone);
    EXPECT_EQ(ring.current(), 0);
    EXPECT_EQ(ring.redoCount(), 0);
    // The single undone entry has been redone, so a further redo finds nothing, even though the
    // ring is full of entries.
    EXPECT_EQ(viewCommandRowOfId(kRedo)->worker(view(), ViewWorkerCall{}), kCommandNotApplicable);
}

TEST_F(EditCommandsTest, ColourRangeSelectsTheRedHalfThatAFillThenPaints) {
    ASSERT_NE(start(), nullptr);
    paintGreen();
    // kind 2: "赤色系", tolerance 0, new selection
    EXPECT_EQ(play(603, colourRangeBlock(2, 0, 0)), kCommandDone);
    // No select all comes before this: the colour range makes the selection by itself, and the
    // fill is confined to it.
    EXPECT_EQ(play(210, le32Block({0, 100, 0, 0})), kCommandDone);
    const QImage after = pixels();
    EXPECT_EQ(after.pixel(3, 3) & 0xFFFFFF, 0x00FF00u);
    // Columns 23 and 24 lie on either side of the colour change, so the selection has to end
    // exactly between them.
    EXPECT_EQ(after.pixel(23, 31) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(after.pixel(24, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(after.pixel(47, 31) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(EditCommandsTest, ABorderOfTheWholeImagePaintsItsInnerPartOnly) {
    ASSERT_NE(start(), nullptr);
    paintGreen();
    ASSERT_TRUE(route(kSelectAll));
    const QImage before = pixels();
    const int stepsBefore = steps();
    // width 5 centred: 2 outside (beyond the image) and 3 inside
    EXPECT_EQ(play(211, le32Block({5, 0, 100, 0, 0, 0})), kCommandDone);
    EXPECT_EQ(steps(), stepsBefore + 1);
    const QImage after = pixels();
    // Three columns inside each edge are painted: 0 to 2 on the left and 45 to 47 on the right.
    // Columns 3 and 44 are the first to keep their colour, and rows 2 and 3 show the same limit at
    // the top.
    for (int x : {0, 2, 45, 47}) EXPECT_EQ(after.pixel(x, 15) & 0xFFFFFF, 0x00FF00u) << x;
    EXPECT_EQ(after.pixel(3, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(after.pixel(44, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(after.pixel(20, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(after.pixel(20, 3) & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(route(kUndo));
    EXPECT_EQ(pixels(), before);
}

TEST_F(EditCommandsTest, PasteLandsAtTheClientCentreAsOneStep) {
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(route(kSelectAll));
    ASSERT_TRUE(route(kCopy));
    ASSERT_TRUE(route(kDeselect));
    const QImage before = pixels();
    const int stepsBefore = steps();
    ASSERT_TRUE(enabled(kPaste));
    ASSERT_TRUE(route(kPaste));
    EXPECT_EQ(steps(), stepsBefore + 1);
    // The pasted picture arrives as a float in the root's edit list and is not merged into the
    // layer.
    ASSERT_EQ(doc->state.root->editList.count, 1);
    const JQ::FBitmap* pasted = doc->state.root->editList[0];
    CZudView& v = view();
    // the client centre as shown: a picture smaller than the client is centred in it
    const TmpPoint centre =
        v.clientToDocF(v.deviceToLogical(ViewPoint{v.clientWidth() / 2, v.clientHeight() / 2}));
    // The copy is 48 x 32, so its centre is 24 right of and 16 below its offset. One pixel of
    // slack allows for rounding the offset to whole pixels.
    EXPECT_NEAR(pasted->offset.x + pasted->width / 2.0, centre.x, 1.0);
    EXPECT_NEAR(pasted->offset.y + pasted->height / 2.0, centre.y, 1.0);
    ASSERT_TRUE(route(kUndo));
    // The float has left the list, so pasted must not be read from here on.
    EXPECT_EQ(doc->state.root->editList.count, 0);
    EXPECT_EQ(pixels(), before);
}

TEST_F(EditCommandsTest, NewLayersFromTheSelectionAndThePasteAreOneStepEach) {
    ASSERT_NE(start(), nullptr);
    // the layer book: a transparent layer above the current one, made current
    editBookHooks().addNewLayer = [this](CZudView& v) {
        ZudDocImageState& state = doc->state;
        // The action takes over the released layer; added is kept only to find the layer again by
        // its address.
        auto layer = createRgbLayer(48, 32, true, false, 8);
        JQ::FBitmap* added = layer.get();
        v.getPinsel().runAid(new JQ::Pinsel::AidTreeIns(&state, state.folder, layer.release(), 0),
                             0);
        // The index of the new layer is looked up instead of assumed. Selecting it makes it the
        // engine's target, which the answer below checks, so a failed insertion is reported as not
        // applicable.
        for (int32_t i = 0; i < state.folder->childCount(); ++i)
            if (state.folder->child(i) == added) state.selectLayer(i, 0);
        return v.getPinsel().target == added ? kCommandDone : kCommandNotApplicable;
    };
    const int32_t layers = doc->state.folder->childCount();
    ASSERT_TRUE(route(kSelectAll));
    const QImage before = pixels();
    const int stepsBefore = steps();
    ASSERT_TRUE(enabled(kToNewLayer));
    ASSERT_TRUE(route(kToNewLayer));
    EXPECT_EQ(doc->state.folder->childCount(), layers + 1);
    // The hook runs an action of its own to insert the layer, and the command then puts the pixels
    // on it. Both must end up in one step, or a single undo would leave an empty layer behind.
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(pixels(), before) << "the copy lies over the same pixels";
    ASSERT_TRUE(route(kUndo));
    EXPECT_EQ(doc->state.folder->childCount(), layers);
    // the layer book makes the remaining layer current again after an undo; here the test does
    doc->state.reselectTarget();

    ASSERT_TRUE(route(kCopy));
    const int stepsBeforePaste = steps();
    ASSERT_TRUE(enabled(kPasteNewLayer));
    ASSERT_TRUE(route(kPasteNewLayer));
    EXPECT_EQ(doc->state.folder->childCount(), layers + 1);
    // The same rule for the paste: the layer and the pasted pixels are undone together.
    EXPECT_EQ(steps(), stepsBeforePaste + 1);
    ASSERT_TRUE(route(kUndo));
    EXPECT_EQ(doc->state.folder->childCount(), layers);
    EXPECT_EQ(pixels(), before);
}

TEST_F(EditCommandsTest, TheSelectionReplacesOrAddsToTheDisplayMaskInOneUndoableStep) {
    ASSERT_NE(start(), nullptr);
    constexpr uint32_t kToMask = 33517;
    JQ::FBitmap* layer = view().getPinsel().target;
    ASSERT_NE(layer, nullptr);
    // The mask is set directly on the layer before the steps are counted. With 0 everywhere, a
    // value of 0xFFFF found later can only come from the command.
    ASSERT_EQ(renewMask(layer, 0), 1);  // everything hidden
    int32_t choice = 0;
    bool ok = true;
    // The runner reads choice and ok at each call, so the same one serves the cancelled and the
    // confirmed round.
    setViewDialogRunner(657, [&](CZudView&, DialogParams& params) {
        dynamic_cast<SelectNewMaskParams&>(params).choice = choice;
        return ok;
    });
    // red: the left half
    ASSERT_EQ(play(603, colourRangeBlock(2, 0, 0)), kCommandDone);
    const QImage hidden = pixels();
    const int stepsBefore = steps();
    ok = false;
    ASSERT_TRUE(enabled(kToMask));
    ASSERT_TRUE(route(kToMask));
    EXPECT_EQ(steps(), stepsBefore) << "cancelled";
    EXPECT_EQ(pixels(), hidden);
    ok = true;
    ASSERT_TRUE(route(kToMask));
    EXPECT_EQ(steps(), stepsBefore + 1);
    ASSERT_NE(layer->mask, nullptr);
    // The red half was selected, so x = 3 becomes fully shown while x = 40 stays hidden.
    EXPECT_EQ(layer->mask->getPixel({3, 3}), 0xFFFF) << "replaced by the selection";
    EXPECT_EQ(layer->mask->getPixel({40, 3}), 0);
    // Invert needs a selection, so its being disabled proves that the command has let go of it.
    EXPECT_FALSE(enabled(kInvert)) << "the selection is released";
    ASSERT_TRUE(route(kUndo));
    EXPECT_EQ(steps(), stepsBefore);
    // Read through layer again and not through a kept mask pointer, since the undo may put back a
    // different mask object.
    EXPECT_EQ(layer->mask->getPixel({3, 3}), 0);
    EXPECT_EQ(pixels(), hidden);
}

TEST_F(EditCommandsTest, MattingAFloatFromItsBlockIsOneStep) {
    ASSERT_NE(start(), nullptr);
    ASSERT_TRUE(route(kSelectAll));
    ASSERT_TRUE(route(kToFloat));
    const int stepsBefore = steps();
    // Width 3 and mode 2, the mode in which the width from the block is used; modes 0 and 1 work
    // with a fixed width.
    EXPECT_EQ(play(614, le32Block({3, 2, 0})), kCommandDone);
    EXPECT_EQ(steps(), stepsBefore + 1);
}

TEST_F(EditCommandsTest, TheRecorderPlaysViewStepsOnTheActiveView) {
    ASSERT_NE(start(), nullptr);
    const int stepsBefore = steps();
    // Step code 600 selects everything: it adds one undo step and enables Invert.
    EXPECT_EQ(dispatchMacroStep(kMacroView, 600, false, false, {}), kMacroPlayDone);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_TRUE(enabled(kInvert)) << "everything is selected now";
    // a file loaded into the selection from the step's path
    const std::filesystem::path path = picture("b.png");
    const std::string text = path.string();
    // The block is the path's bytes, a terminating zero and zeros up to 260 bytes. The path has to
    // stay below 260 bytes, because resize would otherwise cut off the terminator.
    std::vector<uint8_t> block(text.begin(), text.end());
    block.push_back(0);
    block.resize(260, 0);
    EXPECT_EQ(dispatchMacroStep(kMacroView, 118, false, false, block), kMacroPlayDone);
    // The loaded picture arrives as a float, just as a pasted one does.
    EXPECT_EQ(doc->state.root->editList.count, 1);
}

}  // namespace

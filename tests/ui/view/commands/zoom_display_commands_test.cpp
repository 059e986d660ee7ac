// The View menu through the routing: zoom limits, zoom-box factors, previous zoom, the display
// toggles and plates with their ticks, the grid from a recorded block, fitting the child window;
// none of them files an undo step.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <bit>

#include "app/dialog_params/show_glid_dlg_params.h"
#include "app/dialog_params/zoom_custom_dlg_params.h"
#include "document/commands/command_answer.h"
#include "engine/color/matching/color_lookups.h"
#include "engine/color/matching/color_match_tables.h"
#include "engine/color/matching/default_tables.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/root/fbitmap_group.h"
#include "recorder/macro_command_table.h"
#include "tests/ui/view/commands/view_command_test_support.h"
#include "ui/view/commands/dialog_worker.h"
#include "ui/view/commands/display_commands.h"
#include "ui/view/commands/plate_commands.h"
#include "ui/view/commands/view_commands.h"

namespace {

// A runner over the dialog's own settings class.
template <class Params, class Run>
void installDisplayRunner(int32_t templateId, Run run) {
    // The cast is unchecked, so Params must be the class the view passes for this templateId. It
    // stays a reference, so whatever run writes into the settings reaches the command that opened
    // the dialog, and the bool it returns tells whether the dialog was confirmed.
    setViewDialogRunner(templateId, [run](CZudView& view, DialogParams& params) mutable {
        return run(view, static_cast<Params&>(params));
    });
}

using viewcmdtest::command;
using viewcmdtest::SelectedDocument;
using viewcmdtest::StepRecorder;
using viewcmdtest::updateOf;

// Packs the four values as 32-bit integers, lowest byte first, 16 bytes in all. A step of 24
// becomes the bytes 24, 0, 0, 0 and 300 would become 44, 1, 0, 0. The cast to uint32_t before the
// shift gives negative values a defined bit pattern too.
std::vector<uint8_t> displayGridBlock(int32_t x, int32_t y, int32_t shown, int32_t snap) {
    std::vector<uint8_t> out;
    for (int32_t v : {x, y, shown, snap})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    return out;
}

// Runners are kept outside the test object and outlive a single test. Clearing them on both sides
// lets the tests that expect a greyed item without a dialog pass in any order, and drops lambdas
// that hold references to locals of a finished test.
class ZoomDisplayCommands : public ::testing::Test {
  protected:
    void SetUp() override { clearRunners(); }
    void TearDown() override { clearRunners(); }
    static void clearRunners() {
        // An empty function stands for no runner. A new test that installs a runner for another
        // dialog id has to add that id here.
        for (int32_t id : {kShowGlidDialogId, kZoomCustomDialogId}) setViewDialogRunner(id, {});
    }
};

// The two ends of the zoom range are checked in three ways: the menu item is greyed, the played
// step is refused, and the zoom stays where it was.
TEST_F(ZoomDisplayCommands, ZoomInGreyedAt16OutAtDivisor16) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    EXPECT_TRUE(updateOf(*shown.view, 33213).enabled);
    EXPECT_TRUE(updateOf(*shown.view, 33214).enabled);
    shown.view->applyZoom(16.0);
    EXPECT_FALSE(updateOf(*shown.view, 33213).enabled) << "1600 %";
    // A played step does not pass through the greyed menu item, so the limit has to hold in the
    // command's own path as well.
    EXPECT_EQ(playViewMacroStep(*shown.view, 302, {}), kCommandNotApplicable);
    EXPECT_EQ(shown.view->zoomFactor(), 16.0);
    // One step short of the limit, so the zoom-out command below is still enabled and itself makes
    // the move from divisor 15 to 16.
    shown.view->applyZoom(1.0 / 15.0);
    EXPECT_TRUE(updateOf(*shown.view, 33214).enabled) << "divisor 15";
    command(*shown.view, 33214);
    EXPECT_EQ(shown.view->cache.getZoomDiv(), 16);
    EXPECT_FALSE(updateOf(*shown.view, 33214).enabled) << "divisor 16";
    EXPECT_EQ(playViewMacroStep(*shown.view, 303, {}), kCommandNotApplicable);
    EXPECT_EQ(shown.view->cache.getZoomDiv(), 16);
}

// The document is larger than the client area in both directions, so there is room to scroll and
// the centre can really move.
TEST_F(ZoomDisplayCommands, ZoomStepsKeepTheDocumentPointAtTheCentre) {
    SelectedDocument doc(400, 300);
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    // Starts away from the origin; at the top left corner a zoom that simply kept the scroll
    // position would be harder to tell from one that keeps the centre.
    shown.view->scrollToDocPoint(100, 80);
    // Gives the middle of the client area in document coordinates, which makes the values before
    // and after the zoom comparable although the scale differs.
    auto centre = [&] {
        const ViewPoint o = shown.view->centringOffset();
        return shown.view->clientToDoc(
            {o.x + shown.view->clientWidth() / 2, o.y + shown.view->clientHeight() / 2});
    };
    const ViewPoint before = centre();
    command(*shown.view, 33213);
    EXPECT_GT(shown.view->zoomFactor(), 1.0);
    const ViewPoint after = centre();
    // Two document pixels of slack leave room for rounding, since scroll positions and document
    // points are whole numbers.
    EXPECT_NEAR(after.x, before.x, 2);
    EXPECT_NEAR(after.y, before.y, 2);
}

// Follows the remembered zoom from its empty state, through a series of fixed factors, to the step
// back. The recorder is installed first, so it would also see anything filed by the played step.
TEST_F(ZoomDisplayCommands, ZoomBoxFactorsAndPreviousZoom) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    StepRecorder recorder;
    EXPECT_FALSE(updateOf(*shown.view, 33210).enabled) << "no zoom changed yet";
    EXPECT_EQ(playViewMacroStep(*shown.view, 328, {}), kCommandDone) << "does nothing, yet 1";
    EXPECT_EQ(shown.view->zoomFactor(), 1.0);
    EXPECT_FALSE(updateOf(*shown.view, 33206).enabled) << "100 % while at 100 %";
    EXPECT_TRUE(updateOf(*shown.view, 33207).enabled);

    // The order matters. Each factor differs from the one before, so each command really changes
    // the zoom. 100 % comes last because its item is greyed at the start, and 1/3 stands right
    // before it so that the previous zoom has a value of its own to return to.
    struct Case {
        uint32_t id;
        double want;
    } cases[] = {{33203, 16.0}, {33204, 8.0},       {33205, 4.0}, {35143, 2.0},
                 {33207, 0.5},  {33208, 1.0 / 3.0}, {33206, 1.0}};
    for (const Case& c : cases) {
        command(*shown.view, c.id);
        EXPECT_DOUBLE_EQ(shown.view->zoomFactor(), c.want) << c.id;
    }
    EXPECT_TRUE(updateOf(*shown.view, 33210).enabled);
    command(*shown.view, 33210);
    EXPECT_DOUBLE_EQ(shown.view->zoomFactor(), 1.0 / 3.0) << "back to 33 %";
    // Seven factor commands and the one previous-zoom command make 8 steps. The step 328 played at
    // the top is not among them, so playing it with no earlier zoom files nothing.
    EXPECT_EQ(StepRecorder::steps().size(), std::size(cases) + 1) << "every one recorded";
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}

// Runs the same dialog twice, first cancelled and then confirmed, to show that the settings are
// taken over only on confirmation.
TEST_F(ZoomDisplayCommands, CustomZoomStartsFromTheCurrentPercent) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    EXPECT_FALSE(updateOf(*shown.view, 33209).enabled) << "no dialog installed";
    uint32_t offered = 0;
    bool confirm = false;
    // The captures are references, so setting confirm later changes the answer of the runner
    // already installed. The percent is overwritten in both runs; in the cancelled one the 250
    // must be dropped.
    installDisplayRunner<CZoomCustomDlgParams>(kZoomCustomDialogId,
                                               [&](CZudView&, CZoomCustomDlgParams& p) {
                                                   offered = p.percent;
                                                   p.percent = 250;
                                                   return confirm;
                                               });
    shown.view->applyZoom(4.0);
    EXPECT_TRUE(updateOf(*shown.view, 33209).enabled);
    EXPECT_EQ(viewCommandRowOfId(33209)->worker(*shown.view, {}), kCommandCancelled);
    // The zoom of 4.0 set above is offered as 400 percent, and the confirmed 250 percent comes
    // back as a factor of 2.5.
    EXPECT_EQ(offered, 400u);
    EXPECT_EQ(shown.view->zoomFactor(), 4.0);
    confirm = true;
    EXPECT_EQ(viewCommandRowOfId(33209)->worker(*shown.view, {}), kCommandDone);
    EXPECT_DOUBLE_EQ(shown.view->zoomFactor(), 2.5);
}

// The document is four times as wide as high, so the two fits give clearly different factors: the
// width fit has to shrink 400 pixels into the client area, while the height fit has to enlarge
// 100.
TEST_F(ZoomDisplayCommands, FitWidthAndHeight) {
    SelectedDocument doc(400, 100);
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    command(*shown.view, 33211);
    // The client width is read after the command, so the expected factor belongs to the layout the
    // fit has left behind.
    EXPECT_DOUBLE_EQ(shown.view->zoomFactor(), double(shown.view->clientWidth()) / 400.0);
    EXPECT_LE(shown.view->zoomedWidth(), shown.view->clientWidth());
    command(*shown.view, 33212);
    EXPECT_LE(shown.view->zoomedHeight(), shown.view->clientHeight());
    // The zoomed height may fall short of the client height by up to two pixels but, by the line
    // above, may not exceed it.
    EXPECT_GE(shown.view->zoomedHeight(), shown.view->clientHeight() - 2);
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}

// Each toggle is sent twice, so the view ends each round as it began and the cases do not depend
// on one another. The start ticks differ: the selection outline is on in a new view, snap and the
// gamut warning are off.
TEST_F(ZoomDisplayCommands, TogglesTickThroughTheRouting) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    struct Case {
        uint32_t id;
        int32_t code;
        std::function<bool(const CCacheView&)> on;
        int startTick;
    } cases[] = {
        {33215, 306, [](const CCacheView& c) { return c.selectionOutline(); }, 1},
        {33220, 312, [](const CCacheView& c) { return c.snap(); }, 0},
        {35058, 319, [](const CCacheView& c) { return c.gamutWarning(); }, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewCommandRowOfId(c.id)->code, c.code);
        // updateOf gives -1 when the handler sets no tick, so comparing with 0 or 1 also proves
        // that the handler answers for the tick at all.
        EXPECT_EQ(updateOf(*shown.view, c.id).check, c.startTick) << c.id;
        EXPECT_TRUE(updateOf(*shown.view, c.id).enabled) << c.id;
        command(*shown.view, c.id);
        // After one command the state must be the opposite of the start: a start tick of 0 means
        // on now, a start tick of 1 means off.
        EXPECT_EQ(c.on(shown.view->cache), c.startTick == 0) << c.id;
        EXPECT_EQ(updateOf(*shown.view, c.id).check, 1 - c.startTick) << c.id;
        command(*shown.view, c.id);
        EXPECT_EQ(updateOf(*shown.view, c.id).check, c.startTick) << c.id;
    }
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}

// The plates share one mode value in the cache, 0 for none. Choosing a plate sets its mode,
// choosing the current one again goes back to 0, and the ticks follow from that value, so no two
// can be set together.
TEST_F(ZoomDisplayCommands, PlatesOneModeAtATimeTheCurrentOneSwitchesOff) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    const uint32_t ids[] = {35053, 35090, 35054, 35055, 35056, 35057};  // modes 1 to 6
    // Reads all six ticks at once, so a tick left behind on another plate fails the comparison
    // too.
    auto ticks = [&] {
        std::vector<int> out;
        for (uint32_t id : ids) out.push_back(updateOf(*shown.view, id).check);
        return out;
    };
    EXPECT_EQ(ticks(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    command(*shown.view, 35054);  // cyan
    EXPECT_EQ(shown.view->cache.cmykPreview(), 3);
    EXPECT_EQ(ticks(), (std::vector<int>{0, 0, 1, 0, 0, 0}));
    command(*shown.view, 35054);
    EXPECT_EQ(shown.view->cache.cmykPreview(), 0) << "cyan again: off";
    // Turns cyan on again so that the next command switches straight from one plate to another
    // without passing through off.
    command(*shown.view, 35054);
    command(*shown.view, 35053);
    EXPECT_EQ(shown.view->cache.cmykPreview(), 1) << "CMYK while cyan is shown";
    EXPECT_EQ(ticks(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    // The recorded codes do not follow the mode order. Positions 0, 2, 3, 4 and 5 have codes 313
    // to 317, while position 1 has 318; position 2, for example, gives 313 + 2 - 1 = 314.
    for (size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(viewCommandRowOfId(ids[i])->code,
                  int32_t(i == 1 ? 318 : 313 + (i > 1 ? i - 1 : 0)));
    EXPECT_EQ(shown.state.undo.undoCount(), 0);
}

// The plates and the gamut warning: on an RGB document each changes what the view shows (the
// warning with tables that hold gamut data); on CMYK and grey documents, which the view shows
// as they are, all seven are greyed.
constexpr uint32_t kSimulationItems[] = {35053, 35090, 35054, 35055, 35056, 35057, 35058};

// Tables as a CMYK profile gives them: the plain ones, with a gamut grid that puts every strong
// blue (blue index 12 up, red and green at most index 1) outside the gamut and a round trip
// that halves every colour (the plain round trip loses nothing, so the CMYK preview of the
// plain tables shows the picture as it is). The plain tables again afterwards.
struct ProfileLikeTables {
    // The tables installed here serve the whole process, so the object must exist before the view
    // under test draws its reference picture.
    ProfileLikeTables() {
        JQ::ColorMatchTables tables;
        JQ::fillDefaultColorMatchTables(tables);
        for (int32_t i = 0; i <= 16; ++i)
            for (int32_t j = 0; j <= 16; ++j)
                for (int32_t k = 0; k <= 16; ++k) {
                    // Grid nodes lie in a 17 x 17 x 17 cube with blue as the slowest index. Pure
                    // blue is i = 16, j = k = 0, so n = 16 * 289 = 4624. The gamut grid has one
                    // value per node, the round trip three, starting at n * 3.
                    const int32_t n = (i * 17 + j) * 17 + k;
                    // The condition treats j and k alike, so it does not matter which of the two
                    // is red and which is green.
                    tables.gamutError.data()[n] = i >= 12 && j <= 1 && k <= 1 ? 255 : 0;
                    for (int32_t ch = 0; ch < 3; ++ch) tables.rgbRoundTrip.data()[n * 3 + ch] /= 2;
                }
        JQ::cmm::initColorMatchTables(tables);
    }
    // Without this the changed tables would stay in force for later tests in the same process.
    ~ProfileLikeTables() {
        JQ::ColorMatchTables plain;
        JQ::fillDefaultColorMatchTables(plain);
        JQ::cmm::initColorMatchTables(plain);
    }
};

// The tables are declared first and therefore destroyed last, so the plain ones return only after
// the view and its document are gone.
TEST_F(ZoomDisplayCommands, PlatesAndTheGamutWarningChangeAnRgbPicture) {
    ProfileLikeTables tables;
    // Pure blue (outside the gamut, no black ink) beside mid grey (black ink only).
    JQ::testing::ViewDocument doc(64, 48, [](int32_t x, int32_t) {
        // The two halves make sure that each item finds something to change: the warning needs a
        // colour outside the gamut, and the single plates need areas that differ in their inks.
        return x < 32 ? JQ::testing::ViewRgba{0, 0, 0xFFFF, 0xFFFF}
                      : JQ::testing::ViewRgba{0x8000, 0x8000, 0x8000, 0xFFFF};
    });
    viewtest::ShownView shown(doc, 120, 100);
    const QImage plain = shown.settle();
    for (uint32_t id : kSimulationItems) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(updateOf(*shown.view, id).enabled);
        command(*shown.view, id);
        EXPECT_NE(shown.settle(), plain) << "the item changes the shown picture";
        // Switching the item off also keeps the simulations from piling up, so each id is compared
        // with the same plain picture.
        command(*shown.view, id);
        EXPECT_EQ(shown.settle(), plain) << "and the second choice takes it back";
    }
}

TEST_F(ZoomDisplayCommands, PlatesAndTheGamutWarningAreGreyedOnCmykAndGreyDocuments) {
    JQ::installTreeServices();
    for (bool cmyk : {true, false}) {
        SCOPED_TRACE(cmyk ? "CMYK" : "grey");
        JQ::FBitmapRoot root(32, 32);
        root.initDefaults();
        auto* data = new JQ::FBitmapGroup(32, 32, 0);
        root.appendChild(data, false);
        JQ::FBitmap* layer =
            cmyk ? static_cast<JQ::FBitmap*>(JQ::FBitmapCMYK::withPlanes(32, 32, 0, 8))
                 : JQ::FBitmap::createPlane(32, 32, 0, 8, nullptr);
        data->appendChild(layer, false);
        // Makes sure the document really has the intended colour kind, 3 for CMYK and 1 for grey;
        // otherwise greyed items would prove nothing about it.
        ASSERT_EQ(root.getChannelColors().colorKind(), cmyk ? 3 : 1);
        viewtest::ShownView shown(root, layer, 80, 80);
        for (uint32_t id : kSimulationItems) EXPECT_FALSE(updateOf(*shown.view, id).enabled) << id;
        // The other toggles of the menu stay.
        EXPECT_TRUE(updateOf(*shown.view, 33215).enabled);
    }
}

TEST_F(ZoomDisplayCommands, GridFromARecordedBlockAndRefusedBlocks) {
    SelectedDocument doc;
    viewtest::ShownView shown(doc.root, doc.layer, 200, 150);
    StepRecorder recorder;
    EXPECT_FALSE(updateOf(*shown.view, 33219).enabled) << "no dialog installed";
    // One fault per block: a horizontal step of 0, a vertical step of 101, and a shown value of 3.
    // The other values are acceptable, so each refusal has a single cause.
    for (std::vector<uint8_t> bad : {displayGridBlock(0, 16, 1, 1), displayGridBlock(16, 101, 1, 1),
                                     displayGridBlock(16, 16, 3, 0)}) {
        EXPECT_EQ(playViewMacroStep(*shown.view, 311, {false, false, bad}), kCommandNotApplicable);
    }
    // The refused blocks must leave nothing half applied. The last two carry a horizontal step of
    // 16 themselves, so for them it is the hidden grid that shows nothing was taken over.
    EXPECT_EQ(shown.view->cache.gridStepX(), 16);
    EXPECT_FALSE(shown.view->cache.gridShown());
    EXPECT_TRUE(StepRecorder::steps().empty());

    // The steps differ from each other and from the default 16, so swapped axes or an ignored
    // value would show.
    std::vector<uint8_t> block = displayGridBlock(8, 24, 1, 1);
    EXPECT_EQ(playViewMacroStep(*shown.view, 311, {false, false, block}), kCommandDone);
    EXPECT_EQ(shown.view->cache.gridStepX(), 8);
    EXPECT_EQ(shown.view->cache.gridStepY(), 24);
    EXPECT_TRUE(shown.view->cache.gridShown());
    EXPECT_TRUE(shown.view->cache.snap());
    ASSERT_EQ(StepRecorder::steps().size(), 1u);
    // The step is filed under the command id 33219, not under the code 311 it was played with, and
    // its block is the same 16 bytes.
    EXPECT_EQ(StepRecorder::steps()[0], (viewcmdtest::RecordedStep{33219, block}));
    EXPECT_EQ(shown.state.undo.undoCount(), 0);

    // The dialog starts from the view's grid.
    CShowGlidDlgParams offered;
    // Copies the settings and then cancels, so the values the view offers can be read without
    // changing the grid.
    installDisplayRunner<CShowGlidDlgParams>(kShowGlidDialogId,
                                             [&](CZudView&, CShowGlidDlgParams& p) {
                                                 offered = p;
                                                 return false;
                                             });
    EXPECT_EQ(viewCommandRowOfId(33219)->worker(*shown.view, {}), kCommandCancelled);
    EXPECT_EQ(offered.stepX, 8);
    EXPECT_EQ(offered.stepY, 24);
    EXPECT_EQ(offered.shown, 1);
    EXPECT_EQ(offered.snap, 1);
}

// A bare cache without a view: a refused step returns false and leaves the default of 16 standing,
// and 1 is the smallest step accepted here.
TEST(CacheGridSteps, AStepBelowOneIsRefused) {
    CCacheView cache;
    EXPECT_FALSE(cache.setGridStepX(0));
    EXPECT_FALSE(cache.setGridStepY(-3));
    EXPECT_EQ(cache.gridStepX(), 16);
    EXPECT_EQ(cache.gridStepY(), 16);
    EXPECT_TRUE(cache.setGridStepX(1));
    EXPECT_EQ(cache.gridStepX(), 1);
}

TEST(QuickMaskRow, RecordedAsCode230) {
    const ViewCommandRow* row = viewCommandRowOfId(33123);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->code, 230);
    EXPECT_TRUE(row->handlerRecords);
    // Compares addresses, so the lookups by id and by code must lead to the same row and not just
    // to equal contents.
    const ViewCommandRow* played = viewCommandRowOfCode(230);
    EXPECT_EQ(played, row);
}

// The rectangle is kept when its right and lower edges stay within the room. Otherwise its size is
// cut to the room and it is centred in both directions, even if only one edge was outside.
TEST(FitChildFrame, KeptWhenItFitsElseTheLargestCentred) {
    struct Case {
        int32_t x, y, w, h, roomRight, roomBottom;
        DisplayFrameRect want;
        const char* why;
    } cases[] = {
        {10, 20, 300, 200, 798, 598, {10, 20, 300, 200}, "fits where it stands"},
        {600, 20, 300, 200, 798, 598, {249, 199, 300, 200}, "would end outside: centred"},
        {10, 20, 2000, 1500, 798, 598, {0, 0, 798, 598}, "larger than the room"},
        {0, 0, 798, 100, 798, 598, {0, 0, 798, 100}, "exactly the room's width"},
    };
    // In the second case 600 + 300 = 900 exceeds 798, so x becomes (798 - 300) / 2 = 249 and y
    // becomes (598 - 200) / 2 = 199, although y had fitted. In the last case the edge lies exactly
    // at 798, which still counts as inside.
    for (const Case& c : cases)
        EXPECT_EQ(fitChildFrameRect(c.x, c.y, c.w, c.h, c.roomRight, c.roomBottom), c.want)
            << c.why;
}

TEST(FitChildFrame, TheFrameTakesTheZoomedImage) {
    // Qt needs its application object before the first widget is made, so this comes before the
    // area.
    viewtest::app();
    SelectedDocument doc(150, 100);
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    viewtest::ViewDocState state;
    auto* view = new CZudView();
    state.shown = view;
    int32_t busy = 0;
    ViewDocumentLink link;
    link.state = &state;
    link.image = &doc.root;
    link.targetLayer = doc.layer;
    link.busy = &busy;
    // The link comes before the first update, so the view already knows its image when it sets
    // itself up.
    view->setDocumentLink(link);
    QMdiSubWindow* frame = area.addSubWindow(view);
    // Larger than the 150 x 100 image needs, so the command has to shrink the frame, and small
    // enough for the 800 x 600 area that the position can stay.
    frame->setGeometry(30, 40, 500, 400);
    frame->show();
    view->initialUpdate(0, 0);
    // Title bar and borders depend on the window style, so their size is measured here instead of
    // assumed and added to the image size below.
    const QSize decoration = frame->size() - view->size();
    EXPECT_TRUE(updateOf(*view, 33802).enabled);
    command(*view, 33802);
    EXPECT_EQ(frame->pos(), QPoint(30, 40));
    EXPECT_EQ(frame->size(), QSize(150, 100) + decoration);
    frame->showMaximized();
    EXPECT_FALSE(updateOf(*view, 33802).enabled);
    // Calling the worker directly goes past the greyed item and shows that it refuses a maximized
    // frame itself.
    EXPECT_EQ(viewCommandRowOfId(33802)->worker(*view, {}), kCommandNotApplicable);
    EXPECT_EQ(state.undo.undoCount(), 0);
}

}  // namespace

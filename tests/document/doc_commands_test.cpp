// The document's menu commands through its message map and the recorder's playback: canvas
// size around an anchor, resolution with its one undo step, trimming, conversions and their
// ticks, restoring the kept selection, loading a file's layers, and refusals that change and
// record nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "doc_command_fixture.h"
#include "document/commands/command_answer.h"
#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/values/pix_vec.h"

namespace {

using doctest::DocCommandTest;
using doctest::dumpLayer;
using doctest::intBlock;
using doctest::LayerDump;
using doctest::paintRgb;

// Playback codes are a numbering of their own: a step played as 216 is recorded under the menu id
// 33110, 215 under 33109 and 107 under 33002, so tests play one number and check the other.
constexpr int32_t kCodeImageResolution = 215;
constexpr int32_t kCodeImageSize = 216;
constexpr int32_t kCodeLayerLoad = 107;

// Where the red marker stands in the layer, or (-1, -1).
std::pair<int32_t, int32_t> findMarker(JQ::FBitmap& layer) {
    // A match is full red with no green; blue is not looked at. White has full green, so the blank
    // canvas does not match. Rows are scanned from the top, and the first hit is returned.
    for (int32_t y = 0; y < layer.height; ++y)
        for (int32_t x = 0; x < layer.width; ++x)
            if (layer.plane(0)->getPixel({x, y}) == 0xFFFF && layer.plane(1)->getPixel({x, y}) == 0)
                return {x, y};
    return {-1, -1};
}

// Anchors run row by row from 0 at the top left to 8 at the bottom right: column is anchor % 3,
// row is anchor / 3. Anchor 5 is the right column of the middle row, so going from 12 to 9 wide
// shifts by 3 and the unchanged height by 0. A negative shift moves the old image right or down.
struct AnchorCase {
    int32_t anchor;
    int32_t oldWidth, oldHeight, newWidth, newHeight;
    int32_t shiftX, shiftY;  // where the new canvas starts in the old image
};

class CanvasSize : public DocCommandTest, public ::testing::WithParamInterface<AnchorCase> {};

// The shifts are worked out by hand from the anchor's column and row: 0, (old - new) / 2
// truncated towards zero, old - new.
INSTANTIATE_TEST_SUITE_P(
    Anchors, CanvasSize,
    ::testing::Values(AnchorCase{4, 640, 480, 641, 480, 0, 0},  // (640 - 641) / 2 is 0
                      AnchorCase{4, 640, 480, 642, 480, -1, 0}, AnchorCase{0, 12, 8, 16, 10, 0, 0},
                      AnchorCase{2, 12, 8, 16, 10, -4, 0}, AnchorCase{8, 12, 8, 6, 5, 6, 3},
                      AnchorCase{4, 12, 8, 7, 3, 2, 2}, AnchorCase{7, 12, 8, 12, 4, 0, 4},
                      AnchorCase{3, 12, 8, 9, 8, 0, 0}, AnchorCase{5, 12, 8, 9, 8, 3, 0}));

TEST_P(CanvasSize, AnchorPlacesTheOldImageAndOneUndoRestoresIt) {
    const AnchorCase c = GetParam();
    makeDocument(c.oldWidth, c.oldHeight);
    // A marker that survives every case's cut.
    const int32_t mx = c.oldWidth / 2, my = c.oldHeight / 2;
    // For anchor 8 and 12 x 8 cut to 6 x 5, the marker starts at (6, 4) and, less the shift (6,
    // 3), is expected at (0, 1).
    paintRgb(layer(), mx, my, 255, 0, 0);
    const LayerDump before = dumpLayer(layer());
    const int32_t undoBefore = doc->state.undo.undoCount();
    const std::vector<uint8_t> block = intBlock({c.anchor, c.newWidth, c.newHeight, 0, 0, 72});

    ASSERT_EQ(play(kCodeImageSize, block), kCommandDone);
    EXPECT_EQ(doc->state.getWidth(), c.newWidth);
    EXPECT_EQ(doc->state.getHeight(), c.newHeight);
    EXPECT_EQ(findMarker(layer()), std::make_pair(mx - c.shiftX, my - c.shiftY));
    EXPECT_EQ(doc->state.undo.undoCount(), undoBefore + 1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 33110);
    EXPECT_EQ(steps[0].block, block);

    doc->state.undo.undo();
    // The dump holds the size as well as the samples, so undo has to bring back both the old
    // extent and the pixels that were cut off.
    EXPECT_EQ(dumpLayer(layer()), before);
}

TEST_F(DocCommandTest, CanvasSizeRecordsAlsoWhenNothingChanged) {
    makeDocument(12, 8);
    EXPECT_EQ(play(kCodeImageSize, intBlock({4, 12, 8, 0, 0, 72})), kCommandDone);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 33110);
}

TEST_F(DocCommandTest, RecordedBlocksOutsideTheDialogsRunNothing) {
    makeDocument(12, 8);
    const LayerDump before = dumpLayer(layer());
    // The size and resolution blocks each depart from a playable one in a single point: anchor 9
    // is past the last of 0 to 8, width 15001 and resolution 2881 are too large, width 0 is too
    // small, and the third and sixth blocks are one field short. The last two codes run no command
    // here.
    const struct {
        int32_t code;
        std::vector<uint8_t> block;
    } cases[] = {
        {kCodeImageSize, intBlock({9, 20, 8, 0, 0, 72})},
        {kCodeImageSize, intBlock({0, 15001, 8, 0, 0, 72})},
        {kCodeImageSize, intBlock({0, 20, 8, 0, 0})},
        {kCodeImageResolution, intBlock({12, 8, 0, 0, 2881, 1, 0})},
        {kCodeImageResolution, intBlock({0, 8, 0, 0, 72, 1, 0})},
        {kCodeImageResolution, intBlock({12, 8, 0, 0, 72, 1})},
        {kCodeLayerLoad, std::vector<uint8_t>(260, 'a')},  // a path without its end
        {999, {}},
        {230, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.code, c.block), kCommandNotApplicable) << c.code;
    }
    EXPECT_EQ(dumpLayer(layer()), before);
    EXPECT_EQ(doc->state.resolution, 72);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(DocCommandTest, ResolutionAloneIsOneUndoStepRestoringIt) {
    makeDocument(10, 6);
    paintRgb(layer(), 3, 2, 255, 0, 0);
    const LayerDump before = dumpLayer(layer());
    // Seven fields: width and height come first and the resolution is the fifth. With the size
    // equal to the document's 10 x 6, only the resolution differs and the pixels must stay as they
    // are.
    const std::vector<uint8_t> block = intBlock({10, 6, 0, 0, 300, 1, 0});
    ASSERT_EQ(play(kCodeImageResolution, block), kCommandDone);
    EXPECT_EQ(doc->state.resolution, 300);
    EXPECT_EQ(dumpLayer(layer()), before);
    EXPECT_EQ(doc->state.undo.undoCount(), 1);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 33109);
    EXPECT_EQ(steps[0].block, block);

    doc->state.undo.undo();
    EXPECT_EQ(doc->state.resolution, 72);
    doc->state.undo.redo();
    EXPECT_EQ(doc->state.resolution, 300);
}

TEST_F(DocCommandTest, SizeAndResolutionAreOneUndoStepRestoringBoth) {
    makeDocument(10, 6);
    paintRgb(layer(), 3, 2, 255, 0, 0);
    const LayerDump before = dumpLayer(layer());
    // (20 + 0.5) / 10 times 10 and (6 + 0.5) / 6 times 6 truncate to 20 and 6.
    ASSERT_EQ(play(kCodeImageResolution, intBlock({20, 6, 0, 0, 144, 1, 0})), kCommandDone);
    EXPECT_EQ(doc->state.getWidth(), 20);
    EXPECT_EQ(doc->state.getHeight(), 6);
    EXPECT_EQ(doc->state.resolution, 144);
    EXPECT_EQ(doc->state.undo.undoCount(), 1);

    doc->state.undo.undo();
    EXPECT_EQ(doc->state.resolution, 72);
    EXPECT_EQ(dumpLayer(layer()), before);
}

TEST_F(DocCommandTest, ResolutionUnchangedRecordsAndLeavesNoUndoStep) {
    makeDocument(10, 6);
    EXPECT_EQ(play(kCodeImageResolution, intBlock({10, 6, 0, 0, 72, 1, 0})), kCommandDone);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    EXPECT_EQ(steps.size(), 1u);
}

TEST_F(DocCommandTest, DialogCommandsWaitForTheirDialogs) {
    makeDocument(10, 6);
    EXPECT_FALSE(query(33109).enabled());
    EXPECT_FALSE(query(33110).enabled());
    EXPECT_FALSE(query(57605).enabled());
    EXPECT_FALSE(query(33008).enabled());
    docHost().runEditSizeDpiDialog = [](EditSizeDpiParams&) { return false; };
    docHost().runEditSizeDialog = [](EditSizeParams&) { return false; };
    EXPECT_TRUE(query(33109).enabled());
    EXPECT_TRUE(query(33110).enabled());
    // A cancelled dialog changes and records nothing.
    trigger(33109);
    // trigger also asserts that the message map took the command, so a cancelled dialog counts as
    // handled, not as refused.
    trigger(33110);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
    EXPECT_TRUE(steps.empty());
}

TEST_F(DocCommandTest, ImageCommandsNeedAReadyView) {
    makeDocument(10, 6);
    paintRgb(layer(), 3, 2, 0, 0, 255);  // a margin for 余白を削除 to trim
    EXPECT_TRUE(query(33113).enabled());
    EXPECT_TRUE(query(33112).enabled());
    docHost().activeViewReady = [](CZudDoc&) { return false; };  // preparing a print
    for (uint32_t id : {33112u, 33113u, 33114u, 33115u, 33116u, 33117u, 33120u, 33503u})
        EXPECT_FALSE(query(id).enabled()) << id;
}

TEST_F(DocCommandTest, TrimOnAllWhiteAnswersNotApplicableAndRecordsNothing) {
    makeDocument(10, 6);
    // The enabled state does not depend on the pixels; whether there is anything to cut is found
    // out when the command runs, which is why playing it answers not applicable.
    EXPECT_TRUE(query(33112).enabled()) << "offered whatever the picture holds";
    EXPECT_EQ(play(218), kCommandNotApplicable);
    trigger(33112);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(doc->state.getWidth(), 10);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
}

TEST_F(DocCommandTest, TrimCutsToTheNonWhitePixels) {
    makeDocument(10, 6);
    paintRgb(layer(), 3, 2, 250, 250, 250);  // near white still counts
    paintRgb(layer(), 6, 4, 0, 0, 255);
    const LayerDump before = dumpLayer(layer());
    trigger(33112);
    // The marked pixels (3, 2) and (6, 4) span 6 - 3 + 1 = 4 columns and 4 - 2 + 1 = 3 rows. The
    // corner (3, 2) becomes (0, 0), so the blue pixel moves to (3, 2).
    EXPECT_EQ(doc->state.getWidth(), 4);
    EXPECT_EQ(doc->state.getHeight(), 3);
    // 250 * 257 is 64250, short of the white 65535, so this pixel has to count as picture and fix
    // the left and top edges.
    EXPECT_EQ(layer().plane(0)->getPixel({0, 0}), 250 * 257);
    EXPECT_EQ(layer().plane(2)->getPixel({3, 2}), 0xFFFF);
    EXPECT_EQ(layer().plane(0)->getPixel({3, 2}), 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 33112);
    doc->state.undo.undo();
    EXPECT_EQ(dumpLayer(layer()), before);
}

TEST_F(DocCommandTest, DepthItemsAreTickedAndTheCurrentDepthAnswersNotApplicable) {
    makeDocument(8, 6, true);
    CCmdUI sixteen = query(33120);
    EXPECT_EQ(sixteen.check(), 1);
    EXPECT_FALSE(sixteen.enabled());  // already 16 bits: nothing to do
    EXPECT_EQ(query(33121).check(), 0);
    EXPECT_TRUE(query(33121).enabled());
    EXPECT_EQ(query(33118).check(), 1);
    EXPECT_EQ(query(33119).check(), 0);
    EXPECT_EQ(play(224), kCommandNotApplicable);
    EXPECT_EQ(play(228), kCommandNotApplicable);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
}

TEST_F(DocCommandTest, ConversionsAreOneUndoStepEach) {
    makeDocument(8, 6);
    paintRgb(layer(), 2, 1, 200, 100, 50);
    const LayerDump before = dumpLayer(layer());
    trigger(33120);
    EXPECT_EQ(doc->state.info.bitsPerChannel, 16);
    EXPECT_EQ(query(33120).check(), 1);
    // An 8-bit sample already reads as its value times 257, so 200 gives 51400 before and after
    // the change to 16 bits.
    EXPECT_EQ(layer().plane(0)->getPixel({2, 1}), 200 * 257);
    trigger(33119);
    EXPECT_EQ(doc->state.info.colorMode, 1);
    EXPECT_EQ(query(33119).check(), 1);
    EXPECT_EQ(layer().planeCount(), 4);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].id, 33120);
    EXPECT_EQ(steps[1].id, 33119);
    EXPECT_EQ(doc->state.undo.undoCount(), 2);
    // The conversions come off in reverse order, CMYK first. The dump must match to the sample, so
    // coming near the old colours by converting back is not enough.
    doc->state.undo.undo();
    doc->state.undo.undo();
    EXPECT_EQ(doc->state.info.bitsPerChannel, 8);
    EXPECT_EQ(doc->state.info.colorMode, 0);
    EXPECT_EQ(dumpLayer(layer()), before);
}

// The kept selection: a ramp inside a rectangle of an 8-bit plane of the document's size.
std::unique_ptr<JQ::FBitmap> keptRamp(int32_t w, int32_t h) {
    // The ramp covers columns 2 to 5 and rows 1 to 3. Its values run from 0x1111 * 3 = 0x3333 to
    // 0x1111 * 8 = 0x8888; high and low byte are equal, so each survives storage in 8 bits
    // unchanged.
    auto plane = std::make_unique<JQ::FBitmap8Bit>(w, h, 0);
    for (int32_t y = 1; y < 4; ++y)
        for (int32_t x = 2; x < 6; ++x)
            plane->setPixel({x, y}, static_cast<uint16_t>(0x1111 * (x + y)), false);
    return plane;
}

std::vector<uint16_t> planeSamples(JQ::FBitmap* plane, int32_t w, int32_t h) {
    // A missing plane reads as zeros, so a comparison with the ramp fails instead of dereferencing
    // null.
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) out.push_back(plane ? plane->getPixel({x, y}) : 0);
    return out;
}

TEST_F(DocCommandTest, RestoreSelectionTwiceWorksTwice) {
    makeDocument(8, 6);
    EXPECT_FALSE(query(33503).enabled());  // nothing kept yet
    doc->state.savedSelection = keptRamp(8, 6);
    // Built from a second ramp, since the document now owns the first; a change to the kept plane
    // cannot slip into the expected values.
    const std::vector<uint16_t> want = planeSamples(keptRamp(8, 6).get(), 8, 6);
    ASSERT_TRUE(query(33503).enabled());
    // While tool 2616 is current the item is disabled although a selection is kept. The hook is
    // removed again so the triggers below can run.
    docHost().currentToolId = [] { return int32_t{2616}; };
    EXPECT_FALSE(query(33503).enabled());
    docHost().currentToolId = nullptr;

    // One round would pass even if restoring handed the kept plane over to the root. The second
    // needs it still there and unaltered, and each round must add one undo step and one recorded
    // step.
    for (int round = 1; round <= 2; ++round) {
        trigger(33503);
        JQ::FBitmapRoot& root = *doc->state.root;
        ASSERT_GT(root.selectionChannels.count, 0) << round;
        EXPECT_EQ(planeSamples(root.plane(0), 8, 6), want) << round;
        EXPECT_EQ(doc->state.undo.undoCount(), round);
        ASSERT_TRUE(doc->state.savedSelection) << round;
        EXPECT_EQ(planeSamples(doc->state.savedSelection.get(), 8, 6), want) << round;
        ASSERT_EQ(steps.size(), size_t(round));
        EXPECT_EQ(steps.back().id, 33503);
    }
}

// Layer loading: a native file of three layers "src", "A", "B" (bottom first) written by a
// second document, loaded into a document of two layers.
class LayerLoad : public DocCommandTest {
  protected:
    // makeDocument replaces the fixture's document, so the source must be written before
    // makeTarget builds the one to load into. The bottom layer is given no name here; the tests
    // expect it back as "src", the file's name without its extension.
    std::string writeSource() {
        makeDocument(8, 6);
        JQ::FBitmap& data = *doc->state.image;
        for (const char* name : {"A", "B"}) {
            std::unique_ptr<JQ::FBitmap> extra = createRgbLayer(8, 6, false, false, 8);
            extra->setName(JQ::String(name));
            // The tree takes the layer over from release(); position -1 puts it above the others,
            // so A ends up below B.
            data.insertChild(-1, extra.release(), false);
        }
        const std::string path = at("src.zjx");
        doc->saveTo(path);
        return path;
    }
    void makeTarget() {
        makeDocument(8, 6);
        layer(0).setName(JQ::String("base0"));
        std::unique_ptr<JQ::FBitmap> top = createRgbLayer(8, 6, false, false, 8);
        top->setName(JQ::String("base1"));
        doc->state.image->insertChild(-1, top.release(), false);
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < doc->state.folder->childCount(); ++i)
            out.push_back(doc->state.folder->child(i)->name.c_str());
        return out;
    }
    std::vector<uint8_t> pathBlock(const std::string& path) {
        // The zero fill is also the end of the path, so the path has to be shorter than 260 bytes;
        // a block without a zero is refused.
        std::vector<uint8_t> block(260, 0);
        std::memcpy(block.data(), path.data(), path.size());
        return block;
    }
};

TEST_F(LayerLoad, WithTheBottomLayerCurrentTheLayersGoAboveItInOrder) {
    const std::string path = writeSource();
    makeTarget();
    // Layer 0 is current, so the three go in at positions 1 to 3 and base1 moves from 1 to 4.
    ASSERT_TRUE(doc->state.selectLayer(0, 0));
    ASSERT_EQ(play(kCodeLayerLoad, pathBlock(path)), kCommandDone);
    EXPECT_EQ(names(), (std::vector<std::string>{"base0", "src", "A", "B", "base1"}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 33002);
    EXPECT_EQ(steps[0].block, pathBlock(path));
}

TEST_F(LayerLoad, WithTheTopLayerCurrentTheLayersAreAppended) {
    const std::string path = writeSource();
    makeTarget();
    ASSERT_TRUE(doc->state.selectLayer(1, 0));
    ASSERT_EQ(play(kCodeLayerLoad, pathBlock(path)), kCommandDone);
    EXPECT_EQ(names(), (std::vector<std::string>{"base0", "base1", "src", "A", "B"}));
}

TEST_F(LayerLoad, AFileOfAnotherSizeIsCentredOnTheFolder) {
    // A 4 x 2 picture with one red pixel at (1, 1) lands at (1 + 2, 1 + 2) on 8 x 6.
    makeDocument(4, 2);
    paintRgb(layer(), 1, 1, 255, 0, 0);
    const std::string path = at("small.zjx");
    doc->saveTo(path);
    makeTarget();
    ASSERT_TRUE(doc->state.selectLayer(1, 0));
    ASSERT_EQ(play(kCodeLayerLoad, pathBlock(path)), kCommandDone);
    // The target's own layers hold 0 and 1, so the loaded one is 2. It is expected at the folder's
    // 8 x 6, not at the 4 x 2 of the file.
    JQ::FBitmap& loaded = *doc->state.folder->child(2);
    EXPECT_EQ(loaded.width, 8);
    EXPECT_EQ(loaded.height, 6);
    EXPECT_EQ(findMarker(loaded), std::make_pair(3, 3));
}

// A step recorded with a path of 260 bytes or more has a block as long as its path. Played with
// its dialog and stored, it takes the file chosen there, as a step of the short block does.
TEST_F(LayerLoad, AStoredLongPathStepTakesTheFileChosen) {
    static std::string chosen;
    chosen = writeSource();
    makeTarget();
    const std::string recorded = "/" + std::string(299, 'l');
    std::vector<uint8_t> block(recorded.begin(), recorded.end());
    block.push_back(0);
    docHost().chooseLayerFile = [](std::string& path, const std::string&) {
        path = chosen;
        return true;
    };
    const int result = doc->runMacroCommand(kCodeLayerLoad, true, true, block);
    // Cleared before the assertion, which on failure would leave the test at once and keep the
    // hook set.
    docHost().chooseLayerFile = nullptr;
    ASSERT_EQ(result, kCommandDone);
    ASSERT_EQ(block.size(), recorded.size() + 1) << "the block keeps its size";
    // Reading stops at the first zero, so the shorter chosen path must be followed by one within
    // the long block.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data())), chosen);
}

TEST_F(LayerLoad, AMissingFileAnswersNotApplicable) {
    makeTarget();
    EXPECT_EQ(play(kCodeLayerLoad, pathBlock(at("none.png"))), kCommandNotApplicable);
    EXPECT_EQ(doc->state.folder->childCount(), 2);
    EXPECT_TRUE(steps.empty());
}

}  // namespace

// The layer book's menu commands on a small document: the order and the current row after each
// command, one undo step per command (undo, redo, undo give the tree and the composite back),
// the enabling rules, the adjustment layers and the replay of a step that does not apply.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/drafter.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/ops/transfer.h"
#include "platform/controls/control_id.h"
#include "tests/ui/books/layer_page_rig.h"
#include "ui/books/layer/layer_menu_rules.h"

namespace {

namespace lm = layermenu;

// The folder's children bottom first, a folder with its own children in brackets.
std::string treeText(const JQ::FBitmap& folder) {
    std::string out;
    for (int32_t i = 0; i < folder.childCount(); ++i) {
        const JQ::FBitmap& child = *folder.child(i);
        if (i > 0) out += ",";
        out += child.name.c_str();
        // The brackets appear even for an empty folder, as in "Group()", so a folder can be told
        // from a layer of the same name.
        if (child.kind() == JQ::kindGroup) out += "(" + treeText(child) + ")";
    }
    return out;
}

// Fills a transparent layer with one colour (8-bit values) at one coverage.
void paintLayer(JQ::FBitmap& layer, uint16_t r, uint16_t g, uint16_t b, uint16_t cover) {
    JQ::PixVec colour;
    for (const uint16_t v : {r, g, b}) colour.add(v);
    layer.fill(colour, 0);
    // The coverage lives in a plane of its own. A layer created without one, like the paper in
    // composite(), ignores the cover argument.
    if (layer.opequePlane) layer.opequePlane->fill(JQ::PixVec(cover), 0);
}

// Copies the samples into a std::vector, which gtest can compare and print. The length follows the
// layer: a colour layer gives its channels, a coverage plane is read through at(0).
std::vector<uint16_t> colourAt(JQ::FBitmap& layer, int32_t x, int32_t y) {
    JQ::PixVec v;
    layer.getColor({x, y}, v);
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < v.size(); ++i) out.push_back(v.get(i));
    return out;
}

// The set-up lambdas run inside a test class derived from this one and reach the fixture through a
// LayerCommands reference. C++ refuses protected members on that path, hence the public using
// declarations.
class LayerCommands : public LayerPageRig {
  public:
    // The cases' set-up functions build on the fixture.
    using LayerPageRig::addFolder;
    using LayerPageRig::addLayer;
    using LayerPageRig::data;

  protected:
    // Gives the cases their common start, bottom first: A opaque white, B opaque red, C blue at
    // about half coverage. Visible changes to the stack therefore tend to show in the composite as
    // well as in the names.
    void SetUp() override {
        LayerPageRig::SetUp();
        paintLayer(*data()->child(0), 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        paintLayer(*addLayer(data(), "B"), 0xFFFF, 0, 0, 0xFFFF);
        paintLayer(*addLayer(data(), "C"), 0, 0, 0xFFFF, 0x8000);
        // The hooks capture nothing and go through static functions, so they hold no pointer to a
        // fixture that may be gone when they are called.
        docHost().isRecording = [] { return recording(); };
        docHost().appendRecorderStep = [](int32_t code, const uint8_t*, int32_t) {
            recorded().push_back(code);
        };
        // The static state outlives a test, so both values are set again here; codes left from an
        // earlier case would break the comparisons with the whole list.
        recording() = true;
        recorded().clear();
    }
    static bool& recording() {
        static bool on = false;
        return on;
    }
    static std::vector<int32_t>& recorded() {
        static std::vector<int32_t> codes;
        return codes;
    }
    // The page has to be shown before a row can be chosen. After a page.reset() this is also what
    // brings the page back.
    void showOn(int32_t current) {
        showPage(260, 300);
        rows().selectRow(current);
    }
    // The document's composite at (8, 8): the image composited over white.
    std::vector<uint16_t> composite() {
        // The paper has neither an opacity plane nor a mask and holds 16 bits per channel. Its
        // white gives a defined colour even where a command has removed the opaque bottom layer.
        // One pixel is enough because paintLayer fills whole layers evenly.
        auto paper = createRgbLayer(kSide, kSide, false, false, 16);
        paintLayer(*paper, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
        JQ::transferFrom(*paper, 1, *data(), {}, false, false, 0, nullptr);
        return colourAt(*paper, 8, 8);
    }
    UndoRing& ring() { return doc->state.undo; }
};

// Runs the four moves from the middle row, where each of them applies. With three layers, one step
// and a move to the end give the same order, so up and top share their expected values, as do down
// and bottom.
TEST_F(LayerCommands, MovesWithinTheFolderSetOrderAndCurrentRow) {
    struct Case {
        uint32_t command;
        const char* want;
        int32_t wantCurrent;
    } const cases[] = {
        {lm::kMoveUp, "A,C,B", 2},
        {lm::kMoveDown, "B,A,C", 0},
        {lm::kMoveTop, "A,C,B", 2},
        {lm::kMoveBottom, "B,A,C", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        showOn(1);  // B current
        const int32_t steps = ring().undoCount();
        ASSERT_EQ(page->runCommand(c.command), 1);
        EXPECT_EQ(treeText(*data()), c.want);
        EXPECT_EQ(rows().currentIndex(), c.wantCurrent);
        // The index alone could match by chance; the name shows that the current row travelled
        // with the moved layer.
        EXPECT_EQ(rows().currentLayer()->name.c_str(), std::string("B"));
        EXPECT_EQ(ring().undoCount(), steps + 1);
        // The undo restores A,B,C for the next case, so the document is not rebuilt here. Only the
        // page is dropped and shown anew.
        ring().undo();
        EXPECT_EQ(treeText(*data()), "A,B,C");
        page.reset();
    }
}

// Every structural command: the tree after it, one undo step, and undo, redo, undo giving back
// the names and the composite exactly.
TEST_F(LayerCommands, EachStructuralCommandIsOneUndoStep) {
    struct Case {
        const char* why;
        // Changes the document before the page is shown; null leaves it at A,B,C.
        std::function<void(LayerCommands&)> prepare;
        int32_t current;
        uint32_t command;
        const char* want;
        // After a delete or cut the row below becomes current: 2 gives 1 and 1 gives 0. Row 0 has
        // nothing below it and stays 0.
        int32_t wantCurrent;
    } const cases[] = {
        {"new transparent layer above B", nullptr, 1, lm::kNewTransparent, "A,B,新規ﾚｲﾔ,C", 2},
        {"new background layer on top", nullptr, 2, lm::kNewBackground, "A,B,C,背景", 3},
        {"new folder", nullptr, 0, lm::kNewFolder, "A,Group(),B,C", 1},
        {"new text layer above B", nullptr, 1, lm::kNewText, "A,B,新規文字ﾚｲﾔ,C", 2},
        {"delete", nullptr, 2, lm::kDelete, "A,B", 1},
        {"delete the bottom", nullptr, 0, lm::kDelete, "B,C", 0},
        {"cut", nullptr, 1, lm::kCut, "A,C", 0},
        {"duplicate lies below its layer and is current", nullptr, 1, lm::kDuplicate, "A,B,B,C", 1},
        {"delete hidden",
         [](LayerCommands& t) {
             // With A and C gone, B moves from index 1 to index 0, and the current row has to move
             // with it.
             t.data()->child(0)->setVisible(false);
             t.data()->child(2)->setVisible(false);
         },
         1, lm::kDeleteHidden, "B", 0},
        {"group the visible layers: A and C, B stays above",
         [](LayerCommands& t) { t.data()->child(1)->setVisible(false); }, 2, lm::kGroup,
         "Group(A,C),B", 0},
        {"merge the visible layers: A hidden stays",
         [](LayerCommands& t) { t.data()->child(0)->setVisible(false); }, 2, lm::kMergeVisible,
         "A,B", 1},
        {"merge down", nullptr, 2, lm::kMergeDown, "A,B", 1},
        {"flatten", nullptr, 1, lm::kFlatten, "A", 0},
        {"ungroup",
         [](LayerCommands& t) {
             // The folder lands on top at index 3. Ungrouping puts x and y in its place at 3 and
             // 4, and the upper one becomes current.
             JQ::FBitmap* f = t.addFolder(t.data(), "F");
             t.addLayer(f, "x");
             t.addLayer(f, "y");
         },
         3, lm::kUngroup, "A,B,C,x,y", 4},
        {"merge a folder",
         [](LayerCommands& t) {
             // The merged layer keeps the folder's place and name. The missing brackets in
             // "A,B,C,F" are what shows that it is no longer a folder.
             JQ::FBitmap* f = t.addFolder(t.data(), "F");
             paintLayer(*t.addLayer(f, "x"), 0, 0xFFFF, 0, 0xFFFF);
         },
         3, lm::kMergeFolder, "A,B,C,F", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh fixture gives each case an empty list of recorded codes and the plain three
        // layers, whatever the case before did.
        TearDown();
        SetUp();
        if (c.prepare) c.prepare(*this);
        showOn(c.current);
        // Taken after prepare, since undo must return to the prepared document and not to A,B,C.
        const std::string before = treeText(*data());
        const std::vector<uint16_t> pixelsBefore = composite();
        const int32_t steps = ring().undoCount();
        ASSERT_EQ(page->runCommand(c.command), 1);
        const std::string after = treeText(*data());
        const std::vector<uint16_t> pixelsAfter = composite();
        EXPECT_EQ(after, c.want);
        EXPECT_EQ(rows().currentIndex(), c.wantCurrent);
        EXPECT_EQ(doc->state.currentLayer, c.wantCurrent);
        EXPECT_EQ(ring().undoCount(), steps + 1) << "one undo step";
        // Compares the whole list, so a command that recorded a second code, for instance of a
        // step it uses inside, would fail.
        EXPECT_EQ(recorded(), std::vector<int32_t>{lm::codeOf(c.command)});
        ring().undo();
        EXPECT_EQ(treeText(*data()), before);
        EXPECT_EQ(composite(), pixelsBefore);
        ring().redo();
        EXPECT_EQ(treeText(*data()), after);
        EXPECT_EQ(composite(), pixelsAfter);
        // The second undo checks that redo has left a step that can itself be taken back, not just
        // the right picture.
        ring().undo();
        EXPECT_EQ(treeText(*data()), before);
        EXPECT_EQ(composite(), pixelsBefore);
    }
}

TEST_F(LayerCommands, CopyAndPasteKeepTheClipForFurtherPastes) {
    showOn(1);
    // A result of 1 means the command ran; 2 means it did not apply and left the document as it
    // was.
    EXPECT_EQ(page->runCommand(lm::kPaste), 2) << "nothing copied yet";
    ASSERT_EQ(page->runCommand(lm::kCopy), 1);
    EXPECT_EQ(treeText(*data()), "A,B,C") << "copying changes no document";
    // The copy goes in directly above the current layer, B at row 1, and becomes current at row 2.
    // The next paste therefore lands above the first one.
    ASSERT_EQ(page->runCommand(lm::kPaste), 1);
    EXPECT_EQ(treeText(*data()), "A,B,B,C");
    EXPECT_EQ(rows().currentIndex(), 2);
    ASSERT_EQ(page->runCommand(lm::kPaste), 1);
    EXPECT_EQ(treeText(*data()), "A,B,B,B,C");
    EXPECT_NE(data()->child(2), data()->child(3)) << "each paste is a copy of its own";
}

TEST_F(LayerCommands, MoveOutOfAFolderLandsBelowIt) {
    // F is the fourth child of the image, hence the showOn(3) that makes it current before the
    // jump in.
    JQ::FBitmap* f = addFolder(data(), "F");
    addLayer(f, "x");
    addLayer(f, "y");
    addLayer(f, "z");
    showOn(3);
    ASSERT_EQ(page->runCommand(lm::kJumpIn), 1);
    EXPECT_EQ(rows().shownFolder(), f);
    EXPECT_EQ(rows().currentIndex(), 2) << "the top child";
    ASSERT_EQ(page->runCommand(lm::kMoveOut), 1);
    // z takes index 3, where F was, and pushes F up to index 4.
    EXPECT_EQ(treeText(*data()), "A,B,C,z,F(x,y)");
    EXPECT_EQ(rows().shownFolder(), f) << "the book keeps the folder";
    // The current row was 2 and two children remain, so min(2, 1) gives 1.
    EXPECT_EQ(rows().currentIndex(), 1) << "min(current, new count - 1)";
    ASSERT_EQ(page->runCommand(lm::kJumpOut), 1);
    EXPECT_EQ(rows().shownFolder(), data());
    // Jumps change no layer but are recorded as well, here around the move out, in the order they
    // ran.
    EXPECT_EQ(recorded(), (std::vector<int32_t>{1129, 1134, 1128}));
}

TEST_F(LayerCommands, JumpsMoveOnlyTheCurrentRow) {
    struct Case {
        uint32_t command;
        int32_t from;
        int32_t want;  // -1: not applicable
    } const cases[] = {
        {lm::kJumpTop, 0, 2},    {lm::kJumpUp, 0, 1},  {lm::kJumpDown, 2, 1},
        {lm::kJumpBottom, 2, 0}, {lm::kJumpUp, 2, -1}, {lm::kJumpDown, 0, -1},
    };
    showOn(0);
    for (const Case& c : cases) {
        rows().selectRow(c.from);
        // A jump past either end answers 2 and leaves the row where it was: from row 2, up stays
        // at 2.
        EXPECT_EQ(page->runCommand(c.command), c.want < 0 ? 2 : 1) << c.command;
        EXPECT_EQ(rows().currentIndex(), c.want < 0 ? c.from : c.want) << c.command;
    }
    EXPECT_EQ(treeText(*data()), "A,B,C");
    // Compared with zero and not with an earlier count, so this also relies on the set-up adding
    // no undo step.
    EXPECT_EQ(ring().undoCount(), 0);
}

// Independent arithmetic: C (blue, half covered) over B (red, fully covered), normal mode.
TEST_F(LayerCommands, MergedPixelsAreTheCompositeOfTheMergedLayers) {
    // Allows one 8-bit step per channel, which is 257 in 16-bit units. Too few samples count as a
    // mismatch; samples beyond the wanted ones are ignored.
    const auto near = [](std::vector<uint16_t> got, std::vector<double> want) {
        for (size_t i = 0; i < want.size(); ++i)
            if (i >= got.size() || std::abs(got[i] / 257.0 - want[i] / 257.0) > 1.0) return false;
        return true;
    };
    // 0x8000 / 65535 is a little over one half, so the wanted colour is red 32767, green 0, blue
    // 32768.
    const double half = 0x8000 / 65535.0;
    const std::vector<double> blend = {65535 * (1 - half), 0, 65535 * half};
    for (const uint32_t command : {lm::kMergeDown, lm::kMergeVisible}) {
        TearDown();
        SetUp();
        // With A hidden, merging the visible layers covers just B and C, the same pair as merging
        // down from C. Both commands can then be held to one result at index 1.
        data()->child(0)->setVisible(false);
        showOn(2);
        ASSERT_EQ(page->runCommand(command), 1);
        JQ::FBitmap& merged = *data()->child(1);
        EXPECT_EQ(merged.name.c_str(), std::string("B")) << command;
        EXPECT_TRUE(near(colourAt(merged, 8, 8), blend)) << command;
        ASSERT_NE(merged.opequePlane, nullptr);
        // B covers the pixel completely, so the merged layer must be opaque although C covers only
        // half.
        EXPECT_EQ(colourAt(*merged.opequePlane, 8, 8).at(0), 0xFFFF) << command;
    }
}

TEST_F(LayerCommands, MergeOfALowestLayerOfOpacityZeroGivesAWhiteBackground) {
    data()->child(0)->setVisible(false);
    // B is now the lowest visible layer and adds nothing. C's coverage is emptied next, so no blue
    // can tint the white that is expected.
    data()->child(1)->setOpacity(0);
    data()->child(2)->opequePlane->fill(JQ::PixVec(uint16_t{0}), 0);
    showOn(2);
    ASSERT_EQ(page->runCommand(lm::kMergeVisible), 1);
    JQ::FBitmap& merged = *data()->child(1);
    // No opacity plane means a background layer, not a transparent one that happens to be white.
    EXPECT_EQ(merged.opequePlane, nullptr);
    const std::vector<uint16_t> c = colourAt(merged, 8, 8);
    ASSERT_GE(c.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c[i], 0xFFFF) << i;
}

TEST_F(LayerCommands, EnablingRules) {
    // Reads the document at the time of the call, so it has to be called after the rebuild,
    // prepare and the choice of the layer.
    const auto factsNow = [this](bool clip = false, bool reference = false) {
        return lm::factsOf(data(), data(), doc->state.currentLayer, clip, reference, true);
    };
    struct Case {
        const char* why;
        std::function<void(LayerCommands&)> prepare;
        int32_t current;
        uint32_t command;
        bool want;
    } const cases[] = {
        {"merge down over a pixel layer", nullptr, 2, lm::kMergeDown, true},
        {"merge down with the current layer hidden",
         [](LayerCommands& t) { t.data()->child(2)->setVisible(false); }, 2, lm::kMergeDown, false},
        {"merge down skips a hidden layer below",
         [](LayerCommands& t) { t.data()->child(1)->setVisible(false); }, 2, lm::kMergeDown, true},
        {"merge down over a folder",
         [](LayerCommands& t) {
             // Takes ownership before the layer is detached, because afterwards child(1) would be
             // C. The old layer is freed when the lambda ends, and release() hands the new folder
             // to the tree.
             std::unique_ptr<JQ::FBitmap> removed(t.data()->child(1));
             t.data()->removeChild(1, true);
             t.data()->insertChild(1, createGroup(kSide, kSide).release(), true);
         },
         2, lm::kMergeDown, false},
        {"merge down over a text layer",
         [](LayerCommands& t) {
             // A vector path, even an empty one, is what makes a layer a text layer.
             t.data()->child(1)->path = new JQ::FStroke::Basis();
         },
         2, lm::kMergeDown, false},
        {"merge down over an adjustment layer",
         [](LayerCommands& t) {
             // Same exchange as for the folder above: own B first, detach it, then give its place
             // to a layer of another kind.
             std::unique_ptr<JQ::FBitmap> removed(t.data()->child(1));
             t.data()->removeChild(1, true);
             t.data()->insertChild(1, new JQ::FBitmapFilterPixBlk(kSide, kSide, 1), true);
         },
         2, lm::kMergeDown, false},
        {"merge down on the bottom layer", nullptr, 0, lm::kMergeDown, false},
        {"delete hidden with every child hidden",
         [](LayerCommands& t) {
             // Deleting the hidden layers would leave the image without a single child here.
             for (int i = 0; i < 3; ++i) t.data()->child(i)->setVisible(false);
         },
         0, lm::kDeleteHidden, false},
        {"merge visible with one visible",
         [](LayerCommands& t) {
             // Only C stays visible, and one layer has nothing to merge with.
             for (int i = 0; i < 2; ++i) t.data()->child(i)->setVisible(false);
         },
         2, lm::kMergeVisible, false},
        {"move up on top", nullptr, 2, lm::kMoveUp, false},
        {"move down at the bottom", nullptr, 0, lm::kMoveDown, false},
        {"move out of the image", nullptr, 1, lm::kMoveOut, false},
        {"ungroup a pixel layer", nullptr, 1, lm::kUngroup, false},
        {"jump in to a pixel layer", nullptr, 1, lm::kJumpIn, false},
        {"paste without a clip", nullptr, 1, lm::kPaste, false},
        {"reference on a pixel layer", nullptr, 1, lm::kReference, true},
        {"save a pixel layer", nullptr, 1, lm::kSave, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        if (c.prepare) c.prepare(*this);
        // The rules read the document's state alone, so the row is set there directly and no page
        // is shown.
        doc->state.selectLayer(c.current, 0);
        EXPECT_EQ(lm::enabled(c.command, factsNow()), c.want);
    }
}

TEST_F(LayerCommands, FlattenIsOffOnlyForASingleRgbBackgroundLayer) {
    struct Case {
        const char* why;
        // A plain function pointer is enough since the lambdas capture nothing. Each call builds a
        // new layer, whose ownership then goes to the image.
        std::unique_ptr<JQ::FBitmap> (*make)();
        bool want;
    } const cases[] = {
        {"RGB background", [] { return createRgbLayer(kSide, kSide, false, false, 8); }, false},
        {"RGB with an opacity plane", [] { return createRgbLayer(kSide, kSide, true, false, 8); },
         true},
        {"RGB with a mask", [] { return createRgbLayer(kSide, kSide, false, true, 8); }, true},
        {"CMYK background", [] { return createCmykLayer(kSide, kSide, false, false, 8); }, true},
    };
    for (const Case& c : cases) {
        // Empties the image so that the layer under test is its single child; a second layer would
        // allow flattening by itself.
        while (data()->childCount() > 0) {
            std::unique_ptr<JQ::FBitmap> removed(data()->child(0));
            data()->removeChild(0, true);
        }
        data()->appendChild(c.make().release(), true);
        EXPECT_EQ(lm::enabled(lm::kFlatten, lm::factsOf(data(), data(), 0, false, false, true)),
                  c.want)
            << c.why;
    }
    EXPECT_FALSE(lm::enabled(lm::kFlatten, lm::factsOf(nullptr, nullptr, 0, false, false, true)))
        << "no document";
}

TEST_F(LayerCommands, CodesMapBothWays) {
    EXPECT_EQ(lm::codeOf(lm::kNewBackground), 1100);
    // The pairs written as numbers lie 33001 apart: 34111 and 1110 here, 34108 and 1107 below. A
    // code without a command maps to 0.
    EXPECT_EQ(lm::codeOf(34111), 1110);
    EXPECT_EQ(lm::codeOf(lm::kMergeDown), 1139);
    EXPECT_EQ(lm::commandOfCode(1122), lm::kMoveOutKey);
    EXPECT_EQ(lm::commandOfCode(1134), lm::kMoveOut);
    EXPECT_EQ(lm::commandOfCode(1107), 34108u);
    EXPECT_EQ(lm::commandOfCode(1200), 0u);
}

TEST_F(LayerCommands, ReplayOfAStepThatDoesNotApplyStopsWithTheMessage) {
    // Removes layers from the top until A is left, the state in which step 1114 does not apply.
    while (data()->childCount() > 1) {
        std::unique_ptr<JQ::FBitmap> removed(data()->child(data()->childCount() - 1));
        data()->removeChild(data()->childCount() - 1, true);
    }
    showOn(0);
    // The step is known but cannot run, so the replay answers 2 and shows the message. The unknown
    // code 4711 also gives 2, but without a message.
    EXPECT_EQ(page->replay(1114, false, false, {}), 2);
    EXPECT_EQ(treeText(*data()), "A");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("処理を続行できません。中断します。"));
    EXPECT_EQ(page->replay(4711, false, false, {}), 2);
    EXPECT_EQ(messages.size(), 1u) << "a code of no layer command answers at once";
    EXPECT_EQ(page->replay(1101, false, false, {}), 1);
    EXPECT_EQ(treeText(*data()), "A,新規ﾚｲﾔ");
    // Recording is still switched on from SetUp, so the empty list shows that replay itself skips
    // it, even for the step 1101 that succeeded.
    EXPECT_TRUE(recorded().empty()) << "a replay records nothing";
}

TEST_F(LayerCommands, AdjustmentLayerOfAnEightBitDocument) {
    // The planes of the new layers are expected to take their depth from the document, so the 8
    // bits are checked first.
    ASSERT_EQ(doc->state.info.bitsPerChannel, 8);
    // Both tables are indexed by kind, in the order of the commands that start at
    // kFirstAdjustment. Their recorded codes run from 1103 for kind 0 to 1110 for kind 7.
    const char* const codes[] = {"nega", "tone", "colb", "brco", "repl", "hls1", "hlsa", "mono"};
    const char* const names[] = {"階調反転",           "ﾄｰﾝｶｰﾌﾞ",    "ｶﾗｰﾊﾞﾗﾝｽ",
                                 "明るさ･ｺﾝﾄﾗｽﾄ",      "色相を変換", "単一色相に変換",
                                 "すべての色相を変換", "ｸﾞﾚｰ化"};
    showOn(0);
    // The document is not rebuilt between the kinds, so the layers pile up. The checks look at the
    // current layer and at the last recorded code for that reason.
    for (int kind = 0; kind < 8; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(page->runCommand(lm::kFirstAdjustment + static_cast<uint32_t>(kind)), 1);
        JQ::FBitmap* layer = rows().currentLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->kind(), JQ::kindFilter);
        EXPECT_EQ(layer->name.c_str(), std::string(names[kind]));
        // The cast relies on the kind tested just above.
        auto* filterLayer = static_cast<JQ::FBitmapFilterPixBlk*>(layer);
        EXPECT_NE(filterLayer->filter(), nullptr);
        JQ::FBitmap* plane = layer->plane(0);
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->name.c_str(), std::string(codes[kind]));
        EXPECT_EQ(plane->sampleBits(0), 8);
        // The plane has 8 bits but is read at 16, so a completely filled plane gives 0xFFFF.
        EXPECT_EQ(colourAt(*plane, 3, 5).at(0), 0xFFFF);
        EXPECT_EQ(recorded().back(), 1103 + kind);
    }
}

TEST_F(LayerCommands, NewTextLayerCarriesALayerPath) {
    showOn(0);
    ASSERT_EQ(page->runCommand(lm::kNewText), 1);
    const JQ::FBitmap* text = data()->child(1);
    ASSERT_NE(text->path, nullptr) << "the path is what makes it a text layer";
    EXPECT_EQ(text->path->layerPath, 1);
}

// A drafter that keeps the path it is given.
struct ActivePathDrafter : JQ::Pinsel::Drafter {
    JQ::FStroke::Basis* path = nullptr;
    JQ::FStroke::Basis* activePath() override { return path; }
    void setActivePath(JQ::FStroke::Basis* active) override { path = active; }
};

TEST_F(LayerCommands, TextPathToolsEditTheCurrentLayersPath) {
    showOn(0);
    ASSERT_EQ(page->runCommand(lm::kNewText), 1);
    JQ::Pinsel::Engine* engine = docHost().engine();
    // The engine's own drafter is set aside and put back at the end. Between the swap and the
    // restore there are only EXPECT checks, which do not return early and so cannot skip the
    // restore.
    std::unique_ptr<JQ::Pinsel::Drafter> saved = std::move(engine->drafter);
    auto drafter = std::make_unique<ActivePathDrafter>();
    // The engine takes over the ownership, so this pointer is good only until the saved drafter is
    // moved back.
    ActivePathDrafter* seen = drafter.get();
    engine->drafter = std::move(drafter);
    page->onToolChanged(2600);
    EXPECT_EQ(seen->path, nullptr) << "the brush leaves the path alone";
    page->onToolChanged(2742);
    EXPECT_EQ(seen->path, data()->child(1)->path);
    // Clears what tool 2742 left, so that a path seen after the next change of tool can only come
    // from that change.
    seen->path = nullptr;
    rows().selectRow(0);
    page->onToolChanged(2744);
    EXPECT_EQ(seen->path, nullptr) << "a layer without a path gives none";
    engine->drafter = std::move(saved);
}

TEST_F(LayerCommands, ReferenceItemTextAndMenuGreying) {
    showOn(1);
    // Finds a menu item by its command number, which is its object name in decimal. The search
    // also covers submenus and gives null for a missing item.
    const auto action = [](QMenu& menu, uint32_t id) -> QAction* {
        for (QAction* a : menu.findChildren<QAction*>())
            if (a->objectName() == QString::number(id)) return a;
        return nullptr;
    };
    {
        std::unique_ptr<QMenu> menu = page->buildMenu(false);
        ASSERT_NE(action(*menu, lm::kReference), nullptr);
        EXPECT_EQ(action(*menu, lm::kReference)->text(), QString::fromUtf8("参照ﾚｲﾔの設定"));
        EXPECT_FALSE(action(*menu, lm::kPaste)->isEnabled());
        EXPECT_TRUE(action(*menu, lm::kDelete)->isEnabled());
        EXPECT_FALSE(action(*menu, lm::kUngroup)->isEnabled());
        EXPECT_FALSE(action(*menu, lm::kLoad)->isEnabled()) << "no active document";
    }
    ASSERT_EQ(page->runCommand(lm::kReference), 1);
    EXPECT_EQ(rows().referenceLayer(), data()->child(1));
    {
        std::unique_ptr<QMenu> menu = page->buildMenu(false);
        // The current layer is now the reference layer, so the item offers to clear it. The
        // context menu keeps the wording for setting it.
        EXPECT_EQ(action(*menu, lm::kReference)->text(), QString::fromUtf8("参照ﾚｲﾔの解除"));
        std::unique_ptr<QMenu> context = page->buildMenu(true);
        EXPECT_EQ(action(*context, lm::kReference)->text(), QString::fromUtf8("参照ﾚｲﾔの設定"));
        // The command is still pending when the block ends and both menus are destroyed. It has to
        // run from the event loop without them.
        action(*menu, lm::kNewTransparent)->trigger();
    }
    QCoreApplication::processEvents();  // a menu's command runs once the menu has closed
    EXPECT_EQ(treeText(*data()), "A,B,新規ﾚｲﾔ,C");
    // The new layer at row 2 is current by now, not B, yet the command clears the reference
    // instead of moving it.
    ASSERT_EQ(page->runCommand(lm::kReference), 1);
    EXPECT_EQ(rows().referenceLayer(), nullptr);
    EXPECT_EQ(recorded(), (std::vector<int32_t>{1135, 1101, 1135}));
}

}  // namespace

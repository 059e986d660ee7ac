// The document's image state: new documents from the dialog's values or a pending tree, the
// current layer and channel with the engine's targets, whole-tree replacement with undo, revert,
// quick mask, closing and recording, and the tree listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "document/cwb_stat.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/pinsel/engine.h"
#include "tests/app/app_test_support.h"

namespace {

// One step handed to the recorder. The bytes are copied because the hook receives just a pointer
// and a size; a step without a block is kept with an empty vector.
struct Recorded {
    int32_t id;
    std::vector<uint8_t> block;
};

// Replaces the host's hooks with lambdas that read the static members below. A test sets settings,
// cancel, answerYes, recording or playing first and then calls the document, which gets its
// answers from them.
class DocState : public apptest::TempFolderTest {
  protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ensureDocumentServices();
        // The host, the request and the menu command are shared by the whole process, so they are
        // reset before each test. A pending tree left behind would make the next OnNewDocument use
        // it in place of the dialog's values.
        docHost() = DocHost{};
        newDocumentRequest().pendingTree.reset();
        newDocumentRequest() = NewDocumentRequest{};
        currentMenuCommand() = 0;
        settings = NewDocSettings{};
        answerYes = true;
        recording = false;
        playing = false;
        recorded.clear();
        docHost().engine = [] { return &engine(); };
        // Stands in for the dialog: it fills in the prepared settings and answers false when
        // cancelled.
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s = settings;
            return !cancel;
        };
        docHost().askYesNo = [](const std::string&) { return answerYes; };
        docHost().isRecording = [] { return recording; };
        docHost().recorderPlaying = [] { return playing; };
        docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
            recorded.push_back(
                {id, block ? std::vector<uint8_t>(block, block + size) : std::vector<uint8_t>{}});
        };
        cancel = false;
    }
    // The engine outlives the documents of a test, so its pointers into their trees are cleared
    // here, before the next test could follow them.
    void TearDown() override {
        engine().target = nullptr;
        engine().displayRoot = nullptr;
        docHost() = DocHost{};
        newDocumentRequest().pendingTree.reset();
        TempFolderTest::TearDown();
    }
    static JQ::Pinsel::Engine& engine() {
        static JQ::Pinsel::Engine e;
        return e;
    }
    // These are static because the hooks capture nothing and could not reach members of a fixture
    // object.
    static inline NewDocSettings settings;
    static inline bool cancel = false;
    static inline bool answerYes = true;
    static inline bool recording = false;
    static inline bool playing = false;
    static inline std::vector<Recorded> recorded;
};

struct NewCase {
    int32_t type;
    int32_t background;
    bool white;
    int32_t wantBits;
    bool wantCmyk;
    uint16_t wantFirstSample;  // plane 0 at (0, 0); ignored when transparent
};

// Types 0 and 1 are RGB with 8 and 16 bits, 2 and 3 are CMYK with 8 and 16 bits. White reads
// 0xFFFF in the red plane of an RGB layer but 0 in the cyan plane of a CMYK layer, where it means
// no ink.
TEST_F(DocState, NewDocumentsByImageTypeAndBackground) {
    const NewCase cases[] = {
        {0, 0, true, 8, false, 0xFFFF},  {1, 1, false, 16, false, 0x1200}, {2, 0, true, 8, true, 0},
        {3, 1, false, 16, true, 0x3400}, {0, 2, false, 8, false, 0},
    };
    for (const NewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " background " << c.background);
        settings = {};
        settings.width = 33;
        settings.height = 21;
        settings.resolution = 150;
        settings.imageType = c.type;
        settings.backgroundKind = c.background;
        settings.white = c.white;
        // Red and cyan get different values, so the first sample tells which colour model filled
        // plane 0: 0x1200 for RGB, 0x3400 for CMYK.
        settings.background = ColorSpec::rgb(0x1200, 0x2300, 0x3300);
        settings.background.cyan = 0x3400;
        settings.background.magenta = settings.background.yellow = settings.background.black = 0;
        CZudDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(newDocumentRequest().result, kNewDocCreated);
        // A document made from the dialog's values counts as unmodified, unlike one made from a
        // pending tree.
        EXPECT_FALSE(doc.IsModified());
        ZudDocImageState& s = doc.state;
        EXPECT_EQ(s.getWidth(), 33);
        EXPECT_EQ(s.info.width, 33);
        EXPECT_EQ(s.info.height, 21);
        EXPECT_EQ(s.info.resolution, 150);
        EXPECT_EQ(s.info.bitsPerChannel, c.wantBits);
        EXPECT_EQ(s.info.colorMode, c.wantCmyk ? 1 : 0);
        EXPECT_EQ(s.info.paperColor,
                  c.white ? ColorSpec::rgb(0xFFFF, 0xFFFF, 0xFFFF) : settings.background);
        ASSERT_EQ(s.image->childCount(), 1);
        JQ::FBitmap& layer = *s.image->child(0);
        EXPECT_STREQ(layer.name.c_str(), "新規ﾚｲﾔ");
        EXPECT_EQ(treeBitDepth(layer), c.wantBits);
        // Just the transparent background adds an opacity plane, and it starts at 0, fully
        // transparent. The other backgrounds fill the colour planes instead.
        EXPECT_EQ(layer.opequePlane != nullptr, c.background == 2);
        if (c.background == 2) {
            EXPECT_EQ(layer.opequePlane->getPixel({7, 7}), 0);
        } else {
            EXPECT_EQ(layer.plane(0)->getPixel({7, 7}), c.wantFirstSample);
        }
        EXPECT_EQ(s.currentLayer, 0);
        EXPECT_EQ(engine().target, &layer);  // activate selected layer 0
        EXPECT_EQ(engine().displayRoot, s.root.get());
    }
}

TEST_F(DocState, ZarvoTypeIgnoresTheSizeAndFailuresAndCancelsAnswer) {
    // Type 4 brings its own size and layers: the width of 99 is dropped in favour of 640 by 480,
    // with six layers.
    settings.width = 99;
    settings.imageType = 4;
    CZudDoc zarvo;
    ASSERT_TRUE(zarvo.OnNewDocument());
    EXPECT_EQ(zarvo.state.getWidth(), 640);
    EXPECT_EQ(zarvo.state.getHeight(), 480);
    EXPECT_EQ(zarvo.state.image->childCount(), 6);

    settings = {};
    settings.backgroundKind = 3;  // builds no tree
    CZudDoc failed;
    EXPECT_FALSE(failed.OnNewDocument());
    EXPECT_EQ(newDocumentRequest().result, kNewDocFailed);
    EXPECT_EQ(failed.state.root, nullptr);

    // The settings still hold the background kind that fails, yet the result is cancelled and not
    // failed: the dialog's answer is looked at before a tree is built.
    cancel = true;
    CZudDoc cancelled;
    EXPECT_FALSE(cancelled.OnNewDocument());
    EXPECT_EQ(newDocumentRequest().result, kNewDocCancelled);
}

TEST_F(DocState, PendingTreeMakesAModifiedDocumentOfItsDepthAndModel) {
    NewDocumentRequest& request = newDocumentRequest();
    request.pendingTree = createStandardTree(20, 10, false, 16, true);
    request.pendingResolution = 0;  // below 1: 72
    request.pendingPageSetup.paperWidth = 12345;
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    // The request is a reference to the shared one. Its tree has moved into the document, so a
    // later new document does not find it again.
    EXPECT_EQ(request.pendingTree, nullptr);
    EXPECT_TRUE(doc.IsModified());
    // Depth and colour model come from the tree that was handed over, here 16 bits and CMYK, and
    // not from the dialog's settings.
    EXPECT_EQ(doc.state.info.bitsPerChannel, 16);
    EXPECT_EQ(doc.state.info.colorMode, 1);
    EXPECT_EQ(doc.state.info.resolution, 72);
    EXPECT_EQ(doc.state.info.page[0], 12345);
    EXPECT_EQ(doc.state.getWidth(), 20);
}

TEST_F(DocState, AttachTakesOnlyAnEmptyStateAndReplacesAStoredQuickMaskGroup) {
    ZudDocImageState state;
    std::unique_ptr<JQ::FBitmapRoot> tree = createStandardTree(8, 8, false, 8, false);
    // Plants a group where a stored quick-mask group would be, under the root's second child. The
    // tree owns it after release, so the test does not delete it.
    auto stale = createGroup(8, 8);
    stale->name = JQ::String("stale");
    tree->child(1)->appendChild(stale.release(), false);
    // Hidden on purpose, so that the visible check below shows that attachRoot turns the system
    // group on.
    tree->child(1)->setVisible(false);
    ASSERT_EQ(state.attachRoot(std::move(tree)), 1);
    JQ::FBitmap& system = *state.root->child(1);
    // The system group ends with two children in a fixed order, the selection group first and the
    // quick-mask group second. The planted group has been replaced and not joined by a third.
    ASSERT_EQ(system.childCount(), 2);
    EXPECT_STRNE(system.child(1)->name.c_str(), "stale");
    EXPECT_EQ(system.child(1), state.quickMaskGroup);
    EXPECT_EQ(system.child(0), state.selectGroup);
    EXPECT_TRUE(system.visible);
    EXPECT_FALSE(state.selectGroup->visible);
    EXPECT_EQ(state.root->paths.count, 1);
    EXPECT_EQ(state.info.blockVersion, 512);
    // The quick-mask layer: hidden, opacity 0xC000, its mask a group of a plane and a filter.
    JQ::FBitmap* colour = state.quickMaskGroup->child(0);
    EXPECT_FALSE(colour->visible);
    EXPECT_EQ(colour->opacity, 0xC000);
    ASSERT_NE(colour->mask, nullptr);
    ASSERT_EQ(colour->mask->childCount(), 2);
    EXPECT_EQ(colour->mask->child(1)->kind(), JQ::kindFilter);
    EXPECT_EQ(state.quickMaskPlane(), colour->mask->child(0));

    JQ::FBitmap* kept = state.root.get();
    // A second attach answers 0 and leaves the first tree in place. Replacing the tree of a state
    // that has one goes through setRootWithUndo.
    EXPECT_EQ(state.attachRoot(createRootTree(4, 4)), 0);
    EXPECT_EQ(state.root.get(), kept);
}

TEST_F(DocState, SelectLayerCorrectsRequestsAndMovesTheEngineTargets) {
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ZudDocImageState& s = doc.state;
    s.image->appendChild(createRgbLayer(640, 480, true, true, 8).release(), false);
    JQ::FBitmap& top = *s.image->child(1);
    JQ::FBitmap& bottom = *s.image->child(0);

    // Channel 0 stands for the whole layer, channel 2 is plane 1, counting planes from 0, and
    // channel 4 is the mask.
    EXPECT_TRUE(s.selectLayer(1, 2));
    EXPECT_EQ(engine().target, top.plane(1));
    EXPECT_TRUE(s.selectLayer(1, 4));  // the mask of a visible layer
    EXPECT_EQ(engine().target, top.mask);
    EXPECT_EQ(engine().displayRoot, s.root.get());
    EXPECT_EQ(s.maskOverlay, 0);

    // False means that the request had to be corrected, not that nothing was selected: the current
    // layer and the engine's target still move to the corrected place.
    EXPECT_FALSE(s.selectLayer(5, 2));  // beyond the folder: the last layer, channel 0
    EXPECT_EQ(s.currentLayer, 1);
    EXPECT_EQ(s.currentChannel, 0);
    EXPECT_EQ(engine().target, &top);

    // The layer is valid here, so just the channel falls back to 0 and the target is the whole
    // layer.
    EXPECT_FALSE(s.selectLayer(0, 4));  // bottom has no mask
    EXPECT_EQ(s.currentChannel, 0);
    EXPECT_EQ(engine().target, &bottom);

    top.setVisible(false);  // the mask of a hidden layer is shown in place of the image
    EXPECT_TRUE(s.selectLayer(1, 4));
    EXPECT_EQ(engine().displayRoot, top.mask);
    EXPECT_EQ(s.maskOverlay, 1);

    auto empty = createGroup(640, 480);
    JQ::FBitmap* folder = empty.get();
    s.image->appendChild(empty.release(), false);
    // An empty folder has no layer to select. The index becomes -1, the engine works on the folder
    // itself, and the display returns from the mask to the root.
    s.setCurrentFolder(folder);
    EXPECT_EQ(s.currentLayer, -1);
    EXPECT_EQ(engine().target, folder);
    EXPECT_EQ(engine().displayRoot, s.root.get());
}

// The trees are compared by address, which shows that undo and redo swap the same two objects and
// make no copies. The replaced tree must therefore stay alive in the undo record.
TEST_F(DocState, TreeReplacementIsOneUndoStepBothWays) {
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ZudDocImageState& s = doc.state;
    JQ::FBitmap* original = s.root.get();
    ASSERT_EQ(s.setRootWithUndo(createStandardTree(640, 480, false, 16, true), 2, true), 1);
    JQ::FBitmap* converted = s.root.get();
    EXPECT_EQ(s.info.bitsPerChannel, 16);
    EXPECT_EQ(s.info.colorMode, 1);
    EXPECT_EQ(s.undo.undoCount(), 1);
    EXPECT_EQ(engine().target, s.image->child(0));

    // One undo brings back the tree together with the depth and colour model that describe it;
    // otherwise the info would still say 16 bits and CMYK for an 8-bit RGB tree.
    s.undo.undo();
    EXPECT_EQ(s.root.get(), original);
    EXPECT_EQ(s.info.bitsPerChannel, 8);
    EXPECT_EQ(s.info.colorMode, 0);
    // The image pointer has to move with the root, or it would go on pointing into the other tree.
    EXPECT_EQ(s.image, original->child(0));
    s.undo.redo();
    EXPECT_EQ(s.root.get(), converted);
    EXPECT_EQ(s.info.bitsPerChannel, 16);
    EXPECT_EQ(s.info.colorMode, 1);
}

TEST_F(DocState, RevertAsksAndIsUndoable) {
    CZudDoc doc;
    // revert answers 2 without a path, 0 when the user says no, and 1 when the file has been read
    // again.
    EXPECT_EQ(doc.revert(), 2);  // no path
    // A native file to revert to.
    {
        // The source document lives in its own block, so it is gone before the file is opened
        // below.
        CZudDoc source;
        ASSERT_TRUE(source.OnNewDocument());
        ASSERT_TRUE(source.OnSaveDocument((folder / "r.zjx").string()));
    }
    ASSERT_TRUE(doc.OnOpenDocument((folder / "r.zjx").string()));
    doc.SetModifiedFlag(true);
    JQ::FBitmap* before = doc.state.root.get();
    answerYes = false;
    EXPECT_EQ(doc.revert(), 0);
    // Saying no changes nothing: same tree, still modified, and no undo record.
    EXPECT_EQ(doc.state.root.get(), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.state.undo.undoCount(), 0);
    answerYes = true;
    EXPECT_EQ(doc.revert(), 1);
    EXPECT_NE(doc.state.root.get(), before);
    // After the revert the document matches its file and is unmodified, but the tree from before
    // stays reachable as one undo step.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.state.undo.undoCount(), 1);
    doc.state.undo.undo();
    EXPECT_EQ(doc.state.root.get(), before);
}

TEST_F(DocState, QuickMaskSwitchesTheTargetAndUndoesAsOneRecordEach) {
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    ZudDocImageState& s = doc.state;
    // Turning off a mask that is already off answers false; a real switch answers true.
    EXPECT_FALSE(s.setQuickMask(false));
    EXPECT_TRUE(s.setQuickMask(true));
    EXPECT_TRUE(s.isQuickMask());
    EXPECT_TRUE(s.quickMaskBitmap->visible);
    // While the quick mask is on, the engine works on the mask's plane in place of the layer. A
    // fresh plane is filled with 0xFFFF.
    EXPECT_EQ(engine().target, s.quickMaskPlane());
    EXPECT_EQ(s.quickMaskPlane()->getPixel({3, 3}), 0xFFFF);
    // A single undo takes back the mode, the visibility and the engine's target together.
    s.undo.undo();
    EXPECT_FALSE(s.isQuickMask());
    EXPECT_FALSE(s.quickMaskBitmap->visible);
    EXPECT_EQ(engine().target, s.image->child(0));
}

TEST_F(DocState, RecordingClosingAndSaveModified) {
    recording = true;
    CZudDoc doc;
    // The recorded step takes its id from the current menu command, which is set by hand because
    // no menu runs here.
    currentMenuCommand() = kCmdFileNew;
    ASSERT_TRUE(doc.OnNewDocument());
    currentMenuCommand() = 0;
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].id, kCmdFileNew);

    recorded.clear();
    // A text is recorded with its closing NUL, so 259 characters make a block of 260 bytes and 260
    // characters make 261. The empty text adds no step, which leaves two from three calls.
    doc.recordMenuCommandText(kCmdLayerLoad, std::string(259, 'a'));
    doc.recordMenuCommandText(kCmdLayerLoad, std::string(260, 'b'));
    doc.recordMenuCommandText(kCmdLayerLoad, "");
    ASSERT_EQ(recorded.size(), 2u);
    ASSERT_EQ(recorded[0].block.size(), 260u);
    EXPECT_EQ(recorded[0].block[258], 'a');
    EXPECT_EQ(recorded[0].block[259], 0);
    // A longer text is kept whole, with its NUL.
    ASSERT_EQ(recorded[1].block.size(), 261u);
    EXPECT_EQ(std::string(recorded[1].block.begin(), recorded[1].block.end() - 1),
              std::string(260, 'b'));
    EXPECT_EQ(recorded[1].block.back(), 0);

    recorded.clear();
    // SaveModified refuses while the recorder plays, even though this document has no changes to
    // save; once playing stops it agrees at once.
    playing = true;
    EXPECT_FALSE(doc.SaveModified());
    playing = false;
    EXPECT_TRUE(doc.SaveModified());
    // With recording off, the command is dropped before it reaches the recorder.
    recording = false;
    doc.recordMenuCommand(kCmdRevert);
    EXPECT_TRUE(recorded.empty());

    // Closing inside another command records nothing; on its own it records 57602.
    recording = true;
    auto* nested = new CZudDoc;
    // A command other than close is running, so this close counts as part of it and leaves no step
    // of its own.
    currentMenuCommand() = kCmdFileOpen;
    nested->OnCloseDocument();
    EXPECT_TRUE(recorded.empty());
    currentMenuCommand() = 0;
    nested->OnCloseDocument();  // not owned by a template: the document stays
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].id, kCmdFileClose);
    // The close command's id does not stay behind as the current command after the call.
    EXPECT_EQ(currentMenuCommand(), 0);
    delete nested;
}

// Turns the calls into short strings, with the index where the call has one, so a test can compare
// order and content at once.
struct ListenerLog : LayerBookListener {
    std::vector<std::string> events;
    void imageSizeChanged() override { events.push_back("size"); }
    void childInserted(JQ::FBitmap&, int32_t i) override {
        events.push_back("ins " + std::to_string(i));
    }
    void rowsChanged(JQ::FBitmap&) override { events.push_back("rows"); }
    void childRemoved(JQ::FBitmap&, int32_t i) override {
        events.push_back("del " + std::to_string(i));
    }
};

TEST_F(DocState, TreeListenerRelaysStructureChangesOfContainersOnly) {
    ListenerLog log;
    setLayerBookListener(&log);
    {
        // The state lives in an inner block and is destroyed while the log is still registered.
        // The events are compared before that, so whatever the destruction reports does not count.
        ZudDocImageState state;
        ASSERT_EQ(state.attachRoot(createStandardTree(8, 8, false, 8, false)), 1);
        // Drops what attaching the tree reported, leaving just the events of the edits below.
        log.events.clear();
        state.image->insertChild(0, createRgbLayer(8, 8, false, false, 8).release(), true);
        state.image->appendChild(createRgbLayer(8, 8, false, false, 8).release(), true);
        // The pointer is taken before the removal, because removeChild detaches the layer without
        // freeing it and the test has to delete it.
        JQ::FBitmap* gone = state.image->child(0);
        state.image->removeChild(0, true);
        delete gone;
        state.image->child(0)->setOpacity(0x1000);  // a layer's own change: ignored
        // Inserting at 0 gives "ins 0", appending gives "rows", and removing gives "del 0". The
        // opacity change adds nothing.
        EXPECT_EQ(log.events, (std::vector<std::string>{"ins 0", "rows", "del 0"}));
    }
    // The log is a local variable, so it must be unregistered before it goes out of scope.
    setLayerBookListener(nullptr);
}

}  // namespace

namespace {

// This test has no fixture, so it resets the host itself at both ends; a hook left behind would go
// on filling the list in later tests.
TEST(DocStateBooks, ClosingAnotherDocumentLeavesTheBookBoxAlone) {
    static std::vector<const ZudDocImageState*> shown;
    shown.clear();
    docHost() = DocHost{};
    docHost().showInBooks = [](ZudDocImageState* s) { shown.push_back(s); };
    auto first = std::make_unique<CZudDoc>();
    auto second = std::make_unique<CZudDoc>();
    ASSERT_TRUE(first->OnNewDocument());
    ASSERT_TRUE(second->OnNewDocument());
    // Creating a document shows it, so the second one has taken the place of the first in the book
    // box.
    ASSERT_EQ(shown.back(), &second->state);
    // The count is taken after both are created, so a further call can come only from closing one
    // of them.
    const size_t calls = shown.size();
    first.reset();  // not shown: nothing is told
    EXPECT_EQ(shown.size(), calls);
    second.reset();  // shown: the book box shows no document
    ASSERT_EQ(shown.size(), calls + 1);
    EXPECT_EQ(shown.back(), nullptr);
    docHost() = DocHost{};
}

}  // namespace

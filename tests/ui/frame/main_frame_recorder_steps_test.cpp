// The main frame's recorder steps: which commands record, with which block; playing codes 205
// and 307; paste into a new document from what the clipboard reports (size, resolution, depth
// and kind of the layer) and its enabling.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "app/env/dialog_memory.h"
#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "tests/ui/frame/frame_test_world.h"
#include "ui/frame/paste_new_document.h"
#include "ui/panel/program/program_panel.h"

namespace {

using frame_test::FrameWorld;

// The tests drive a CZudMainFrame through its command entry points and watch what reaches the
// recorder and the document host. SetUp replaces the host's callbacks, the engine environment and
// the engine's clipboard copies, all shared by the whole process, and TearDown puts them back. The
// replaced callbacks write into recordedSteps and openedDocuments, which the tests clear between
// cases and then compare with the expected steps and documents. A test first makes its FrameWorld
// and then calls catchRecordedSteps again, because making the frame can take the recorder hook
// away.
struct RecordedStep {
    int32_t commandId;
    std::vector<uint8_t> block;
};
std::vector<RecordedStep> recordedSteps;

// A dialog whose block is the given bytes (size 0: no block).
class BlockDialog : public DialogMemory {
  public:
    explicit BlockDialog(std::vector<uint8_t> bytes)
        : DialogMemory(999), bytes_(std::move(bytes)) {}
    // Zero stands for a dialog without a block; the step is then still recorded, with an empty
    // block.
    int32_t paramSize() override { return int32_t(bytes_.size()); }
    bool saveParams(uint8_t* block, int32_t size) override {
        // A size other than the announced one is refused before the copy, so the caller's buffer
        // is neither overrun nor left half filled.
        if (size != int32_t(bytes_.size())) return false;
        std::memcpy(block, bytes_.data(), bytes_.size());
        return true;
    }

  private:
    std::vector<uint8_t> bytes_;
};

// The clipboard as the host reports it; nullopt: no picture there.
struct ClipboardEnv : JQ::JQGlobal::Env {
    // Starts empty, so a test that sets nothing runs with a host that has no picture.
    std::optional<ClipboardPicture> picture;
    bool clipboardImageInfo(void*, int32_t* width, int32_t* height, int32_t* resolution) override {
        // The out parameters stay untouched when there is no picture. Otherwise size and
        // resolution are handed over; the picture's other members do not travel through this call.
        if (!picture) return false;
        *width = picture->width;
        *height = picture->height;
        *resolution = picture->resolution;
        return true;
    }
};

// What the new document took from the request.
struct OpenedDocument {
    // The zeros remain where the tree did not have the expected shape, so the comparisons in the
    // tests fail instead of reading a missing layer.
    int32_t width = 0, height = 0, resolution = 0, pageResolution = 0, bits = 0, colorKind = 0;
    std::string layerName;
};
std::vector<OpenedDocument> openedDocuments;

class MainFrameRecorderSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        recordedSteps.clear();
        openedDocuments.clear();
        // The whole host is copied before the first callback is replaced, so TearDown can restore
        // it with one assignment.
        saved_ = docHost();
        catchRecordedSteps();
        docHost().openPendingDocument = [] {
            NewDocumentRequest& request = newDocumentRequest();
            // Without a pending tree nothing is noted, and the missing entry in openedDocuments
            // shows that no document was made.
            if (!request.pendingTree) return false;
            OpenedDocument made;
            // A reference into the request: everything wanted from the tree must be read before
            // the reset below.
            JQ::FBitmap& tree = *request.pendingTree;
            made.width = tree.width;
            made.height = tree.height;
            made.resolution = request.pendingResolution;
            made.pageResolution = request.pendingPageSetup.imageResolution;
            made.bits = treeBitDepth(tree);
            JQ::FBitmap* data = dataGroupOf(tree);
            // Kind and name are taken from a sole layer. With no data group, or with another
            // number of children, colorKind stays 0 and the name empty.
            if (data && data->childCount() == 1) {
                made.colorKind = treeColorKind(*data->child(0));
                made.layerName = data->child(0)->name.c_str();
            }
            openedDocuments.push_back(made);
            // Taking the document uses up the request; tests check afterwards that no tree is
            // pending.
            request.pendingTree.reset();
            return true;
        };
        docHost().activeDocument = nullptr;
        // env_ is a member of the fixture, so the earlier environment has to be back in place
        // before the fixture is destroyed.
        savedEnv_ = JQ::JQGlobal::environment();
        JQ::JQGlobal::setEnvironment(&env_);
        // The engine's own copies would answer when the host has no picture.
        JQ::Array<JQ::FBitmap*>& copies = getPinsel().clipboardCopies;
        // The pointers are parked in engineCopies_ and the array is then emptied. Removing entries
        // does not delete the bitmaps, so they can be added again in TearDown.
        for (int32_t i = 0; i < copies.count; ++i) engineCopies_.push_back(copies[i]);
        copies.removeRange(0, copies.count);
    }
    void TearDown() override {
        JQ::Array<JQ::FBitmap*>& copies = getPinsel().clipboardCopies;
        // What is in the array now was added by a test and is deleted here. This has to come
        // before the parked copies return, or the engine's own bitmaps would be deleted with them.
        for (int32_t i = 0; i < copies.count; ++i) delete copies[i];
        copies.removeRange(0, copies.count);
        for (JQ::FBitmap* copy : engineCopies_) copies.add(copy);
        JQ::JQGlobal::setEnvironment(savedEnv_);
        docHost() = saved_;
    }

    // The recorder's steps go to recordedSteps. Called again once the frame is made: a frame
    // made after a program ran in this process links the recorder book, which takes the hook.
    static void catchRecordedSteps() {
        docHost().appendRecorderStep = [](int32_t id, const uint8_t* block, int32_t size) {
            // The bytes are copied, so a step can be compared after the recording call has
            // returned. A null block becomes an empty vector, whatever size says.
            recordedSteps.push_back(
                {id, block ? std::vector<uint8_t>(block, block + size) : std::vector<uint8_t>{}});
        };
    }

    bool enabled(CZudMainFrame& frame, uint32_t id) {
        CCmdUI ui(id);
        // With a CCmdUI the frame answers whether the command is enabled and does not run it; with
        // nullptr, as the tests pass elsewhere, the command is carried out.
        frame.OnCmdMsg(id, &ui);
        return ui.enabled();
    }

    ClipboardEnv env_;
    DocHost saved_;
    JQ::JQGlobal::Env* savedEnv_ = nullptr;
    std::vector<JQ::FBitmap*> engineCopies_;
};

TEST_F(MainFrameRecorderSteps, RecordsOnlyWhileRecordingAndOnlyCommandsWithACode) {
    FrameWorld world;
    catchRecordedSteps();
    const struct {
        int32_t recording;
        int32_t commandId;
        std::vector<uint8_t> dialogBlock;
        bool withDialog;
        bool recorded;
        const char* why;
    } cases[] = {
        {0, 33101, {}, false, false, "not recording"},
        {1, 33101, {}, false, true, "paste into a new document (code 205)"},
        {1, 33216, {}, false, true, "the command panel's toggle (code 307)"},
        {1, 33701, {}, false, false, "the batch's row has no target"},
        {1, 33401, {}, false, false, "repeat filter records nothing of its own"},
        {1, 12345, {}, false, false, "in no row"},
        {1, 33101, {1, 2, 3, 4, 5}, true, true, "a dialog's block goes with the step"},
        {1, 33101, {}, true, true, "a dialog without a block adds none"},
    };
    // One frame serves all rows, so the recording state and the list of steps are set afresh for
    // each.
    for (const auto& c : cases) {
        recordedSteps.clear();
        world.frame.recording = c.recording;
        BlockDialog dialog(c.dialogBlock);
        // For the row with bytes 1 to 5, paramSize gives 5, saveParams fills five bytes and the
        // hook receives that block. The last row gives 0, and the step arrives with an empty one.
        world.frame.recordFrameCommand(c.commandId, c.withDialog ? &dialog : nullptr);
        // Fatal on a mismatch, since the checks below index the first step.
        ASSERT_EQ(recordedSteps.size(), c.recorded ? 1u : 0u) << c.why;
        if (!c.recorded) continue;
        EXPECT_EQ(recordedSteps[0].commandId, c.commandId) << c.why;
        EXPECT_EQ(recordedSteps[0].block, c.dialogBlock) << c.why;
    }
}

TEST_F(MainFrameRecorderSteps, PanelToggleRecordsWhilePlayingItBackDoesNot) {
    FrameWorld world;
    catchRecordedSteps();
    QWidget panel;
    panel.show();
    world.frame.setCommandPanelWindow(&panel);
    world.frame.recording = 1;
    // The user's way to the toggle: the visible panel is hidden and one step is recorded.
    world.frame.OnCmdMsg(33216, nullptr);
    EXPECT_FALSE(panel.isVisible());
    ASSERT_EQ(recordedSteps.size(), 1u);
    EXPECT_EQ(recordedSteps[0].commandId, 33216);

    recordedSteps.clear();
    // Recording is still 1 here, so the empty list at the end shows that playback itself does not
    // record. Two plays bring the panel back and hide it again, each time changing visible and
    // enabled together.
    EXPECT_EQ(world.frame.playFrameCommand(307), 1);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(world.frame.playFrameCommand(307), 1);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_TRUE(recordedSteps.empty()) << "a played step is not recorded again";
    // Any other main-frame code does nothing and still goes on.
    EXPECT_EQ(world.frame.playFrameCommand(300), 1);
    EXPECT_FALSE(panel.isVisible());
    // The panel is declared after the world and destroyed before it, so the frame must let go of
    // the pointer first.
    world.frame.setCommandPanelWindow(nullptr);
}

TEST_F(MainFrameRecorderSteps, PasteNewDocumentTakesTheClipboardPicturesSizeAndResolution) {
    FrameWorld world;
    catchRecordedSteps();
    world.frame.recording = 1;
    // Resolutions of 0 and -3 fall back to 72, while 1 is already accepted as it is. A side of
    // 15000 passes; the next test shows 15001 refused.
    const struct {
        int32_t width, height, resolution, documentResolution;
    } cases[] = {
        {30, 20, 300, 300}, {5, 7, 0, 72},      {5, 7, -3, 72},
        {1, 1, 1, 1},       {15000, 1, 96, 96},  // the largest canvas side
    };
    for (const auto& c : cases) {
        openedDocuments.clear();
        recordedSteps.clear();
        env_.picture = ClipboardPicture{c.width, c.height, c.resolution, 8, 8};
        // The query must not paste: exactly one document is expected after the command that
        // follows.
        EXPECT_TRUE(enabled(world.frame, kPasteNewDocumentCommand));
        world.frame.OnCmdMsg(kPasteNewDocumentCommand, nullptr);
        ASSERT_EQ(openedDocuments.size(), 1u);
        const OpenedDocument& made = openedDocuments[0];
        EXPECT_EQ(made.width, c.width);
        EXPECT_EQ(made.height, c.height);
        // The corrected resolution has to reach both the image and its page setup; for an input of
        // -3 both are 72.
        EXPECT_EQ(made.resolution, c.documentResolution);
        EXPECT_EQ(made.pageResolution, c.documentResolution);
        EXPECT_EQ(made.bits, 8);
        EXPECT_EQ(made.colorKind, 2) << "RGB";
        EXPECT_EQ(made.layerName, "新規ﾚｲﾔ");
        ASSERT_EQ(recordedSteps.size(), 1u);
        EXPECT_EQ(recordedSteps[0].commandId, 33101);
        EXPECT_FALSE(newDocumentRequest().pendingTree);
    }
}

TEST_F(MainFrameRecorderSteps, NothingToPasteGreysTheCommandAndRecordsNothing) {
    FrameWorld world;
    catchRecordedSteps();
    world.frame.recording = 1;
    // Each picture breaks one condition: none present, a zero side, a negative side, or a side
    // above 15000. The last one also has a product of 10 * 1073741824, which does not fit in 32
    // bits, so the sides have to be tested one by one.
    for (const std::optional<ClipboardPicture>& picture :
         {std::optional<ClipboardPicture>{}, std::optional<ClipboardPicture>{{0, 10, 72, 8, 8}},
          std::optional<ClipboardPicture>{{10, 0, 72, 8, 8}},
          std::optional<ClipboardPicture>{{10, -4, 72, 8, 8}},
          std::optional<ClipboardPicture>{{15001, 10, 72, 8, 8}},
          std::optional<ClipboardPicture>{{10, 1 << 30, 72, 8, 8}}}) {
        env_.picture = picture;
        EXPECT_FALSE(enabled(world.frame, kPasteNewDocumentCommand));
        // The direct call reports 2 for nothing pasted, and the command route is tried as well
        // because that is where a step would be recorded.
        EXPECT_EQ(world.frame.pasteNewDocument(), 2);
        world.frame.OnCmdMsg(kPasteNewDocumentCommand, nullptr);
    }
    EXPECT_TRUE(openedDocuments.empty());
    EXPECT_TRUE(recordedSteps.empty());
    // A document that cannot be made: failure, and the tree does not stay pending.
    env_.picture = ClipboardPicture{4, 4, 72, 8, 8};
    docHost().openPendingDocument = [] { return false; };
    EXPECT_EQ(world.frame.pasteNewDocument(), 2);
    world.frame.OnCmdMsg(kPasteNewDocumentCommand, nullptr);
    EXPECT_TRUE(recordedSteps.empty());
    EXPECT_FALSE(newDocumentRequest().pendingTree);
}

// env_.picture stays empty here, so the host reports nothing and the paste has to fall back on the
// engine's copy. Color kind 3 goes with the CMYK layers, 2 with RGB.
TEST_F(MainFrameRecorderSteps, TheEnginesOwnCopyGivesTheLayerItsKindAndDepth) {
    FrameWorld world;
    catchRecordedSteps();
    const struct {
        bool cmyk;
        int32_t bits;
        int32_t colorKind;
    } cases[] = {{true, 16, 3}, {true, 8, 3}, {false, 16, 2}};
    for (const auto& c : cases) {
        openedDocuments.clear();
        JQ::Array<JQ::FBitmap*>& copies = getPinsel().clipboardCopies;
        std::unique_ptr<JQ::FBitmap> copy = c.cmyk ? createCmykLayer(6, 3, false, false, c.bits)
                                                   : createRgbLayer(6, 3, false, false, c.bits);
        // The array holds plain pointers, so ownership is released to it and the test must delete
        // the copy itself.
        copies.add(copy.release());
        EXPECT_EQ(world.frame.playFrameCommand(205), 1);
        // Deleted and taken out before the first fatal check, so a failing case leaves no copy
        // behind, and TearDown does not meet a pointer that is already deleted.
        delete copies[0];
        copies.removeRange(0, copies.count);
        ASSERT_EQ(openedDocuments.size(), 1u);
        EXPECT_EQ(openedDocuments[0].width, 6);
        EXPECT_EQ(openedDocuments[0].height, 3);
        EXPECT_EQ(openedDocuments[0].bits, c.bits);
        EXPECT_EQ(openedDocuments[0].colorKind, c.colorKind);
        EXPECT_EQ(openedDocuments[0].resolution, 72) << "the engine's copy has no resolution";
    }
}

}  // namespace

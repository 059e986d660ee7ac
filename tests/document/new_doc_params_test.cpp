// The new-document dialog's 80-byte block: read and written field by field (against a writer
// here), refused whole when its size or a value is not the dialog's, and taken by a new document
// from the dialog-data store and the request, written back only where it belongs.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "app/env/dialog_data.h"
#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/new_doc_params.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"

namespace {

// Builds the dialog's block independently of the program, then uses it from two sides. The first
// tests load and save it through NewDocDialogParams, which works directly on a NewDocSettings. The
// fixture tests run OnNewDocument with host hooks for the data store, the dialog and the recorder,
// and follow the block from the store or the request through the dialog into the document and
// back. The hooks share static state, which SetUp resets.
struct BlockFields {
    // The defaults make a block the dialog accepts, so a test names just the fields it changes.
    int32_t width = 640, height = 480, widthUnit = 0, heightUnit = 0, resolution = 72;
    int32_t imageType = 0, sizePreset = 0, background = 0;
    uint8_t white = 1;
    uint8_t padding = 0;  // bytes 33 to 35
    int32_t model = 0, red = 0, green = 0, blue = 0;
    float hue = -1.0f, saturation = -1.0f, brightness = -1.0f;
    int32_t cyan = -1, magenta = -1, yellow = -1, black = -1;
};

// Eight integers fill bytes 0 to 31, the white flag is byte 32, padding runs to 35, and eleven
// 4-byte values follow: 32 + 4 + 44 = 80.
std::vector<uint8_t> newDocBlock(const BlockFields& f) {
    std::vector<uint8_t> out;
    // Lowest byte first: 0x1234 becomes 34 12 00 00. The cast to unsigned gives negative values
    // defined bits, so -1 becomes four FF bytes.
    const auto le32 = [&](int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    };
    for (int32_t v : {f.width, f.height, f.widthUnit, f.heightUnit, f.resolution, f.imageType,
                      f.sizePreset, f.background})
        le32(v);
    out.push_back(f.white);
    out.insert(out.end(), 3, f.padding);
    // Floats travel as their raw bits, not rounded to integers: 12.5f is 0x41480000, written as 00
    // 00 48 41.
    for (int32_t v : {f.model, f.red, f.green, f.blue, std::bit_cast<int32_t>(f.hue),
                      std::bit_cast<int32_t>(f.saturation), std::bit_cast<int32_t>(f.brightness),
                      f.cyan, f.magenta, f.yellow, f.black})
        le32(v);
    return out;
}

TEST(NewDocBlock, ReadsEveryFieldAndWritesTheSameBytesBack) {
    // The colour values differ from one another, so swapped fields would show. Size row 16 and
    // background 2 are the highest taken; 17 and 3 are refused in the next test.
    BlockFields f{.width = 1200,
                  .height = 34,
                  .widthUnit = 1,
                  .heightUnit = 0,
                  .resolution = 350,
                  .imageType = 3,
                  .sizePreset = 16,
                  .background = 2,
                  .white = 0,
                  .padding = 0,
                  .model = 2,
                  .red = 0x1234,
                  .green = 0x5678,
                  .blue = 0x9ABC,
                  .hue = 12.5f,
                  .saturation = 50.0f,
                  .brightness = 75.25f,
                  .cyan = 0xFFFF,
                  .magenta = 0,
                  .yellow = 7,
                  .black = 0x8000};
    const std::vector<uint8_t> bytes = newDocBlock(f);
    ASSERT_EQ(bytes.size(), 80u);
    NewDocSettings s;
    // The object fills s itself, so the fields are checked there and saveParams reads them back
    // from it.
    NewDocDialogParams params(s);
    ASSERT_TRUE(params.loadParams(bytes));
    EXPECT_EQ(s.width, 1200);
    EXPECT_EQ(s.height, 34);
    EXPECT_EQ(s.widthUnit, 1);
    EXPECT_EQ(s.resolution, 350);
    EXPECT_EQ(s.imageType, 3);
    EXPECT_EQ(s.sizePreset, 16);
    EXPECT_EQ(s.backgroundKind, 2);
    EXPECT_FALSE(s.white);
    EXPECT_EQ(s.background.model, 2);
    EXPECT_EQ(s.background.blue, 0x9ABC);
    EXPECT_EQ(s.background.brightness, 75.25f);
    EXPECT_EQ(s.background.black, 0x8000);
    // The 0xCC fill shows any byte that is not written, the three padding bytes included: they
    // must come out as 0.
    std::vector<uint8_t> again(80, 0xCC);
    params.saveParams(again);
    EXPECT_EQ(again, bytes);

    // The padding after the white flag is ignored when read and written as 0.
    f.padding = 0xAB;
    // Only the padding differs from the first block, so the saved result must equal the same
    // bytes, which were built with padding 0.
    NewDocSettings padded;
    ASSERT_TRUE(NewDocDialogParams(padded).loadParams(newDocBlock(f)));
    std::vector<uint8_t> written(80);
    NewDocDialogParams(padded).saveParams(written);
    EXPECT_EQ(written, bytes);
}

TEST(NewDocBlock, ABlockTheDialogCannotHoldIsRefusedWhole) {
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> good = newDocBlock({.width = 10});
    // Cuts or lengthens a good block, so its length is the one thing wrong with it. The vector is
    // copied to leave the good one intact.
    const auto resized = [&](size_t n) {
        std::vector<uint8_t> b = good;
        b.resize(n, 0);
        return b;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one byte short", resized(79)},
        {"one byte over", resized(81)},
        {"width 0", newDocBlock({.width = 0})},
        {"width over 15000", newDocBlock({.width = 15001})},
        {"negative height", newDocBlock({.height = -5})},
        {"unit 2", newDocBlock({.heightUnit = 2})},
        {"resolution 0", newDocBlock({.resolution = 0})},
        {"resolution over 2880", newDocBlock({.resolution = 2881})},
        {"type 5", newDocBlock({.imageType = 5})},
        {"size row 17", newDocBlock({.sizePreset = 17})},
        {"background 3", newDocBlock({.background = 3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        NewDocSettings s;
        // No row holds width 321, and the rows with fields have the white flag set, so a partly
        // loaded block would change one of these.
        s.width = 321;
        s.white = false;
        const NewDocSettings before = s;
        NewDocDialogParams params(s);
        EXPECT_FALSE(params.loadParams(c.bytes));
        EXPECT_EQ(s.width, before.width);
        EXPECT_EQ(s.white, before.white);
        EXPECT_EQ(s.background, before.background);
        // Writing into a block of the wrong size leaves it alone.
        if (c.bytes.size() != 80) {
            // For the empty row the target has no bytes either, so saveParams must also cope with
            // an empty block.
            std::vector<uint8_t> target(c.bytes.size(), 0x5A);
            params.saveParams(target);
            EXPECT_EQ(target, std::vector<uint8_t>(c.bytes.size(), 0x5A));
        }
    }
}

// The hooks capture nothing, so the store, the dialog's answers and the settings it was shown are
// static members. They outlive a test and must be reset before the next one.
class NewDocFromBlock : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureDocumentServices();
        docHost() = DocHost{};
        newDocumentRequest() = NewDocumentRequest{};
        currentMenuCommand() = 0;
        store().clearDialogData();
        dialogWidth = 0;
        cancel = false;
        shown = {};
        docHost().dialogData = [] { return &store(); };
        // Notes the settings as offered before changing them, so a test can tell what the dialog
        // received from what it returned. A dialogWidth of 0 leaves the width alone, and cancel
        // makes the answer false.
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            shown = s;
            if (dialogWidth > 0) s.width = dialogWidth;
            return !cancel;
        };
    }
    void TearDown() override {
        docHost() = DocHost{};
        // The request can hold a raw pointer into a test's local vector, so it is cleared before
        // another test could follow it.
        newDocumentRequest() = NewDocumentRequest{};
        store().clearDialogData();
    }
    static DialogDataList& store() {
        static DialogDataList list;
        return list;
    }
    // Copies the bytes out of the store's span, so the result does not depend on later changes to
    // the store. Nothing stored gives an empty vector.
    static std::vector<uint8_t> stored() {
        std::span<const uint8_t> b = store().findDialogData(kNewDocDialogId);
        return {b.begin(), b.end()};
    }
    static inline int32_t dialogWidth = 0;
    static inline bool cancel = false;
    static inline NewDocSettings shown;
};

TEST_F(NewDocFromBlock, TheStoredBlockMakesTheDocumentWithoutTheDialog) {
    store().setDialogData(
        kNewDocDialogId,
        newDocBlock(
            {.width = 50, .height = 30, .resolution = 200, .imageType = 1, .background = 2}));
    // Without the dialog the stored block alone sets the document: 50 x 30 at 200, and image type
    // 1 gives 16 bits per channel.
    newDocumentRequest().showDialog = false;
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.state.getWidth(), 50);
    EXPECT_EQ(doc.state.getHeight(), 30);
    EXPECT_EQ(doc.state.info.resolution, 200);
    EXPECT_EQ(doc.state.info.bitsPerChannel, 16);
    EXPECT_NE(doc.state.image->child(0)->opequePlane, nullptr);  // transparent background
}

TEST_F(NewDocFromBlock, TheRequestsBlockGoesToTheDialogAndComesBackConfirmed) {
    // The stored and requested blocks differ in size, so the width shown tells which one the
    // dialog received: 50 or 64.
    store().setDialogData(kNewDocDialogId, newDocBlock({.width = 50, .height = 30}));
    std::vector<uint8_t> block = newDocBlock({.width = 64, .height = 48, .imageType = 2});
    NewDocumentRequest& request = newDocumentRequest();
    request.storeParams = true;
    // The request keeps a bare pointer, so the vector must stay alive and must not be resized
    // until OnNewDocument returns.
    request.params = block.data();
    request.paramSize = 80;
    // The dialog receives 64 and answers 77. From there 77 must reach the document, the caller's
    // block and the store, while height 48 and image type 2 pass through unchanged.
    dialogWidth = 77;
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(shown.width, 64);  // the request's block over the stored one
    EXPECT_EQ(doc.state.getWidth(), 77);
    // Image type 2 is CMYK at 8 bits, which the document records as colour mode 1.
    EXPECT_EQ(doc.state.info.colorMode, 1);
    const std::vector<uint8_t> want = newDocBlock({.width = 77, .height = 48, .imageType = 2});
    EXPECT_EQ(block, want);
    EXPECT_EQ(stored(), want);  // remembered for the next time
}

TEST_F(NewDocFromBlock, ShortOrOversizedRequestBlocksAreNeitherReadNorWritten) {
    for (size_t size : {79u, 81u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> block = newDocBlock({.width = 64, .height = 48});
        // The buffer really is as long as paramSize says: 79 cuts off the last byte, 81 adds one
        // 0xEE.
        block.resize(size, 0xEE);
        const std::vector<uint8_t> before = block;
        NewDocumentRequest& request = newDocumentRequest();
        // Starts afresh in each round, because the previous round's pointer refers to a vector
        // that no longer exists.
        request = NewDocumentRequest{};
        request.storeParams = true;
        request.params = block.data();
        request.paramSize = static_cast<int32_t>(size);
        // Lets the dialog confirm what it was offered, so 640 reaches the document unaltered.
        dialogWidth = 0;
        CZudDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(shown.width, 640);  // the dialog's default, not the refused block's
        EXPECT_EQ(doc.state.getWidth(), 640);
        EXPECT_EQ(block, before);
    }
}

TEST_F(NewDocFromBlock, CancelStoresNothingAndRecordingCarriesTheBlock) {
    // Cancelling makes OnNewDocument return false, and the store must stay empty.
    cancel = true;
    CZudDoc cancelled;
    EXPECT_FALSE(cancelled.OnNewDocument());
    EXPECT_TRUE(stored().empty());

    cancel = false;
    // Static because the recorder hook captures nothing, and cleared because it would keep its
    // bytes if the test ran again.
    static std::vector<uint8_t> recorded;
    recorded.clear();
    docHost().isRecording = [] { return true; };
    // Copies the block during the call, so the check does not rely on the pointer afterwards.
    docHost().appendRecorderStep = [](int32_t, const uint8_t* block, int32_t size) {
        recorded.assign(block, block + size);
    };
    dialogWidth = 99;
    // The command is global state: it is set just before the document is made and returned to 0
    // straight after.
    currentMenuCommand() = kCmdFileNew;
    CZudDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    currentMenuCommand() = 0;
    // The recorded block holds the confirmed width 99, not the 640 first shown. The other fields
    // match because the program's defaults equal those of BlockFields.
    EXPECT_EQ(recorded, newDocBlock({.width = 99}));
}

}  // namespace

// The document's own new layer and display mask, which the Edit and Select commands use: the
// layer lies directly above the current one in the document's model and depth and becomes the
// engine's target; each addition is one undo step, or joins the group a command opened.
#include <gtest/gtest.h>

#include <string>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/undo/undo_ring.h"
#include "document/commands/command_answer.h"
#include "document/doc_host.h"
#include "document/layers/layer_adding.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/tree/root/fbitmap_root.h"

namespace {

// Runs addNewLayer and addMask on a real document and checks the layer tree, the engine's target,
// the layer book's row and the undo count. SetUp installs host hooks that hand out one shared
// engine adapter and log the rows reported to the layer book. open then builds a document through
// the new-document path, with layers named by their index, so names() shows the stacking order as
// a short string. Hooks, adapter and undo limit outlive a test, so TearDown puts them back.
class LayerAdding : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureDocumentServices();
        // The limit is global, so the old value is kept for TearDown. The large one keeps the step
        // counts below independent of whatever limit was in force.
        savedLimit = undoLimit();
        setUndoLimit(int64_t{1} << 30);
        // The host is emptied before the hooks go in; the other way round would wipe them.
        docHost() = DocHost{};
        newDocumentRequest() = NewDocumentRequest{};
        docHost().engine = [] { return static_cast<JQ::Pinsel::Engine*>(&adapter()); };
        docHost().refreshLayerBook = [](ZudDocImageState&, int32_t row) {
            bookRows().push_back(row);
        };
        bookRows().clear();
    }
    void TearDown() override {
        // The document goes first, while its host hooks still exist. The adapter is static and
        // would otherwise keep pointers into the destroyed tree.
        doc.reset();
        adapter().target = nullptr;
        adapter().displayRoot = nullptr;
        docHost() = DocHost{};
        setUndoLimit(savedLimit);
    }
    // A new document of the image type (0 RGB 8, 1 RGB 16, 2 CMYK 8, 3 CMYK 16) with n layers.
    void open(int32_t imageType, int32_t layers) {
        // The hook captures nothing, so the type reaches it through a static. It is assigned
        // separately because a static's initializer runs once, not on each call.
        static int32_t type = 0;
        type = imageType;
        docHost().runNewDocDialog = [](NewDocSettings& s) {
            s.width = 12;
            s.height = 8;
            s.imageType = type;
            return true;
        };
        doc = std::make_unique<CZudDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        // Counting starts at 1 because the new document already has one layer: open(0, 3) adds "1"
        // and "2" above it.
        for (int32_t i = 1; i < layers; ++i) {
            std::unique_ptr<JQ::FBitmap> layer = makeDocumentLayer(doc->state, 12, 8, true);
            layer->setName(JQ::String(std::to_string(i).c_str()));
            data()->appendChild(layer.release(), true);
        }
        // Replaces the name the document gave its first layer, so that three layers read "0,1,2".
        data()->child(0)->setName(JQ::String("0"));
    }
    static UZudPinsel& adapter() {
        static UZudPinsel engine;
        return engine;
    }
    static std::vector<int32_t>& bookRows() {
        static std::vector<int32_t> rows;
        return rows;
    }
    JQ::FBitmap* data() { return doc->state.image; }
    // Joins the names from child 0 upwards, so the bottom layer comes first.
    std::string names() {
        std::string out;
        for (int32_t i = 0; i < data()->childCount(); ++i)
            out += std::string(i ? "," : "") + data()->child(i)->name.c_str();
        return out;
    }

    std::unique_ptr<CZudDoc> doc;
    int64_t savedLimit = 0;
};

TEST_F(LayerAdding, NewLayerLiesAboveTheCurrentOneInTheDocumentsModel) {
    // The new layer goes to current + 1: row 1 of three gives index 2, and the top row 2 gives
    // index 3, the end of the list.
    struct Case {
        int32_t imageType;
        int32_t current;
        const char* want;
        int32_t wantIndex;
        int32_t wantKind;
        int32_t wantBits;
    } const cases[] = {
        {0, 1, "0,1,新規ﾚｲﾔ,2", 2, JQ::kindRGB, 8},
        {1, 2, "0,1,2,新規ﾚｲﾔ", 3, JQ::kindRGB, 16},
        {2, 0, "0,新規ﾚｲﾔ,1,2", 1, JQ::kindCMYK, 8},
        {3, 0, "0,新規ﾚｲﾔ,1,2", 1, JQ::kindCMYK, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageType);
        open(c.imageType, 3);
        doc->state.selectLayer(c.current, 0);
        // Counted after the document is built and the layer selected, so the difference is the
        // command's own step.
        const int32_t steps = doc->state.undo.undoCount();
        ASSERT_EQ(addNewLayer(doc->state), kCommandDone);
        EXPECT_EQ(names(), c.want);
        JQ::FBitmap* added = data()->child(c.wantIndex);
        EXPECT_EQ(added->kind(), c.wantKind);
        EXPECT_EQ(added->sampleBits(0), c.wantBits);
        ASSERT_NE(added->opequePlane, nullptr) << "a transparent layer";
        EXPECT_EQ(added->width, 12);
        EXPECT_EQ(doc->state.currentLayer, c.wantIndex);
        EXPECT_EQ(adapter().target, added);
        EXPECT_EQ(bookRows().back(), c.wantIndex) << "the layer book follows";
        EXPECT_EQ(doc->state.undo.undoCount(), steps + 1);
        doc->state.undo.undo();
        EXPECT_EQ(names(), "0,1,2");
    }
}

TEST_F(LayerAdding, MaskJoinsTheOpenGroupAndShowsEverything) {
    open(0, 2);
    doc->state.selectLayer(1, 0);
    const int32_t steps = doc->state.undo.undoCount();
    // Both additions fall between the opening and closing groupUndo calls, so together they count
    // as one step.
    adapter().groupUndo(&doc->state, true);
    ASSERT_EQ(addNewLayer(doc->state), kCommandDone);
    // Works on the layer just added, because addNewLayer made it current; the mask is found on
    // child 2, not on the selected child 1.
    ASSERT_EQ(addMask(doc->state), kCommandDone);
    EXPECT_EQ(addMask(doc->state), kCommandNotApplicable) << "it has a mask already";
    adapter().groupUndo(&doc->state, false);
    JQ::FBitmap* added = data()->child(2);
    ASSERT_NE(added->mask, nullptr);
    EXPECT_EQ(added->mask->sampleBits(0), 8);
    // Samples are read on a 16-bit scale even from this 8-bit mask, so a fully showing pixel is
    // 0xFFFF.
    JQ::PixVec v;
    added->mask->getColor({5, 5}, v);
    EXPECT_EQ(v.get(0), 0xFFFF);
    EXPECT_EQ(doc->state.undo.undoCount(), steps + 1) << "one step for the command's group";
    doc->state.undo.undo();
    EXPECT_EQ(names(), "0,1");
    // Child 1 was current when the group opened; the mask must not have landed there.
    EXPECT_EQ(data()->child(1)->mask, nullptr);
}

TEST_F(LayerAdding, MaskOnAFolderOrWithoutALayerIsRefused) {
    open(0, 1);
    // The folder becomes child 1, above the document's own layer, and is then made current. It is
    // appended straight to the tree, so it leaves no undo step and the count of 0 below speaks for
    // addMask alone.
    data()->appendChild(createGroup(12, 8).release(), true);
    doc->state.selectLayer(1, 0);
    EXPECT_EQ(addMask(doc->state), kCommandNotApplicable);
    EXPECT_EQ(data()->child(1)->mask, nullptr);
    EXPECT_EQ(doc->state.undo.undoCount(), 0);
}

}  // namespace

// The engine adapter and a document's several views: the hooks reach the view the input came
// from, and a view or document that goes leaves nothing of itself in the engine.
#include <gtest/gtest.h>

#include <memory>

#include "app/tree/tree_builders.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books_fakes.h"

using books_test::FakeDoc;
using books_test::FakeShell;
using books_test::FakeView;
using books_test::RingSettings;

namespace {

// A change record of the engine that applies nothing.
class QuietRecord : public JQ::FBitmap::UndoBase {
  public:
    void recordTile(int32_t, int32_t) override {}
    void apply(bool) override {}
    void discardData() override {}
    int32_t memorySize() override { return 10; }
};

struct TwoViewsFixture : ::testing::Test {
    RingSettings settings{int64_t{1} << 40};
    FakeShell shell;
    FakeDoc doc, other;
    FakeView first, second, otherView;
    std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(8, 8);
    std::unique_ptr<JQ::FBitmapRoot> otherTree = createRootTree(8, 8);
    JQ::FBitmap* layer = nullptr;
    JQ::FBitmap* otherLayer = nullptr;
    UZudPinsel pinsel;

    TwoViewsFixture() {
        doc.firstView = &first;
        other.firstView = &otherView;
        for (FakeView* v : {&first, &second}) {
            v->doc = &doc;
            v->tree = tree.get();
        }
        otherView.doc = &other;
        otherView.tree = otherTree.get();
        layer = createRgbLayer(8, 8, false, false, 8).release();
        dataGroupOf(*tree)->appendChild(layer, false);
        otherLayer = createRgbLayer(8, 8, false, false, 8).release();
        dataGroupOf(*otherTree)->appendChild(otherLayer, false);
    }
};

TEST_F(TwoViewsFixture, HooksReachTheViewTheInputCameFromWhileItShowsTheDocument) {
    pinsel.takeInput(second, {3, 4});
    pinsel.invalidate(&doc, pinsel, nullptr, 1, 2, 3, 4);
    EXPECT_EQ(second.redrawn, (std::vector<int32_t>{1, 2, 3, 4, 200}));
    EXPECT_TRUE(first.redrawn.empty());
    // Input from another document's view: this document's hooks reach its first view.
    pinsel.takeInput(otherView);
    pinsel.invalidate(&doc, pinsel, nullptr, 5, 6, 7, 8);
    EXPECT_EQ(first.redrawn, (std::vector<int32_t>{5, 6, 7, 8, 200}));
    // The input view gone, its document's first view takes its place.
    pinsel.takeInput(second);
    pinsel.viewLeaving(second, false);
    EXPECT_EQ(pinsel.inputView(), nullptr);
    pinsel.invalidate(&doc, pinsel, nullptr, 0, 0, 1, 1);
    EXPECT_EQ(first.redrawn, (std::vector<int32_t>{0, 0, 1, 1, 200}));
}

TEST_F(TwoViewsFixture, AnOpenUndoListGoesToItsDocumentBeforeTheDocumentGoes) {
    pinsel.beginUndo(&doc);
    static_cast<JQ::Pinsel::Engine&>(pinsel).addUndo(new QuietRecord);
    // A view of the document that stays leaves the list open.
    pinsel.viewLeaving(first, false);
    EXPECT_NE(pinsel.undoList, nullptr);
    EXPECT_EQ(doc.undo.undoCount(), 0);
    // Another document going leaves it too.
    pinsel.viewLeaving(otherView, true);
    EXPECT_NE(pinsel.undoList, nullptr);
    pinsel.viewLeaving(second, true);
    EXPECT_EQ(pinsel.undoList, nullptr);
    EXPECT_EQ(pinsel.undoDocument, nullptr);
    EXPECT_EQ(doc.undo.undoCount(), 1);
}

TEST_F(TwoViewsFixture, ADocumentThatGoesLeavesNoPointerInTheEngine) {
    pinsel.target = layer;
    pinsel.displayRoot = tree.get();
    pinsel.documentRoot = tree.get();
    pinsel.lastCopied = layer;
    pinsel.clipboardSources.add(layer);
    pinsel.clipboardSources.add(otherLayer);
    // Another document going forgets only its own places.
    pinsel.viewLeaving(otherView, true);
    EXPECT_EQ(pinsel.target, layer);
    EXPECT_EQ(pinsel.lastCopied, layer);
    EXPECT_EQ(pinsel.clipboardSources[0], layer);
    EXPECT_EQ(pinsel.clipboardSources[1], nullptr);
    // Nor does one view of the document going while another stays.
    pinsel.viewLeaving(second, false);
    EXPECT_EQ(pinsel.target, layer);
    EXPECT_EQ(pinsel.documentRoot, tree.get());
    pinsel.viewLeaving(first, true);
    EXPECT_EQ(pinsel.target, nullptr);
    EXPECT_EQ(pinsel.displayRoot, nullptr);
    EXPECT_EQ(pinsel.documentRoot, nullptr);
    EXPECT_EQ(pinsel.lastCopied, nullptr);
    ASSERT_EQ(pinsel.clipboardSources.count, 2) << "the copies stay for a paste elsewhere";
    EXPECT_EQ(pinsel.clipboardSources[0], nullptr);
}

}  // namespace

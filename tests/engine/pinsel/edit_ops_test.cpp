/*
 * Runs editing commands such as copy, paste, clear, invert and the lifting of a float on small
 * documents, and checks the pixels, floats and steps they leave. A typical test builds a Doc,
 * marks pixels in selection channel 0, points the engine at the document with aim and only then
 * calls the command. Results are read from the root's edit list and planes and from the engine's
 * committed list, whose entries can be applied to undo a command. Where messages matter, an
 * environment installed for the test collects their text.
 */
#include <gtest/gtest.h>

#include "engine/bitmap/planes/fbitmap8.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/pinsel/engine_support.h"

using namespace pinseltest;

namespace {

// Keeps errors and infos in one list, in the order shown, so a test can look at the last text.
// capsLock is fixed to false, so the keyboard's state cannot change a result.
struct MessageEnv : JQGlobal::Env {
    std::vector<std::string> shown;
    void showError(const char* text) override { shown.emplace_back(text); }
    void showInfo(const char* text) override { shown.emplace_back(text); }
    bool capsLock() override { return false; }
};

// Installs the environment for one test.
struct EnvScope {
    MessageEnv env;
    // Read before the constructor body installs env and put back in the destructor body, which
    // runs before env is destroyed, so the global pointer does not outlive it. Declaring the scope
    // ahead of the Doc and the engine keeps it installed while they are torn down.
    JQGlobal::Env* saved = JQGlobal::environment();
    EnvScope() { JQGlobal::setEnvironment(&env); }
    ~EnvScope() { JQGlobal::setEnvironment(saved); }
};

// Selects the rectangle in channel 0 of the document (8-bit, full value).
void select(Doc& doc, int32_t l, int32_t t, int32_t r, int32_t b) {
    auto* channel = new FBitmap8Bit(doc.root->width, doc.root->height, 0);
    // Both ends are inclusive, so a right and bottom of -1 run no loop and leave an empty channel.
    for (int32_t y = t; y <= b; ++y)
        for (int32_t x = l; x <= r; ++x) channel->setPixel({x, y}, 0xFFFF, false);
    // Gives the root a slot 0 to replace when it has no channel yet.
    if (doc.root->selectionChannels.count == 0) doc.root->appendPlane();
    doc.root->replacePlane(0, channel);
}

TEST(EditOps, CopyWithoutSelectionReportsItAndTwoFloatsAreRefused) {
    EnvScope scope;
    Doc doc(32, 32);
    select(doc, 0, 0, -1, -1);  // a channel with nothing selected
    TestEngine e;
    doc.aim(e);
    EXPECT_FALSE(e.copy(nullptr, nullptr));
    EXPECT_EQ(scope.env.shown, (std::vector<std::string>{"選択範囲に何もありません。"}));
    // A float is both a child of the layer and an entry in the root's edit list. Two entries make
    // the next copy refuse with a different text from the one for the empty selection, which is
    // still there.
    for (int i = 0; i < 2; ++i) {
        auto* f = new FBitmapRGB(4, 4, 0, 16, true);
        doc.layer->appendChild(f, false);
        doc.root->addToEditList(f, false);
    }
    EXPECT_FALSE(e.copy(nullptr, nullptr));
    EXPECT_EQ(scope.env.shown.back(), "串刺しフロートのときはコピーできません。");
    EXPECT_EQ(e.clipboardCopies.count, 0);
}

TEST(EditOps, ClearErasesTheSelectionAsOneStepAndUndoRestoresIt) {
    EnvScope scope;
    Doc doc(80, 40);
    doc.layer->newOpeque(0xFFFF, 8);
    select(doc, 60, 5, 70, 9);
    TestEngine e;
    doc.aim(e);
    const std::vector<uint16_t> before = samples(*doc.layer);
    e.clear(nullptr, true);
    // Columns 60 to 70 are selected, so 65 has lost its coverage while 59, just outside, keeps it.
    EXPECT_EQ(doc.layer->opequePlane->getPixel({65, 7}), 0);
    EXPECT_EQ(doc.layer->opequePlane->getPixel({59, 7}), 0xFFFF);
    EXPECT_EQ(doc.root->plane(0), nullptr) << "deselected";
    ASSERT_EQ(e.committed.size(), 1u);
    // apply(true) takes the step back; the layer must then equal the samples read before clear.
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*doc.layer), before);
    ASSERT_NE(doc.root->plane(0), nullptr) << "the selection comes back with the pixels";
    EXPECT_EQ(doc.root->plane(0)->getPixel({65, 7}) >> 8, 0xFF);
}

TEST(EditOps, CopyThenPasteMakesOneFloatOverTheSelection) {
    EnvScope scope;
    Doc doc(64, 64, FColor16(0x4000, 0x5000, 0x6000, 0xFFFF));
    select(doc, 10, 10, 19, 13);
    TestEngine e;
    doc.aim(e);
    ASSERT_TRUE(e.copy(nullptr, nullptr));
    ASSERT_EQ(e.clipboardCopies.count, 1);
    EXPECT_EQ(e.clipboardCopies[0]->width, 10);
    EXPECT_EQ(e.clipboardCopies[0]->height, 4);
    EXPECT_EQ(e.clipboardSources[0], doc.layer);
    // With null as the last argument, paste takes the clipboard copy and places it where it was
    // copied from, here (10, 10). A picture passed there is pasted instead.
    e.paste(nullptr, nullptr, nullptr, false, nullptr);
    ASSERT_EQ(doc.root->editList.count, 1);
    FBitmap* f = doc.root->editList[0];
    EXPECT_EQ(f->parent, doc.layer);
    EXPECT_EQ(f->offset.x, 10);
    EXPECT_EQ(f->offset.y, 10);
    PixVec v;
    f->getColor({1, 1}, v);
    EXPECT_EQ(v.get(1), 0x5000);
    // The copy's coverage comes along: a float without it would show nothing.
    ASSERT_NE(f->opequePlane, nullptr);
    EXPECT_EQ(f->opequePlane->getPixel({1, 1}), 0xFFFF);
    EXPECT_EQ(f->opequePlane->getPixel({9, 3}), 0xFFFF);
    ASSERT_EQ(e.committed.size(), 1u) << "the paste is one step";
    e.committed[0]->apply(true);
    EXPECT_EQ(doc.root->editList.count, 0);
    EXPECT_EQ(doc.layer->childCount(), 0);
}

TEST(EditOps, PasteGoesToTheCurrentLayerWhenItIsNotTheCopiedOne) {
    EnvScope scope;
    Doc doc(64, 64);
    auto* other = new FBitmapRGB(64, 64, 0, 16, true);
    doc.root->appendChild(other, false);
    select(doc, 0, 0, 3, 3);
    TestEngine e;
    doc.aim(e);
    ASSERT_TRUE(e.copy(nullptr, nullptr));
    e.target = other;
    e.paste(nullptr, nullptr, nullptr, false, nullptr);
    ASSERT_EQ(doc.root->editList.count, 1);
    EXPECT_EQ(doc.root->editList[0]->parent, other);
}

TEST(EditOps, SelectionBoundsWithFloatsUnitesThem) {
    Doc doc(64, 64);
    for (IntPoint at : {IntPoint{2, 3}, IntPoint{20, 30}}) {
        auto* f = new FBitmapRGB(4, 5, 0, 16, true);
        f->offset = at;
        doc.layer->appendChild(f, false);
        doc.root->addToEditList(f, false);
    }
    TestEngine e;
    doc.aim(e);
    BoundRect r;
    e.selectionBounds(r, false);
    EXPECT_FALSE(r.valid());
    e.selectionBounds(r, true);
    BoundRect want;
    // The floats cover (2, 3) to (5, 7) and (20, 30) to (23, 34), both ends inclusive, so the
    // union ends at 23 and 34.
    want.set(2, 3, 23, 34, false);
    EXPECT_EQ(r, want);
}

TEST(EditOps, InvertAndClearSelectionAreStepsOfTheirOwn) {
    Doc doc(16, 16);
    select(doc, 0, 0, 15, 15);
    // Counts the selectionCleared calls, which are expected when a partial selection is cleared
    // but not when everything was selected.
    struct KeepEngine : TestEngine {
        int32_t kept = 0;
        void selectionCleared(DocImageState*, FBitmap*, FBitmapRoot*, int32_t) override { ++kept; }
    } e;
    doc.aim(e);
    e.clearSelection(nullptr, 0);
    EXPECT_EQ(e.kept, 0) << "a wholly selected channel is not kept";
    select(doc, 0, 0, 3, 3);
    e.invertSelection(nullptr, 0);
    EXPECT_EQ(doc.root->plane(0)->getPixel({0, 0}), 0);
    EXPECT_EQ(doc.root->plane(0)->getPixel({8, 8}) >> 8, 0xFF);
    e.clearSelection(nullptr, 0);
    EXPECT_EQ(e.kept, 1);
    // The steps are clear, invert and clear; select writes the channel directly and commits
    // nothing.
    EXPECT_EQ(e.committed.size(), 3u);
}

}  // namespace

namespace {

TEST(EditOps, SelectionMaskAndContentFollowTheSelectionOrTheOnlyFloat) {
    Doc doc(32, 32);
    TestEngine e;
    doc.aim(e);
    EXPECT_EQ(e.copySelectionMask(), nullptr) << "no selection, no float";
    select(doc, 2, 3, 5, 6);
    std::unique_ptr<FBitmap> mask(e.copySelectionMask());
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getPixel({2, 3}) >> 8, 0xFF);
    EXPECT_EQ(mask->getPixel({6, 3}), 0);
    // With true the call returns the root itself, which the document owns, so the result must not
    // go into a unique_ptr. With false it returns a bitmap that the caller has to delete.
    EXPECT_EQ(e.takeSelectionContent(nullptr, true, false, false), doc.root.get());
    std::unique_ptr<FBitmap> content(e.takeSelectionContent(nullptr, false, false, false));
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->width, 4);

    // With the selection gone, the float added next is the only thing the mask can come from.
    e.clearSelection(nullptr, 0);
    auto* f = new FBitmapRGB(4, 4, 0, 16, true);
    f->newOpeque(0xFFFF, 8);
    f->offset = {10, 12};
    doc.layer->appendChild(f, false);
    doc.root->addToEditList(f, false);
    std::unique_ptr<FBitmap> floatMask(e.copySelectionMask());
    ASSERT_NE(floatMask, nullptr);
    EXPECT_EQ(floatMask->width, 32);
    EXPECT_EQ(floatMask->getPixel({10, 12}) >> 8, 0xFF);
    EXPECT_EQ(floatMask->getPixel({9, 12}), 0);
    // Earlier commands have committed steps of their own, so only the growth is compared.
    const size_t steps = e.committed.size();
    std::unique_ptr<FBitmap> lifted(e.takeSelectionContent(nullptr, false, true, true));
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->offset.x, 10);
    EXPECT_EQ(doc.root->editList.count, 0) << "the float was taken out";
    EXPECT_EQ(e.committed.size(), steps + 1);
}

TEST(EditOps, ClipboardInfoDescribesTheFirstCopy) {
    Doc doc(32, 32);
    select(doc, 0, 0, 6, 2);
    TestEngine e;
    doc.aim(e);
    int32_t w = 0, h = 0, res = 0, depth = 0, kind = 0;
    EXPECT_FALSE(e.clipboardImageInfo(nullptr, w, h, res, depth, kind));
    ASSERT_TRUE(e.copy(nullptr, nullptr));
    ASSERT_TRUE(e.clipboardImageInfo(nullptr, w, h, res, depth, kind));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(kind, kindRGB);
    EXPECT_EQ(depth, 16);
}

}  // namespace

namespace {

// Keep shape: the pasted float shows only inside the selection, or inside the floats it
// replaces; the mask lies in the float's coordinates and follows the shape sample for sample.
TEST(EditOps, PasteWithKeepShapeMasksTheFloatWithTheSelectionOrTheFloats) {
    struct Case {
        const char* what;
        bool keepShape;
        bool fromFloat;  // the shape comes from an existing float instead of the selection
        bool masked;
        uint8_t editable;
    };
    const Case cases[] = {
        {"selection kept", true, false, true, 1},
        {"floats kept", true, true, true, 0},
        {"not kept", false, false, false, 1},
    };
    for (const Case& k : cases) {
        EnvScope scope;
        Doc doc(64, 48);
        // An L-shaped selection at (20..29, 10..17) without its top-right quarter, so that a
        // rectangle's bounds would not pass for it.
        select(doc, 20, 10, 29, 17);
        for (int32_t y = 10; y <= 13; ++y)
            for (int32_t x = 25; x <= 29; ++x) doc.root->plane(0)->setPixel({x, y}, 0, false);
        TestEngine e;
        doc.aim(e);
        if (k.fromFloat) e.selectionToFloat(false, true);  // the L becomes a float
        FBitmapRGB picture(12, 10, 0, 16, true);
        e.paste(nullptr, nullptr, nullptr, k.keepShape, &picture);
        ASSERT_GE(doc.root->editList.count, 1) << k.what;
        // The pasted float is the last entry; in the float case others may stand before it.
        FBitmap* f = doc.root->editList[doc.root->editList.count - 1];
        ASSERT_EQ(f->mask != nullptr, k.masked) << k.what;
        if (!k.masked) continue;
        EXPECT_EQ(f->mask->editable, k.editable) << k.what;
        IntPoint at;
        f->absoluteOffset(at, false);
        // Centred on the L's bounds: its middle (25, 14) less half the picture.
        EXPECT_EQ(at.x, 19);
        EXPECT_EQ(at.y, 9);
        // The scan goes two samples past the L's bounds on every side, so a mask that reaches too
        // far shows up as well.
        for (int32_t y = 8; y <= 19; ++y) {
            for (int32_t x = 18; x <= 31; ++x) {
                const bool inside =
                    x >= 20 && x <= 29 && y >= 10 && y <= 17 && !(x >= 25 && y <= 13);
                // From document to mask coordinates: first the float's position (19, 9) is taken
                // off, then the mask's own offset inside the float. Document point (20, 10) is (1,
                // 1) in the float. Points that fall outside the mask count as 0.
                const IntPoint q{x - at.x - f->mask->offset.x, y - at.y - f->mask->offset.y};
                const bool onMask =
                    q.x >= 0 && q.y >= 0 && q.x < f->mask->width && q.y < f->mask->height;
                const uint16_t v = onMask ? f->mask->getPixel(q) : 0;
                EXPECT_EQ(v != 0, inside) << k.what << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace

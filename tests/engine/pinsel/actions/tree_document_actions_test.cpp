/*
 * Runs the layer-tree and whole-document aids to completion and checks the document straight after
 * runAid, with no pointer events involved. Tree tests reduce the child order to a string of
 * one-character names, and document tests compare samples. Changes that take effect leave one
 * entry in the engine's committed list, and refused ones leave none. Calling apply(true) on an
 * entry toggles it, so the same call serves as undo and then redo.
 */
#include <gtest/gtest.h>

#include "engine/pinsel/actions/aid_document.h"
#include "engine/pinsel/actions/aid_tree.h"
#include "tests/engine/pinsel/actions/action_support.h"

using namespace actiontest;

namespace {

// A root with n named RGB children (names "0", "1", ...).
struct Stack {
    Doc doc{8, 8};
    std::vector<FBitmap*> layers;
    explicit Stack(int32_t n) {
        // The Doc's own layer is taken out of the root before it is deleted, so the root keeps no
        // pointer to freed memory. doc.layer dangles until it is pointed at the first new child
        // below.
        doc.root->removeChild(0, false);
        delete doc.layer;
        for (int32_t i = 0; i < n; ++i) {
            auto* l = new FBitmapRGB(8, 8, 0, 16, true);
            l->setName(String(std::to_string(i).c_str()));
            doc.root->appendChild(l, false);
            layers.push_back(l);
        }
        // Needs n to be at least 1, since layers[0] is read without a check.
        doc.layer = static_cast<FBitmapRGB*>(layers[0]);
    }
    // Joins the names in child order. The result can be read position by position as long as names
    // have one character, so keep n at 10 or below.
    std::string order() const {
        std::string s;
        for (FBitmap* c : doc.root->children()) s += c->name.c_str();
        return s;
    }
};

TEST(TreeActions, MovesLandWhereTheOrderBeforeTheMoveSaysAndUndoRestoresIt) {
    struct Case {
        // Both are indexes in the order before the move, and the child lands in front of the one
        // that was at `to`. Moving 2 to 5 puts "2" before "5", which is index 4 once "2" has been
        // taken out. A target of -1 means the end.
        int32_t from, to;
        const char* want;
        // False for a move onto itself and for a source or target index outside the children:
        // neither may leave an undo step that does nothing.
        bool recorded;
    };
    for (const Case& c : {Case{2, 5, "0134256", true}, Case{5, 2, "0152346", true},
                          Case{3, 3, "0123456", false}, Case{1, 9, "0123456", false},
                          Case{9, 1, "0123456", false}, Case{2, -1, "0134562", true}}) {
        Stack s(7);
        TestEngine e;
        s.doc.aim(e);
        e.runAid(new AidTreeMoveSingle(nullptr, s.doc.root.get(), c.from, c.to, s.doc.root.get()),
                 0);
        EXPECT_EQ(s.order(), c.want) << c.from << " to " << c.to;
        ASSERT_EQ(e.committed.size(), c.recorded ? 1u : 0u) << c.from << " to " << c.to;
        if (!c.recorded) continue;
        e.committed[0]->apply(true);
        EXPECT_EQ(s.order(), "0123456");
        e.committed[0]->apply(true);
        EXPECT_EQ(s.order(), c.want) << "redo";
    }
}

// The order goes 012, 012A, 0B12A, then B12A after deleting index 0. The insert at 9 and the
// delete at 7 are refused, so five calls leave three steps.
TEST(TreeActions, AddInsertAndDeleteToggleWithUndoAndRefuseOutsideIndexes) {
    Stack s(3);
    TestEngine e;
    s.doc.aim(e);
    auto named = [](const char* n) {
        auto* l = new FBitmapRGB(8, 8, 0, 16, true);
        l->setName(String(n));
        return l;
    };
    e.runAid(new AidTreeAdd(nullptr, s.doc.root.get(), named("A")), 0);
    e.runAid(new AidTreeIns(nullptr, s.doc.root.get(), named("B"), 1), 0);
    e.runAid(new AidTreeIns(nullptr, s.doc.root.get(), named("C"), 9), 0);  // past the end
    e.runAid(new AidTreeDel(nullptr, s.doc.root.get(), 0), 0);
    e.runAid(new AidTreeDel(nullptr, s.doc.root.get(), 7), 0);
    EXPECT_EQ(s.order(), "B12A");
    ASSERT_EQ(e.committed.size(), 3u);
    // Undo runs from the newest step back, because a step's index refers to the children as they
    // were when it was made. The redo below goes forwards for the same reason. The decrement
    // inside the condition lets the unsigned counter stop at 0 without wrapping.
    for (size_t i = e.committed.size(); i-- > 0;) e.committed[i]->apply(true);
    EXPECT_EQ(s.order(), "012");
    for (auto& list : e.committed) list->apply(true);
    EXPECT_EQ(s.order(), "B12A");
}

// Going from 101 to 104 gives 3 / 2 = 1, and the way back gives -3 / 2 = -1. Rounding down would
// give -2, so growing and shrinking would not cancel out.
TEST(DocumentActions, CanvasOffsetIsCentredTruncatingTowardZero) {
    struct Case {
        int32_t from, to, offset;
    };
    for (const Case& c : {Case{101, 104, 1}, Case{104, 101, -1}, Case{10, 10, 0}}) {
        Doc doc(c.from, 4);
        TestEngine e;
        doc.aim(e);
        // No case expects 99, so the value shows up if commit is never reached.
        int32_t seen = 99;
        struct Peek : AidDocSize {
            int32_t* out;
            Peek(int32_t w, int32_t* o) : AidDocSize(nullptr, w, 4), out(o) {}
            // Replaces the base commit to copy the offset out while the aid exists. The base
            // version isn't called, so the width checks below also show that the resizing is done
            // before commit.
            void commit(Engine&) override { *out = offset.x; }
        };
        e.runAid(new Peek(c.to, &seen), 0);
        EXPECT_EQ(seen, c.offset) << c.from << " -> " << c.to;
        EXPECT_EQ(doc.layer->width, c.to);
        EXPECT_EQ(doc.root->width, c.to);
    }
}

// Reference turn: the sample at (x, y) of a w x h image goes to (h - 1 - y, x) per right turn.
TEST(DocumentActions, QuarterTurnsAndMirrorsMoveEverySampleAndUndoRestoresTheBytes) {
    // Unequal sides reveal a missing swap of width and height. The values are distinct and
    // non-zero, because x stays below the row step of 7, and the largest is 19000, well within 16
    // bits.
    const int32_t w = 5, h = 3;
    auto value = [](int32_t x, int32_t y) { return static_cast<uint16_t>(1000 * (y * 7 + x + 1)); };
    struct Case {
        const char* name;
        int32_t turns;  // 0: a mirror
        bool tb, lr;
    };
    for (const Case& c :
         {Case{"right", 1, false, false}, Case{"half", 2, false, false},
          Case{"left", 3, false, false}, Case{"lr", 0, false, true}, Case{"tb", 0, true, false}}) {
        Doc doc(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                doc.layer->setColor({x, y}, PixVec(FColor16(value(x, y), 0, 0, 0xFFFF)), false);
        const std::vector<uint16_t> before = samples(*doc.layer);
        TestEngine e;
        doc.aim(e);
        if (c.turns)
            e.runAid(new AidDocRot90(nullptr, c.turns), 0);
        else
            e.runAid(new AidDocRev(nullptr, c.tb, c.lr), 0);
        const bool swaps = c.turns % 2 == 1;
        ASSERT_EQ(doc.layer->width, swaps ? h : w) << c.name;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                int32_t tx = x, ty = y;
                // Applies the single right turn repeatedly, swapping the sides after each one
                // because the next turn works on the turned image. For a half turn (1, 0) goes to
                // (3 - 1 - 0, 1) = (2, 1), then with height 5 to (5 - 1 - 1, 2) = (3, 2).
                for (int32_t t = 0, cw = w, ch = h; t < c.turns; ++t) {
                    const int32_t nx = ch - 1 - ty, ny = tx;
                    tx = nx;
                    ty = ny;
                    std::swap(cw, ch);
                }
                // Mirrors have zero turns, so the loop above leaves tx and ty at x and y and these
                // lines replace one of them.
                if (c.lr) tx = w - 1 - x;
                if (c.tb) ty = h - 1 - y;
                EXPECT_EQ(doc.layer->getPixel({tx, ty}), value(x, y))
                    << c.name << " " << x << "," << y;
            }
        }
        ASSERT_EQ(e.committed.size(), 1u);
        e.committed[0]->apply(true);
        EXPECT_EQ(samples(*doc.layer), before) << c.name;
    }
}

// The mask is full in columns 0..34 and zero beyond. Full times full stays 0xFFFF at x = 10, and
// full times zero gives 0 at x = 50. The mask goes in as a raw pointer, so it has to stay alive in
// the test while the aid runs.
TEST(DocumentActions, CalcRopMultipliesAMaskIntoTheOpacityAsOneStep) {
    Doc doc(70, 10);
    doc.layer->newOpeque(0xFFFF, 16);
    auto mask = coverage(70, 10, 0);
    for (int32_t x = 0; x < 35; ++x)
        for (int32_t y = 0; y < 10; ++y) mask->setPixel({x, y}, 0xFFFF, false);
    const std::vector<uint16_t> before = samples(*doc.layer);
    TestEngine e;
    doc.aim(e);
    e.runAid(new AidCalcROP(nullptr, 2, mask.get(), doc.layer->opequePlane), 0);
    EXPECT_EQ(doc.layer->opequePlane->getPixel({10, 5}), 0xFFFF);
    EXPECT_EQ(doc.layer->opequePlane->getPixel({50, 5}), 0);
    ASSERT_EQ(e.committed.size(), 1u);
    e.committed[0]->apply(true);
    EXPECT_EQ(samples(*doc.layer), before);
}

// The aids are built but never run, which is why null trees and planes will do. The comparison is
// byte by byte, so the half-width katakana in the first title must not be normalised to full
// width.
TEST(ActionTitles, ReadExactlyAsListed) {
    AidDocSize size(nullptr, 1, 1);
    AidDocRot90 rot(nullptr, 1);
    AidTreeMoveSingle move(nullptr, nullptr, 0, 0, nullptr);
    AidCalcROP rop(nullptr, 1, nullptr, nullptr);
    EXPECT_STREQ(size.title(), "ドキュメントｻｲｽﾞ変更");
    EXPECT_STREQ(rot.title(), "ドキュメント90度回転");
    EXPECT_STREQ(move.title(), "Tree移動");
    EXPECT_STREQ(rop.title(), "calcROP");
}

}  // namespace

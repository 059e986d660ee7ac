/*
 * Supplies the transforms with undo records simple enough to check by reading. While a
 * FakeTransformRecords object lives, the transforms get their records from it, gather them in a
 * list through append and return that list to the test. Applying the list runs its records on
 * bitmaps they hold by reference and leaves them ready for the other direction, so one call serves
 * both undo and redo. The bitmaps must outlive the list.
 */
#pragma once
// Undo records of the document transforms for the tests, written from what each record must
// undo: offsets and sizes swapped back, contents exchanged, turns and mirrors made again. A list
// applies its records last first when done and first to last when undone.

#include <memory>
#include <utility>
#include <vector>

#include "engine/tree/transform/mirror.h"
#include "engine/tree/transform/quarter_turns.h"
#include "engine/tree/transform/transform_records.h"
#include "engine/tree/undo/undo_path.h"

namespace transformtest {

using JQ::FBitmap;
using JQ::UndoRecord;

class Toggle : public FBitmap::UndoBase {
  public:
    void recordTile(int32_t, int32_t) override {}
    void discardData() override {}
    int32_t memorySize() override { return 0; }
};

class FakeList : public Toggle {
  public:
    std::vector<UndoRecord> records;
    // True while the document is in its changed state, which is how a newly filled list starts.
    bool done = true;
    void apply(bool refresh) override {
        // A record may rely on the state left by the ones before it, so records 1, 2, 3 are undone
        // as 3, 2, 1 and redone as 1, 2, 3.
        if (done)
            for (auto it = records.rbegin(); it != records.rend(); ++it) (*it)->apply(refresh);
        else
            for (auto& r : records) r->apply(refresh);
        done = !done;
    }
};

// Holds the offset the target does not have now; apply trades the two, so two applies cancel out.
class FakeOffset : public Toggle {
  public:
    FakeOffset(FBitmap& t, IntPoint o) : target(t), offset(o) {}
    void apply(bool) override {
        const IntPoint now = target.offset;
        target.setOffset(offset, true);
        offset = now;
    }
    FBitmap& target;
    IntPoint offset;
};

class FakeWidthHeight : public Toggle {
  public:
    FakeWidthHeight(FBitmap& t, int32_t w, int32_t h, IntPoint o)
        : target(t), w(w), h(h), offset(o) {}
    void apply(bool) override {
        const int32_t nowW = target.width, nowH = target.height;
        const IntPoint now = target.offset;
        target.setSize(w, h);
        target.setOffset(offset, true);
        w = nowW, h = nowH, offset = now;
    }
    FBitmap& target;
    int32_t w, h;
    IntPoint offset;
};

// Keeps the replaced bitmap alive; the exchange is its own inverse, so apply needs no direction.
class FakeSwap : public Toggle {
  public:
    FakeSwap(FBitmap& t, std::unique_ptr<FBitmap> o) : target(t), other(std::move(o)) {}
    void apply(bool) override { target.swapContentAndPath(*other, true); }
    FBitmap& target;
    std::unique_ptr<FBitmap> other;
};

class FakeRotate90 : public Toggle {
  public:
    FakeRotate90(FBitmap& t, int32_t n) : target(t), turns(n) {}
    void apply(bool) override {
        // Negated before turning, because the record is made with the turn already done: 1 becomes
        // 3 to undo, then 3 becomes 1 to redo, while 2 stays 2.
        turns = (4 - (turns & 3)) & 3;
        std::unique_ptr<FBitmap> turned = JQ::createRotated90(target, turns, true);
        if (!turned) return;
        // createRotated90 gives a turned bitmap the offset (0, 0), so the target's own offset is
        // put on it before the exchange.
        turned->setOffset(target.offset, true);
        target.swapContentAndPath(*turned, true);
    }
    FBitmap& target;
    int32_t turns;
};

class FakeMirror : public Toggle {
  public:
    FakeMirror(FBitmap& t, bool tb, bool lr) : target(t), topBottom(tb), leftRight(lr) {}
    void apply(bool) override { JQ::mirror(target, topBottom, leftRight, true); }
    FBitmap& target;
    bool topBottom, leftRight;
};

class FakePath : public Toggle {
  public:
    explicit FakePath(std::unique_ptr<JQ::FStroke::Undo> u) : pathUndo(std::move(u)) {}
    void apply(bool) override { pathUndo->apply(); }
    std::unique_ptr<JQ::FStroke::Undo> pathUndo;
};

// Registers itself for its lifetime; its destructor leaves no records registered, so use one at a
// time.
class FakeTransformRecords : public JQ::TransformRecords {
  public:
    FakeTransformRecords() { JQ::setTransformRecords(this); }
    ~FakeTransformRecords() override { JQ::setTransformRecords(nullptr); }
    // A copy would clear the registration when destroyed, while the first object was still in use.
    FakeTransformRecords(const FakeTransformRecords&) = delete;
    FakeTransformRecords& operator=(const FakeTransformRecords&) = delete;

    UndoRecord newList() override { return std::make_unique<FakeList>(); }
    void append(FBitmap::UndoBase& list, UndoRecord record) override {
        // The cast holds only for lists made by newList above.
        static_cast<FakeList&>(list).records.push_back(std::move(record));
    }
    UndoRecord offset(FBitmap& t, IntPoint before) override {
        return std::make_unique<FakeOffset>(t, before);
    }
    UndoRecord widthHeight(FBitmap& t, int32_t w, int32_t h, IntPoint before, bool) override {
        return std::make_unique<FakeWidthHeight>(t, w, h, before);
    }
    UndoRecord swapContent(FBitmap& t, std::unique_ptr<FBitmap> old) override {
        return std::make_unique<FakeSwap>(t, std::move(old));
    }
    UndoRecord rotate90(FBitmap& t, int32_t turns) override {
        return std::make_unique<FakeRotate90>(t, turns);
    }
    UndoRecord mirrored(FBitmap& t, bool tb, bool lr) override {
        return std::make_unique<FakeMirror>(t, tb, lr);
    }
    UndoRecord pathChange(std::unique_ptr<JQ::FStroke::Undo> pathUndo) override {
        return std::make_unique<FakePath>(std::move(pathUndo));
    }
};

}  // namespace transformtest

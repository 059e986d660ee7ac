#pragma once
// The base of every document undo record, the group record that undoes its children as one step,
// and the record that wraps one finished undo list of the painting engine.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"

class UZudUndoBase {
  public:
    UZudUndoBase();
    UZudUndoBase(const UZudUndoBase&) = delete;
    UZudUndoBase& operator=(const UZudUndoBase&) = delete;
    virtual ~UZudUndoBase() = default;

    // Restores the state before the action.
    virtual void undo() = 0;
    // Restores the state after the action; a record whose undo swaps saved and live state redoes
    // by undoing again.
    virtual void redo() { undo(); }
    // Bytes held. 64-bit so that a long history cannot overflow the ring's total.
    virtual int64_t size() const { return size_; }
    // Whether the record pushed right after this one can be absorbed into it.
    virtual bool canMerge(UZudUndoBase& /*next*/) { return false; }
    virtual void merge(UZudUndoBase& /*next*/) {}

    // Milliseconds of the books' steady clock when the record was made.
    uint64_t createdAt() const { return createdAt_; }
    void setSize(int64_t bytes) { size_ = bytes; }

  private:
    uint64_t createdAt_;
    int64_t size_ = 0;
};

// Several records of one user action: undone last first, redone first first.
class UZudUndoArray : public UZudUndoBase {
  public:
    void append(std::unique_ptr<UZudUndoBase> record);
    size_t childCount() const { return children_.size(); }

    void undo() override;
    void redo() override;
    int64_t size() const override;

  private:
    std::vector<std::unique_ptr<UZudUndoBase>> children_;
};

// One undo list of the painting engine (owned); the list swaps saved and live tiles, so applying it
// again redoes.
class UZudUndoDraw : public UZudUndoBase {
  public:
    explicit UZudUndoDraw(JQ::FBitmap::UndoAry* list);
    ~UZudUndoDraw() override;

    void undo() override;
    bool canMerge(UZudUndoBase& next) override;
    // Takes the next record's list; the next record is then deleted without it.
    void merge(UZudUndoBase& next) override;

    JQ::FBitmap::UndoAry* list() const { return list_; }

  private:
    JQ::FBitmap::UndoAry* list_;
};

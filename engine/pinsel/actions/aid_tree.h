#pragma once
// Layer-tree actions: add, insert, delete and move one child, each one undo step. Indexes that
// name no child (or no place) record nothing.

#include <cstdint>

#include "engine/pinsel/aid.h"

namespace JQ::Pinsel {

class AidTree : public Aid {
  public:
    FBitmap* parent;  // not owned
    AidTree(DocImageState* doc, FBitmap* node) : Aid(doc), parent(node) {}
    void start(Engine& engine) override;
    virtual void run(Engine&) {}
};

class AidTreeAdd : public AidTree {
  public:
    FBitmap* child;  // owned until added
    AidTreeAdd(DocImageState* doc, FBitmap* node, FBitmap* added)
        : AidTree(doc, node), child(added) {}
    ~AidTreeAdd() override;
    const char* title() override { return "Tree追加"; }
    void run(Engine& engine) override;
};

class AidTreeIns : public AidTree {
  public:
    FBitmap* child;  // owned until inserted
    int32_t index;   // negative appends
    AidTreeIns(DocImageState* doc, FBitmap* node, FBitmap* added, int32_t at)
        : AidTree(doc, node), child(added), index(at) {}
    ~AidTreeIns() override;
    const char* title() override { return "Tree挿入"; }
    void run(Engine& engine) override;
};

class AidTreeDel : public AidTree {
  public:
    int32_t index;
    AidTreeDel(DocImageState* doc, FBitmap* node, int32_t at) : AidTree(doc, node), index(at) {}
    const char* title() override { return "Tree削除"; }
    void run(Engine& engine) override;
};

class AidTreeMoveSingle : public AidTree {
  public:
    int32_t index;
    int32_t destinationIndex;  // in the order before the move; negative appends
    FBitmap* destination;
    AidTreeMoveSingle(DocImageState* doc, FBitmap* node, int32_t from, int32_t to,
                      FBitmap* toParent)
        : AidTree(doc, node), index(from), destinationIndex(to), destination(toParent) {}
    const char* title() override { return "Tree移動"; }
    void run(Engine& engine) override;
};

}  // namespace JQ::Pinsel

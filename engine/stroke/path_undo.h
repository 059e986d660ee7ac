#pragma once
// The path's undo records. Each is created in the done state; apply toggles it (the first call
// undoes, the next redoes). A record that took an object out of the path may own it.

#include <memory>
#include <utility>
#include <vector>

#include "engine/stroke/pt.h"
#include "engine/tree/undo/undo_path.h"

namespace JQ::FStroke {

class UnitBez;

// The records of one user action, in the order of the changes; owns them.
class UndoAry : public Undo, public Array<Undo*> {
  public:
    UndoAry() : Array<Undo*>(0, 16) {}
    ~UndoAry() override;
    // Appends; null is ignored.
    void add(Undo* record);
    // done: the records from the last to the first, then done 0; else first to last, done 1.
    void apply() override;
    // Successive moves become one step: true on an empty list, or when this list ends in an
    // UndoMove and other is an UndoMove or a list of exactly one UndoMove.
    bool canMerge(Undo* other) override;
    // Takes over other's records (a list is emptied and deleted) or other itself.
    void merge(Undo* other) override;

    uint8_t done = 1;
};

class UndoSetAttr : public Undo {
  public:
    // Before the slot changes; an attribute left without other holders leaves the path now.
    UndoSetAttr(UnitBez* segment, int32_t slot);
    ~UndoSetAttr() override;
    void apply() override;

    Basis* path = nullptr;
    UnitBez* segment = nullptr;
    Base* attribute = nullptr;  // the one not in the slot; owned while it has no holders
    int32_t slot = 0;
};

class UndoRevChain : public Undo {
  public:
    explicit UndoRevChain(UnitBez* segment) : segment(segment) {}
    void apply() override;
    UnitBez* segment = nullptr;
};

class UndoSetPt : public Undo {
  public:
    UndoSetPt(UnitBez* segment, int32_t index, Pt* point)
        : segment(segment), index(index), point(point) {}
    void apply() override;
    UnitBez* segment = nullptr;
    int32_t index = 0;
    Pt* point = nullptr;  // the one not in the slot
};

class UndoPtModify : public Undo {
  public:
    explicit UndoPtModify(Pt* point);
    UndoPtModify() = default;
    ~UndoPtModify() override;
    void add(Pt* point) { mementos.add(point->createStorage()); }
    void apply() override;

    Array<Pt::Storage*> mementos;  // owned
    uint8_t done = 1;
};

// Takes an object out of the path (present 1) or puts it back (present 0).
class UndoBaseInsDel : public Undo {
  public:
    UndoBaseInsDel(Basis* path, Base* object, bool present, bool owns);
    ~UndoBaseInsDel() override;
    void apply() override;

    Unit* before = nullptr;
    Unit* after = nullptr;
    Basis* path = nullptr;
    Base* object = nullptr;
    Base* follower = nullptr;
    uint8_t present = 0;
    uint8_t owns = 0;
    // Where the object stood in each point's users, so that putting it back restores the order.
    std::vector<std::pair<Pt*, int32_t>> userSlots;

    // Takes the object out of its points' users, remembering where it stood.
    void leavePoints();
};
class UndoBaseIns : public UndoBaseInsDel {
  public:
    using UndoBaseInsDel::UndoBaseInsDel;
};
class UndoBaseDel : public UndoBaseInsDel {
  public:
    using UndoBaseInsDel::UndoBaseInsDel;
};

class UndoActive : public Undo {
  public:
    UndoActive(Basis* path, Base* object, bool active)
        : object(object), path(path), active(active) {}
    void apply() override;
    Base* object = nullptr;
    Basis* path = nullptr;
    int32_t active = 0;
};
class UndoActiveDel : public UndoActive {
  public:
    UndoActiveDel(Basis* path, Base* object) : UndoActive(path, object, false) {}
};

class UndoActiveAll : public Undo {
  public:
    UndoActiveAll(Basis* path, bool active) : path(path), active(active) {}
    void apply() override;
    Array<Base*> objects;
    Basis* path = nullptr;
    uint8_t active = 0;
};
class UndoActiveDelAll : public UndoActiveAll {
  public:
    // A snapshot of the path's active array.
    explicit UndoActiveDelAll(Basis* path);
};

class UndoChainIns : public Undo {
  public:
    UndoChainIns(Unit* segment, bool linked);
    void apply() override;
    Unit* before = nullptr;
    Unit* after = nullptr;
    Unit* segment = nullptr;
    uint8_t linked = 0;
};
class UndoChainDel : public UndoChainIns {
  public:
    using UndoChainIns::UndoChainIns;
};

class UndoChainCut : public Undo {
  public:
    // Before the link is cut, with cut 1.
    UndoChainCut(Unit* segment, bool cut)
        : segment(segment), follower(segment->chainNext), cut(cut) {}
    void apply() override;
    Unit* segment = nullptr;
    Unit* follower = nullptr;
    uint8_t cut = 0;
};
class UndoChainSet : public UndoChainCut {
  public:
    using UndoChainCut::UndoChainCut;
};

class UndoGuideDirty : public Undo {
  public:
    explicit UndoGuideDirty(Basis* path) : path(path) {}
    void apply() override { path->invalidateViews(true); }
    Basis* path = nullptr;
};

class UndoMove : public Undo {
  public:
    UndoMove(Basis* path, TmpPoint offset) : path(path), offset(offset) {}
    void apply() override;
    Basis* path = nullptr;
    TmpPoint offset;
};

// Takes a removed object out of the path's list (present 1 -> 0) or puts it back.
void detachFromPath(Basis* path, Base* object);
void reattachToPath(Basis* path, Base* object);

}  // namespace JQ::FStroke

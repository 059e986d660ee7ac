#pragma once
// An edit action: one self-contained edit that the engine runs and keeps pending on the
// document root until it reports finished. Every action records its changes in one undo group.
// Most do their work in start; a few stay pending and take the pointer events.

#include <cstdint>

#include "engine/pinsel/pinsel_obj.h"
#include "engine/tree/root/root_neighbours.h"

namespace JQ::Pinsel {

class Aid : public Obj, public PendingAid {
  public:
    DocImageState* document = nullptr;  // receives the undo group
    bool dragging = false;
    bool finished = false;
    int32_t code = 0;  // stamped by the engine when the action starts

    explicit Aid(DocImageState* doc) : document(doc) {}
    Aid(const Aid&) = delete;
    Aid& operator=(const Aid&) = delete;
    ~Aid() override = default;

    virtual bool isBusy() { return dragging; }
    virtual bool isFinished() { return finished; }
    // Whether the pending action still applies to the engine's present state.
    virtual bool accepts(Engine&) { return true; }
    virtual void start(Engine&) {}
    virtual void commit(Engine&) {}
    // The caption in the user interface (UTF-8); null for none.
    virtual const char* title() { return nullptr; }

    // The root retires the action with the engine that started it.
    void commitPending(int32_t value) final;

    Engine* startedBy = nullptr;  // set by the engine's startAid
};

// The actions the engine's own shortcuts and compositors start; the edit-action code installs
// its factory at start-up, and every builder answers null until then.
class AidFactory {
  public:
    virtual ~AidFactory() = default;
    virtual Aid* selectionMoveDrag(DocImageState*, Engine&, const TmpPoint&) { return nullptr; }
    // fromFloat: the point lies on a float (else on the selection).
    virtual Aid* moveDrag(DocImageState*, Engine&, const TmpPoint&, bool /*fromFloat*/) {
        return nullptr;
    }
    virtual Aid* move(DocImageState*, Engine&, float /*dx*/, float /*dy*/) { return nullptr; }
    virtual Aid* selectionMove(DocImageState*, Engine&, int32_t /*dx*/, int32_t /*dy*/) {
        return nullptr;
    }
    // The gradient drag after a previewed gradient shape; defaultCompose: the compositor was
    // the engine's default bitmap compositor.
    virtual Aid* grad(DocImageState*, Engine&, bool /*defaultCompose*/) { return nullptr; }
};

// The installed factory (a do-nothing one by default); null restores the default.
AidFactory& aidFactory();
void installAidFactory(AidFactory* factory);
// Whether a factory other than the do-nothing one is installed.
bool aidFactoryInstalled();

}  // namespace JQ::Pinsel

#pragma once
// A path tool: the drafter forwards the active path's events to its one current command. Every
// event carries the document context (handed on to pointer capture and undo) and the drafter,
// whose services the command uses; the base bodies do nothing.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_point.h"

class DocImageState;

namespace JQ::FStroke {

class Drafter;

class Cmd {
  public:
    Cmd() = default;
    Cmd(const Cmd&) = delete;
    Cmd& operator=(const Cmd&) = delete;
    virtual ~Cmd() = default;

    virtual void buttonDown(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void buttonUp(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void doubleClick(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void mouseMove(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void rightButtonDown(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void rightButtonUp(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void rightDoubleClick(DocImageState*, Drafter&, const TmpPoint&) {}
    virtual void timer(DocImageState*, Drafter&) {}
    virtual void idle(DocImageState*, Drafter&) {}
    virtual void keyDown(DocImageState*, Drafter&, int32_t /*key*/, int32_t /*repeat*/) {}
    virtual void keyUp(DocImageState*, Drafter&, int32_t /*key*/) {}
    // Before the drafter runs a path edit action: a gesture in progress gives up its state.
    virtual void interrupt(Drafter&) {}
    virtual void reservedHook(int32_t) {}
    // The command becomes the current tool, or stops being it.
    virtual void activate() {}
    virtual void deactivate() {}

    // Between an accepted button-down and its button-up; the engine's tool reports it as busy.
    uint8_t pressed = 0;
};

}  // namespace JQ::FStroke

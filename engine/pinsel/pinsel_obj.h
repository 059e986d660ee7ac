#pragma once
// The two interfaces of every object that takes part in a drawing tool's work (commands,
// gestures, forms, compositors, edit actions, pixel filters): Evt receives the events the engine
// forwards, Obj adds a name, the parameter block and the drawing-protocol hooks. Every default
// does nothing, so an object overrides only what it needs. Objects are deleted through their
// family's type (each family declares its own virtual destructor), never through Obj.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_string.h"

// The application's state of one document; the engine only passes it along.
class DocImageState;

namespace JQ {
class ARCBase;
}

namespace JQ::Pinsel {

class Engine;

// Library key codes of the keys the engine tells apart; any other key arrives as 0.
enum KeyCode : int32_t {
    keyTab = 9,
    keyShift = 2000,
    keyControl = 2001,
    keyLeft = 2003,
    keyRight = 2004,
    keyUp = 2005,
    keyDown = 2006,
    keyPageUp = 2007,
    keyPageDown = 2008,
};

// Pressure of a mouse or of a tablet that reports none.
inline constexpr int32_t kFullPressure = 65535;

class Evt {
  public:
    // point: in the target layer's coordinates, already snapped; pressure 0..65535; eraser 1
    // when the pen's eraser end is used; handle: the feedback handle under the pointer or -1.
    virtual void buttonDown(DocImageState*, Engine&, const TmpPoint&, int32_t /*pressure*/,
                            int32_t /*eraser*/, int32_t /*handle*/) {}
    virtual void buttonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) {}
    virtual void doubleClick(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) {}
    virtual void rightButtonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                                 int32_t) {}
    virtual void rightButtonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                               int32_t) {}
    // Never sent by the engine; the right-button twin of doubleClick for commands that want it.
    virtual void rightDoubleClick(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                                  int32_t) {}
    virtual void mouseMove(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) {}
    virtual void keyDown(DocImageState*, Engine&, int32_t /*key*/, int32_t /*repeat*/) {}
    virtual void keyUp(DocImageState*, Engine&, int32_t, int32_t) {}
    virtual void idle(DocImageState*, Engine&) {}
    virtual void timer(DocImageState*, Engine&) {}
    // Whether a timer event would do something now (a held spray, a preview waiting for its
    // moment): the program's timer runs only while one does.
    virtual bool wantsTimer() { return false; }

  protected:
    ~Evt() = default;
};

class Obj : public Evt, public String {
  public:
    // The parameter block and its length in bytes (0 and null without one). The block is a
    // fixed little-endian layout that readData and writeData transfer without framing.
    virtual uint8_t* getData(int32_t* size);
    // The block was overwritten: rebuild what derives from it.
    virtual void dataChanged() {}
    // Reads exactly getData's length into the block, then dataChanged.
    virtual void readData(ARCBase& archive);
    virtual void writeData(ARCBase& archive);
    virtual void beginPreview(Engine&) {}
    virtual void beginCommit(Engine&, int32_t) {}
    // False: what was drawn live is a preview, and the shape is drawn again in commit mode.
    virtual bool previewIsFinal(Engine&) { return true; }
    virtual bool defersCompose(Engine&) { return false; }
    // Brackets one use; false refuses it, and then end is not called.
    virtual bool begin(DocImageState*, Engine&) { return true; }
    virtual void end(DocImageState*, Engine&) {}

  protected:
    ~Obj() = default;
};

}  // namespace JQ::Pinsel

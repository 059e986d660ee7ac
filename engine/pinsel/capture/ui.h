#pragma once
// A gesture capture: inside a tool command it turns the view's pointer events into strokes and
// shapes, asks the current form for coverage and hands it to the current compositor. The base
// ignores presses, refreshes the pointer readouts on moves and empties them on idle.

#include <cstdint>

#include "engine/pinsel/pinsel_obj.h"

namespace JQ::Pinsel {

class FormBase;

class UI : public Obj {
  public:
    bool pressed = false;  // a stroke or shape of this gesture is in progress

    UI() = default;
    UI(const UI&) = delete;
    UI& operator=(const UI&) = delete;
    virtual ~UI() = default;

    // Pointer readouts at the point, snapped to the grid when snapping is on.
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void idle(DocImageState* doc, Engine& engine) override;

    // Whether the gesture can drive the form (each gesture narrows it to its shape interface).
    virtual bool acceptsForm(FormBase* /*form*/) { return true; }
    // The command is busy exactly while this is true.
    virtual bool isPressed() { return pressed; }
    // Gestures that take several presses.
    virtual bool isMultiClick() { return false; }
    // Whether dispatched points are rounded to the nearest whole value (else floored).
    virtual bool roundsToNearest(FormBase* /*form*/) { return true; }
};

// The engine's grid rule when snapping is on: v = g * trunc((v + g / 2) / g) per axis.
TmpPoint snappedPoint(Engine& engine, const TmpPoint& p);

}  // namespace JQ::Pinsel

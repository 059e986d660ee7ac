#pragma once
// A tool command: what the engine sends events to when no edit action is pending. CmdStd
// assembles a tool from a gesture, a coverage form and a compositor and forwards every event to
// the gesture when all three are set. Neither owns its parts.

#include <cstdint>

#include "engine/pinsel/pinsel_obj.h"

namespace JQ::FStroke {
class Cmd;
}

namespace JQ::Pinsel {

class Compose;
class FormBase;
class UI;

class Cmd : public Obj {
  public:
    Compose* compose = nullptr;  // not owned; null for commands that do not composite
    int32_t code = 0;            // stamped by Engine::setCommand, copied to the engine's code

    explicit Cmd(Compose* c = nullptr) : compose(c) {}
    Cmd(const Cmd&) = delete;
    Cmd& operator=(const Cmd&) = delete;
    virtual ~Cmd() = default;

    virtual bool isBusy() { return false; }
    virtual UI* ui() { return nullptr; }
    virtual FormBase* form() { return nullptr; }
    virtual bool allowsMoveShortcut(Engine& engine);
    // Whether the compositor writes pixels (bitmap, erase or filter): floats then take the
    // events.
    virtual bool paintsPixels();
    virtual bool clickQuery() { return false; }
    virtual bool roundsToNearest() { return true; }
    virtual FStroke::Cmd* pathCommand() { return nullptr; }
    virtual bool isPathCommand() { return pathCommand() != nullptr; }
    virtual void paintChanged(Engine&) {}
    virtual void subPaintChanged(Engine&) {}
};

class CmdStd : public Cmd {
  public:
    UI* gesture = nullptr;      // not owned
    FormBase* shape = nullptr;  // not owned: the form

    CmdStd(Compose* c, UI* g, FormBase* f) : Cmd(c), gesture(g), shape(f) {}

    bool isBusy() override;
    UI* ui() override { return gesture; }
    FormBase* form() override { return shape; }
    bool clickQuery() override;
    bool roundsToNearest() override;

    void buttonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void buttonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void doubleClick(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void rightButtonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                         int32_t) override;
    void rightButtonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                       int32_t) override;
    void rightDoubleClick(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                          int32_t) override;
    void mouseMove(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void keyDown(DocImageState*, Engine&, int32_t, int32_t) override;
    void keyUp(DocImageState*, Engine&, int32_t, int32_t) override;
    void idle(DocImageState*, Engine&) override;
    void timer(DocImageState*, Engine&) override;
    bool wantsTimer() override;

  private:
    // The gesture when all three parts are set, after making form and compositor current.
    UI* readyGesture(Engine& engine);
};

}  // namespace JQ::Pinsel

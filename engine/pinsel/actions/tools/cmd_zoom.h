#pragma once
// The loupe: a click zooms in (out with Shift), a right click zooms out (in with Shift), a left
// drag zooms to the dragged rectangle. Cursors 7 (in) and 8 (out) follow the Shift key.

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/cmd.h"

namespace JQ::Pinsel {

class CmdZoom : public Cmd {
  public:
    bool pressed = false;
    bool dragAllowed = false;
    TmpPoint start;
    TmpPoint current;

    bool isBusy() override { return pressed; }
    bool clickQuery() override { return true; }
    // The engine dispatches to the loupe also on a layer with a path, though it has no path
    // command of its own.
    bool isPathCommand() override { return true; }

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
    void keyDown(DocImageState*, Engine& engine, int32_t, int32_t) override { shiftCursor(engine); }
    void keyUp(DocImageState*, Engine& engine, int32_t, int32_t) override { shiftCursor(engine); }
    void timer(DocImageState*, Engine& engine) override { shiftCursor(engine); }

  private:
    void shiftCursor(Engine& engine);
    void press(DocImageState* doc, Engine& engine, const TmpPoint& p, bool zoomOut);
    void release(DocImageState* doc, Engine& engine, bool zoomOut, bool rectangle);
    void doubleZoom(DocImageState* doc, Engine& engine, bool zoomOut);
};

// The image-text tool's click: the application opens its text editor at the point.
class CmdMoveSelection : public Cmd {
  public:
    int32_t first = 0;  // passed on with every click
    int32_t second = 0;
    bool allowsMoveShortcut(Engine&) override { return true; }
    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t, int32_t,
                    int32_t) override;
};

}  // namespace JQ::Pinsel

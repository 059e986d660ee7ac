#pragma once
// The automatic mask pen: a brush that paints the target's layer mask. Plainly (Shift, or the
// other way round with invertShift) the left button masks out under the tip and the right
// button reveals; otherwise the left button masks out every pixel under the tip whose colour
// resembles the tip centre's and the right button the connected region of similar colour.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/cmd.h"

namespace JQ::Pinsel {

class FormBasePenDabs;

class CmdAutoMaskPen : public Cmd {
  public:
    FormBasePenDabs* pen = nullptr;  // the brush's form, set by the tool record
    int32_t colourTolerance = 8192;
    int32_t softMargin = 2048;
    int32_t floodTolerance = 4096;
    int32_t seedSize = 4;
    int32_t edgeWidth = 2;
    bool leftHeld = false;
    bool rightHeld = false;
    bool invertShift = false;

    bool isBusy() override { return leftHeld || rightHeld; }
    bool clickQuery() override { return true; }

    void buttonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void buttonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void rightButtonDown(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                         int32_t) override;
    void rightButtonUp(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t,
                       int32_t) override;
    void mouseMove(DocImageState*, Engine&, const TmpPoint&, int32_t, int32_t, int32_t) override;
    void idle(DocImageState*, Engine&) override;

  private:
    void press(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure, bool left);
    void release(DocImageState* doc, Engine& engine, bool left);
    void stamp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure);
};

}  // namespace JQ::Pinsel

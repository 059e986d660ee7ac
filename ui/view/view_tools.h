#pragma once
// The least of the tool palette that the view needs until the real command panel lands: the
// current tool record (id and input kind) of the tools 2600 brush, 2603 eraser, 2587 and 2588
// rectangle and ellipse selections, 2613 eyedropper, 2614 loupe and 2615 hand, each building its
// engine command and installing it in the application's painting engine; the right button's
// temporary switch; and the zoom tool's stepping.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class UZudPinsel;
class CZudView;

namespace JQ::Pinsel {
class Cmd;
}

// How the view routes a tool's input.
enum ToolInputKind : int32_t { kInputEngine = 1, kInputHand = 4, kInputEyedropper = 6 };

// Tool ids of the stand-in palette.
enum ToolId : int32_t {
    kToolSelectRect = 2587,
    kToolSelectOval = 2588,
    kToolBrush = 2600,
    kToolEraser = 2603,
    kToolEyedropper = 2613,
    kToolLoupe = 2614,
    kToolHandId = 2615,
    kToolTextPath = 2740,
    kToolAutoMask = 2659,
};

struct DataCmdParaBase {
    int32_t id = 0;
    int32_t kind = kInputEngine;
    bool penInput = true;      // freehand pen input wanted (false while snapping to the grid)
    bool moveToClick = false;  // the hand tool's "ｸﾘｯｸした位置を中心に移動"
};

class CCommandPanel {
  public:
    CCommandPanel();
    ~CCommandPanel();
    CCommandPanel(const CCommandPanel&) = delete;
    CCommandPanel& operator=(const CCommandPanel&) = delete;

    // Makes the tool current and installs its command; an unknown id leaves no tool current.
    bool selectTool(int32_t id);
    // The current tool record, or null.
    DataCmdParaBase* currentTool();
    void switchToolTemporarily(int32_t id);
    void restoreSwitchedTool();
    // The next zoom factor along the steps of the zoom tool's setting, clamped to 1/16..16.
    double nextZoomFactor(double scale, bool up) const;
    int32_t zoomStepSetting = 1;

    // The drawing colour, 16-bit.
    void setDrawingColor(uint16_t red, uint16_t green, uint16_t blue);
    std::array<uint16_t, 3> drawingColor() const;
    // Brush and eraser radius in pixels.
    void setBrushRadius(float radius);

    struct Tools;

  private:
    std::unique_ptr<Tools> tools_;
    int32_t current_ = -1;   // index into the tools, -1 none
    int32_t switched_ = -1;  // remembered by switchToolTemporarily, -1 none
};

// The application's painting engine and the command panel (one each for the program).
UZudPinsel& getPinsel();
CCommandPanel& getCommandPanel();

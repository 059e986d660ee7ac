#pragma once
// The command panel's tools as the view tests set them up: tool ids, the brush's size and the
// drawing colour, through the program's panel model.

#include <cstdint>

#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/color_value.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/panel/program/program_panel.h"

namespace viewtest {

inline constexpr int32_t kToolBrush = 2600, kToolEyedropper = 2613, kToolLoupe = 2614,
                         kToolHandId = 2615;

// The current brush's diameter in pixels, its tip rebuilt and the tool installed anew.
inline void setBrushDiameter(JQ::CCommandPanel& panel, int32_t diameter) {
    if (JQ::DataBrushParaBase* brush = panel.currentBrush()) {
        brush->setDiameter(diameter);
        brush->buildTip();
    }
    panel.rebuildTool();
}

inline void setDrawingColor(JQ::CCommandPanel& panel, int32_t red, int32_t green, int32_t blue) {
    JQ::ColorSpec colour;
    colour.setRGB(red, green, blue);
    panel.colour().setColor1(colour);
    panel.rebuildTool();
}

inline int32_t currentToolId() {
    const JQ::DataCmdParaBase* tool = getCommandPanel().currentRecord();
    return tool ? tool->toolId : 0;
}

}  // namespace viewtest

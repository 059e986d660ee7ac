#pragma once
// Where the option box's controls lie: each control's kind, home rectangle (client pixels) and
// text, by group; the separators; and the tools that move a group away from its home.

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>

#include "ui/panel/options/option_groups.h"

namespace options {

enum class ControlKind : uint8_t {
    Label,         // a name, value or unit text
    Combo,         // a drop-down list, not sorted
    Slider,        // FCustomSimpleSlider2
    Spin,          // FCustomSpin
    Edit,          // CcEditCtrl
    PictureCheck,  // CcBitmapCheckBox drawing the bitmap of its own id
    Picture,       // a picture without action (the bitmap id is given)
    CheckBox,      // an ordinary check box
    SubTool,       // a sub-tool button that stays pressed
    Command,       // a wide captioned button that does not stay pressed
};

struct ControlPlace {
    Group group;
    int32_t id;
    ControlKind kind;
    QRect home;
    const char* text;    // UTF-8; empty for none
    int32_t bitmap = 0;  // Picture and SubTool: the bitmap resource drawn
};

std::span<const ControlPlace> controlPlaces();
const ControlPlace* findControlPlace(int32_t id);

struct SeparatorPlace {
    int32_t id;
    QRect rect;
};
std::span<const SeparatorPlace> separatorPlaces();

// The offset a group is laid out at when shown for the tool; nullopt for groups laid out only
// at creation (or placed by their set operation).
std::optional<QPoint> groupOffsetFor(Group group, int32_t toolId);
// The Operation combo's rectangle and the BlendMode group's offset, chosen by their set
// operations.
QRect operationComboRect(int32_t toolId);
QPoint blendModeOffset(int32_t toolId);

}  // namespace options

#pragma once
// Dialog templates as data: each "IDD_0_..." name lists its controls at dialog-unit
// rectangles; a builder lays them out as Qt widgets carrying the controls' ids.
#include <cstdint>
#include <span>
#include "imgcore/core/imgcore_api.h"

class QWidget;

enum class CtlKind : uint8_t {
    Label,       // static text
    Group,       // group box (frame with a title)
    Edit,        // single-line edit
    Combo,       // drop-down list
    OwnerCombo,  // drop-down list whose items the dialog draws
    Check,       // check box
    Radio,       // radio button; `group` starts a new group
    Button,      // push button
    Picture,     // owner-drawn static
    Frame,       // tab control used only as a frame
    UpDown,      // up-down arrows at the right of the control before it (UpDownArrows)
};

// Style bits a control may carry.
enum : uint8_t { CTL_HIDDEN = 1, CTL_DISABLED = 2, CTL_GROUP = 4, CTL_RIGHT = 8 };

struct DialogControl {
    CtlKind kind;
    int id;  // -1 for controls nobody asks for
    int16_t x, y, cx, cy;
    const char* text;  // UTF-8
    uint8_t style = 0;
};

struct DialogTemplate {
    const char* name;
    int16_t cx, cy;  // dialog units
    std::span<const DialogControl> controls;
};

// Registers a template under its name (a later one of the same name replaces it); the record
// must outlive its use. Null unknown names.
void registerDialogTemplate(const DialogTemplate* t);
IMGCORE_API const DialogTemplate* findDialogTemplate(const char* name);

// The dialog font: "ＭＳ Ｐゴシック" 9 points through the IPA substitution.
IMGCORE_API void applyDialogFont(QWidget* dialog);
// Lays the template's controls out on `dialog` (whose font is already set) and sizes it.
void buildDialog(QWidget* dialog, const DialogTemplate& t);

#pragma once
// A filter dialog's template as data: its controls in tab order at dialog-unit rectangles,
// laid out in pixels through the dialog font ("ＭＳ Ｐゴシック" 9 points) with the same
// conversion as every template dialog of the program.

#include <cstdint>
#include <span>

class QWidget;

enum class FilterControlKind : uint8_t {
    DefaultButton,  // push button taken by Enter
    Button,
    Check,      // automatic check box
    Radio,      // radio button; the dialog groups those of one field
    Group,      // group box (a frame with its title)
    List,       // drop-down list; its text holds the entries, one a line; cy the open list's
    Label,      // static text
    Edit,       // single-line edit
    Slider,     // the program's own slider (FCustomSimpleSlider)
    Separator,  // etched vertical line (static style 0x11)
};

struct FilterControl {
    FilterControlKind kind;
    int id;  // -1: a static item nobody asks for
    int16_t x, y, cx, cy;
    const char* text = nullptr;  // UTF-8
};

struct FilterDialogLayout {
    int32_t templateId;
    int16_t cx, cy;  // client size in dialog units
    std::span<const FilterControl> controls;
};

// Sets the dialog font, sizes the dialog and creates its controls as children of the dialog,
// each named by its id; sliders notify the dialog (platform::NotifyReceiver).
void buildFilterDialog(QWidget& dialog, const FilterDialogLayout& layout);

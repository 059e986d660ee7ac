// The option box's set operations: each writes its controls with the updating flag held, so no
// change handler runs; unless a group limits it, the value is written as given.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <cstring>

#include "ui/controls/bars/bitmap_check_box.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/boxes/cp_option_box.h"
#include "ui/panel/boxes/cp_option_box_updating.h"
#include "ui/panel/options/option_buttons.h"
#include "ui/panel/options/option_items.h"
#include "ui/panel/options/option_places.h"

using options::Group;

// --- control writers ---

void CpOptionBox::writeLabel(int32_t id, int32_t value) {
    as<QLabel>(id)->setText(QString::number(value));
}

// Stores the position directly in the slider, so update() is needed to repaint it. The value is
// not limited here; callers such as setSize clamp it first. A label id of 0 skips the label, and
// shown is then unused.
void CpOptionBox::writeSlider(int32_t sliderId, int32_t valueLabelId, int32_t value,
                              int32_t shown) {
    auto* slider = as<FCustomSimpleSlider2>(sliderId);
    slider->value[0] = value;
    slider->update();
    if (valueLabelId > 0) writeLabel(valueLabelId, shown);
}

// setText emits textChanged when the text differs, so callers hold updating_ to keep onEditChanged
// from applying the number again.
void CpOptionBox::writeEdit(int32_t id, int32_t value) {
    as<QLineEdit>(id)->setText(QString::number(value));
}

void CpOptionBox::writeSpin(int32_t id, int32_t value) {
    auto* spin = as<FCustomSpin>(id);
    spin->value = value;
    spin->update();
}

// With five items, index 5 becomes -1. The count is read now, so a list that depends on the tool
// must be filled before its selection is written.
void CpOptionBox::writeCombo(int32_t id, int index) {
    auto* combo = as<QComboBox>(id);
    // An index beyond the list selects nothing.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// Clearing drops the old selection, and Qt selects the first item added to an empty combo, so
// callers follow with writeCombo.
void CpOptionBox::fillCombo(int32_t id, std::span<const char* const> items) {
    auto* combo = as<QComboBox>(id);
    combo->clear();
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
}

// Latches the pressed button and releases the rest of the run. An id outside the run releases them
// all. Every id in the run must be an OptionPictureButton.
void CpOptionBox::latchSubTool(int32_t firstButton, int count, int32_t pressedButton) {
    for (int32_t id = firstButton; id < firstButton + count; ++id) {
        as<options::OptionPictureButton>(id)->setLatched(id == pressedButton);
    }
}

void CpOptionBox::setFadeEnabled(bool on) {
    control(2485)->setEnabled(on);
    control(2487)->setEnabled(on);
}

// Combo items sit one above the file list because item 0 means no file: a match at files[2]
// selects item 3. A null or empty path selects item 0.
void CpOptionBox::selectFile(int32_t comboId, const std::vector<options::OptionFile>& files,
                             const char* path) {
    auto* combo = as<QComboBox>(comboId);
    if (!path || !*path) {
        combo->setCurrentIndex(0);
        return;
    }
    // Byte for byte, case included; a path not listed leaves the selection.
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].path == path) {
            combo->setCurrentIndex(static_cast<int>(i) + 1);
            return;
        }
    }
}

// --- combos ---

void CpOptionBox::setOperation(int32_t toolId, int32_t index) {
    Updating hold(updating_);
    control(2502)->setGeometry(options::operationComboRect(toolId));
    fillCombo(2502, options::operationItems(toolId));
    writeCombo(2502, index);
}

void CpOptionBox::setCondition(int32_t toolId, int32_t index) {
    Updating hold(updating_);
    fillCombo(2504, options::conditionItems(toolId));
    writeCombo(2504, index);
}

void CpOptionBox::setBlendMode(int32_t toolId, int32_t index) {
    Updating hold(updating_);
    layOutGroup(Group::BlendMode, options::blendModeOffset(toolId));
    fillCombo(2510, options::blendModeItems());
    writeCombo(2510, index);
}

void CpOptionBox::setFunction(int32_t, int32_t index) {
    Updating hold(updating_);
    writeCombo(2544, index);
}

void CpOptionBox::setSizeJitter(int32_t, int32_t index) {
    Updating hold(updating_);
    writeCombo(2559, index);
}

void CpOptionBox::setPositionJitter(int32_t, int32_t index) {
    Updating hold(updating_);
    writeCombo(2561, index);
}

// Clamped with the same clampStep that onComboChosen uses, so a step read from a record and one
// picked by the user obey one limit.
void CpOptionBox::setStep(int32_t, int32_t index) {
    Updating hold(updating_);
    writeCombo(2574, options::clampStep(index));
}

// Changes the combo alone. The side fields are filled by setRangeStart and setRangeEnd, or by
// onComboChosen when the user picks a fixed range.
void CpOptionBox::setRange(int32_t, int32_t index) {
    Updating hold(updating_);
    writeCombo(2577, options::clampRange(index));
}

void CpOptionBox::setLength(int32_t, int32_t value) {
    Updating hold(updating_);
    writeCombo(2489, options::lengthItemOf(value));
}

// Unlike most setters here, this one also writes to the record. A path missing from the list
// leaves the combo as it was, yet the record still gets that path; null reaches the record as an
// empty string.
void CpOptionBox::setTexture(int32_t, const char* path) {
    {
        Updating hold(updating_);
        selectFile(2483, textures_, path);
    }
    if (record_) record_->setTexture(path ? path : "");
}

void CpOptionBox::setTouch(int32_t, const char* path) {
    {
        Updating hold(updating_);
        selectFile(2671, touches_, path);
    }
    if (record_) record_->setTouch(path ? path : "");
}

// --- sliders ---

void CpOptionBox::setOpacity(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2508, 2506, value, options::percentShown(value));
}

void CpOptionBox::setBlur(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2542, 2540, value, value);
}

void CpOptionBox::setCornerRadius(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2524, 2522, value, value);
}

void CpOptionBox::setCornerCount(int32_t, int32_t value) {
    Updating hold(updating_);
    // The label is computed back from the slider position, not from value, so it shows the count
    // that onSliderMoved would apply at that position.
    const int32_t slider = options::cornerCountSlider(value);
    writeSlider(2515, 2513, slider, options::cornerCountOfSlider(slider));
}

void CpOptionBox::setStartOpacity(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2569, 2567, value, options::percentShown(value));
}

void CpOptionBox::setEndOpacity(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2573, 2571, value, options::percentShown(value));
}

void CpOptionBox::setSize(int32_t, int32_t value) {
    Updating hold(updating_);
    // Slider and label both use the clamped size, so an out-of-range value cannot make them
    // disagree.
    const int32_t slider = options::clampSize(value);
    writeSlider(2529, 2527, slider, options::sizePixels(slider));
}

// The limits are set before the value, and a tool other than these two keeps whatever limits the
// slider had. The value itself is not clamped to them.
void CpOptionBox::setStrength(int32_t toolId, int32_t value) {
    Updating hold(updating_);
    auto* slider = as<FCustomSimpleSlider2>(2549);
    if (toolId == options::kWaterDrop) {
        slider->minimum = 1;
        slider->maximum = 30;
    } else if (toolId == options::kSharpen) {
        slider->minimum = 0;
        slider->maximum = 7;
    }
    writeSlider(2549, 2547, value, value);
}

void CpOptionBox::setBrightness(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2554, 2552, value, value);
}

// The slider keeps the full value while the edit shows its by256Shown form. The hold matters here:
// without it the edit's textChanged would send the shown number times 256 back to the record,
// losing any remainder.
void CpOptionBox::setTolerance(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2534, 0, value, 0);
    writeEdit(2535, options::by256Shown(value));
}

void CpOptionBox::setColorTolerance(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2479, 2545, value, options::by256Shown(value));
}

void CpOptionBox::setToneTolerance(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2481, 2480, value, options::by256Shown(value));
}

void CpOptionBox::setFeather(int32_t, int32_t value) {
    Updating hold(updating_);
    writeSlider(2672, 2584, value, options::by256Shown(value));
}

// --- spins and edits ---

void CpOptionBox::setDivisions(int32_t, int32_t value) {
    Updating hold(updating_);
    writeEdit(2556, value);
    writeSpin(2557, value);
}

void CpOptionBox::setAntialias(int32_t, int32_t value) {
    Updating hold(updating_);
    writeEdit(2537, value);
    writeSpin(2538, value);
}

void CpOptionBox::setRangeExtension(int32_t, int32_t value) {
    Updating hold(updating_);
    writeEdit(2674, value);
    writeSpin(2492, value);
}

// The clamp affects what the two controls show; the record is not touched, so it keeps the value
// it was given.
void CpOptionBox::setRangeStart(int32_t, int32_t value) {
    Updating hold(updating_);
    const int32_t side = options::clampRangeSide(value);
    writeEdit(2580, side);
    writeSpin(2582, side);
}

void CpOptionBox::setRangeEnd(int32_t, int32_t value) {
    Updating hold(updating_);
    const int32_t side = options::clampRangeSide(value);
    writeEdit(2581, side);
    writeSpin(2583, side);
}

// Reads the signed form that onCheckClicked stores: 25 shows a ticked box and 25, while -25 shows
// an unticked box, 25 and disabled controls. The length stays visible so that ticking the box can
// restore it from the edit.
void CpOptionBox::setFade(int32_t, int32_t value) {
    Updating hold(updating_);
    const bool on = value >= 0;
    // The magnitude of INT_MIN does not fit; the nearest length that does is shown.
    const int32_t length = on ? value : (value == INT32_MIN ? INT32_MAX : -value);
    as<CcBitmapCheckBox>(2788)->setChecked(on);
    writeEdit(2485, length);
    writeSpin(2487, length);
    setFadeEnabled(on);
}

void CpOptionBox::setFixedSize(int32_t, int32_t width, int32_t height) {
    Updating hold(updating_);
    writeEdit(2517, width);
    writeEdit(2519, height);
}

void CpOptionBox::setStartScale(int32_t, int32_t value) {
    Updating hold(updating_);
    writeEdit(2563, value);
}

void CpOptionBox::setEndScale(int32_t, int32_t value) {
    Updating hold(updating_);
    writeEdit(2565, value);
}

// --- checks ---

void CpOptionBox::setDuplicate(int32_t, int32_t value) {
    Updating hold(updating_);
    as<CcBitmapCheckBox>(2783)->setChecked(value != 0);
}

void CpOptionBox::setNoise(int32_t, int32_t value) {
    Updating hold(updating_);
    as<CcBitmapCheckBox>(2785)->setChecked(value != 0);
}

void CpOptionBox::setTransparent(int32_t, int32_t value) {
    Updating hold(updating_);
    as<CcBitmapCheckBox>(2791)->setChecked(value != 0);
}

void CpOptionBox::setShrink(int32_t, int32_t value) {
    Updating hold(updating_);
    as<CcBitmapCheckBox>(2795)->setChecked(value != 0);
}

void CpOptionBox::setMoveToClick(int32_t, int32_t value) {
    Updating hold(updating_);
    as<QCheckBox>(2870)->setChecked(value != 0);
}

// --- sub-tools ---

void CpOptionBox::setPathSubTool(int32_t, int32_t subTool) {
    Updating hold(updating_);
    latchSubTool(2637, 9, subTool + 9);
}

// Sub-tool 2741 latches button 2652, the first of four.
void CpOptionBox::setTextPathSubTool(int32_t, int32_t subTool) {
    Updating hold(updating_);
    latchSubTool(2652, 4, subTool - 89);
}

// Sub-tool 2765 latches button 2664, the last of five; an id outside 2761 to 2765 leaves none
// latched.
void CpOptionBox::setFilterSubTool(int32_t, int32_t subTool) {
    Updating hold(updating_);
    latchSubTool(2660, 5, subTool - 101);
}

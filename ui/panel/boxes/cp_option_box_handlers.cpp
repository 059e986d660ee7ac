// The option box's change handlers: every one returns at once while the box writes its own
// controls; otherwise the value goes to the current record's setter and the tool is rebuilt.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "tools/params/cmd/data_cmd_para_base.h"
#include "ui/controls/bars/bitmap_check_box.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/boxes/cp_option_box.h"

#include "ui/panel/boxes/cp_option_box_updating.h"
#include "ui/panel/options/option_buttons.h"
#include "ui/panel/options/option_items.h"
#include "ui/panel/options/option_places.h"

using Record = JQ::DataCmdParaBase;
using options::ControlKind;

namespace {

// A slider's value label and how the value is shown and applied.
struct OptionSliderRole {
    // The id the slider reports through onNotify. sliderRole returns the first row that matches,
    // so an id belongs in one row.
    int32_t slider;
    int32_t valueLabel;  // 0: none
    // Turns the slider's position into the number on the label. apply gets the raw position
    // instead, so label and record can differ, as they may for size.
    int32_t (*shown)(int32_t);
    void (*apply)(Record&, int32_t);
};

int32_t shownAsIs(int32_t v) {
    return v;
}
// Fills the slot of a row without a label. onSliderMoved tests valueLabel before it calls shown,
// so this zero reaches no control.
int32_t shownNothing(int32_t) {
    return 0;
}
int32_t shownSizePixels(int32_t v) {
    return options::sizePixels(v);
}
// The row's apply runs the same conversion, so label and record agree on the corner count for a
// given slider position.
int32_t shownCornerCount(int32_t v) {
    return options::cornerCountOfSlider(v);
}

// The lambdas capture nothing, which lets them convert to the plain function pointers of the
// struct. A slider without a row here is ignored by onSliderMoved.
const OptionSliderRole kOptionSliderRoles[] = {
    {2508, 2506, options::percentShown, [](Record& r, int32_t v) { r.setOpacity(v); }},
    {2542, 2540, shownAsIs, [](Record& r, int32_t v) { r.setBlur(v); }},
    {2524, 2522, shownAsIs, [](Record& r, int32_t v) { r.setCornerRadius(v); }},
    {2515, 2513, shownCornerCount,
     [](Record& r, int32_t v) { r.setCornerCount(options::cornerCountOfSlider(v)); }},
    {2569, 2567, options::percentShown, [](Record& r, int32_t v) { r.setStartOpacity(v); }},
    {2573, 2571, options::percentShown, [](Record& r, int32_t v) { r.setEndOpacity(v); }},
    {2529, 2527, shownSizePixels, [](Record& r, int32_t v) { r.setSize(v); }},
    {2549, 2547, shownAsIs, [](Record& r, int32_t v) { r.setStrength(v); }},
    {2554, 2552, shownAsIs, [](Record& r, int32_t v) { r.setBrightness(v); }},
    {2534, 0, shownNothing, [](Record& r, int32_t v) { r.setTolerance(v); }},
    {2479, 2545, options::by256Shown, [](Record& r, int32_t v) { r.setColorTolerance(v); }},
    {2481, 2480, options::by256Shown, [](Record& r, int32_t v) { r.setToneTolerance(v); }},
    {2672, 2584, options::by256Shown, [](Record& r, int32_t v) { r.setFeather(v); }},
};

// An edit field, its spin (0: none) and its record setter.
struct OptionEditRole {
    int32_t edit;
    // Edit and spin mirror one number: applyEditValue writes the spin after typing, onSpin writes
    // the edit after a step or drag.
    int32_t spin;
    void (*apply)(Record&, int32_t);
};

// Field 2535 has no row because applyEditValue scales its number and moves a slider instead of a
// spin. The range fields 2580 and 2581 have rows, but also need switchRangeToFree after their
// setter.
const OptionEditRole kOptionEditRoles[] = {
    {2556, 2557, [](Record& r, int32_t v) { r.setDivisions(v); }},
    {2537, 2538, [](Record& r, int32_t v) { r.setAntialias(v); }},
    {2674, 2492, [](Record& r, int32_t v) { r.setRangeExtension(v); }},
    {2580, 2582, [](Record& r, int32_t v) { r.setRangeStart(v); }},
    {2581, 2583, [](Record& r, int32_t v) { r.setRangeEnd(v); }},
    {2485, 2487, [](Record& r, int32_t v) { r.setFade(v); }},
    {2517, 0, [](Record& r, int32_t v) { r.setFixedWidth(v); }},
    {2519, 0, [](Record& r, int32_t v) { r.setFixedHeight(v); }},
    {2563, 0, [](Record& r, int32_t v) { r.setStartScale(v); }},
    {2565, 0, [](Record& r, int32_t v) { r.setEndScale(v); }},
};

const OptionSliderRole* sliderRole(int32_t id) {
    for (const OptionSliderRole& role : kOptionSliderRoles) {
        if (role.slider == id) return &role;
    }
    return nullptr;
}

const OptionEditRole* editRoleOf(int32_t editId) {
    for (const OptionEditRole& role : kOptionEditRoles) {
        if (role.edit == editId) return &role;
    }
    return nullptr;
}

const OptionEditRole* editRoleOfSpin(int32_t spinId) {
    for (const OptionEditRole& role : kOptionEditRoles) {
        if (role.spin == spinId) return &role;
    }
    return nullptr;
}

}  // namespace

// Runs the setter before it returns, so handlers may capture their locals by reference, and the
// tool is rebuilt after the record has its new value. Without a record the setter is skipped but
// the tool is still reinstalled.
void CpOptionBox::apply(const std::function<void(Record&)>& setter) {
    if (record_) setter(*record_);
    model_.reinstallTool();
}

// The static casts rely on each place's kind matching the widget that control() returns for its
// id; a mismatch is undefined behaviour. The id is captured by value because the loop is over when
// a signal arrives. Sliders and spins report through onNotify instead.
void CpOptionBox::connectControls() {
    for (const options::ControlPlace& place : options::controlPlaces()) {
        QWidget* widget = control(place.id);
        const int32_t id = place.id;
        switch (place.kind) {
            case ControlKind::Combo: {
                auto* combo = static_cast<QComboBox*>(widget);
                // Only a user's choice: programmatic selection does not signal activated.
                QObject::connect(combo, &QComboBox::activated, this,
                                 [this, id](int index) { onComboChosen(id, index); });
                break;
            }
            case ControlKind::Edit:
                // textChanged also fires for setText, so code that writes an edit must hold
                // updating_, or its own write would come back through onEditChanged as if typed.
                QObject::connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this,
                                 [this, id] { onEditChanged(id); });
                break;
            case ControlKind::PictureCheck:
                // clicked arrives after the button has toggled, so onCheckClicked reads the new
                // state. setChecked does not emit it.
                QObject::connect(static_cast<CcBitmapCheckBox*>(widget), &QAbstractButton::clicked,
                                 this, [this, id] { onCheckClicked(id); });
                break;
            case ControlKind::CheckBox:
                QObject::connect(static_cast<QCheckBox*>(widget), &QAbstractButton::clicked, this,
                                 [this, id] { onCheckClicked(id); });
                break;
            case ControlKind::SubTool:
                QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked,
                                 this, [this, id] { onSubToolClicked(id); });
                break;
            case ControlKind::Command:
                QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked,
                                 this, [this, id] { onCommandClicked(id); });
                break;
            default:
                break;
        }
    }
}

// The kind says which full record the header belongs to, so it is tested before notifyRecord views
// it as that type. Unknown slider codes are dropped here; spin codes are filtered in onSpin.
void CpOptionBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (updating_) return;
    if (hdr.kind == platform::NotifyKind::Slider) {
        const auto& slider = platform::notifyRecord<platform::SliderNotify>(hdr);
        if (hdr.code == FCustomSimpleSlider::kValueChanged) {
            onSliderMoved(id, slider.value[0], false);
        } else if (hdr.code == FCustomSimpleSlider::kEnd) {
            onSliderMoved(id, slider.value[0], true);
        }
    } else if (hdr.kind == platform::NotifyKind::Spin) {
        onSpin(id, platform::notifyRecord<platform::SpinNotify>(hdr));
    }
}

// A mouse drag from 40 to 60 sends a run of value changes that refresh the label, then one end
// that applies 60. This way the tool is not rebuilt for every position in between.
void CpOptionBox::onSliderMoved(uint32_t id, int32_t value, bool ended) {
    const OptionSliderRole* role = sliderRole(static_cast<int32_t>(id));
    if (!role) return;
    control(role->slider)->update();
    // A drag applies at its end; a key's step has no end of its own, so it applies at once: the
    // tool draws with the value its label shows. The keys stay with the slider for the next step.
    const auto* slider = dynamic_cast<const FCustomSimpleSlider*>(control(role->slider));
    const bool keyStep = !ended && slider && slider->steppingByKey();
    if (ended || keyStep) apply([&](Record& r) { role->apply(r, value); });
    {
        Updating hold(updating_);
        if (role->valueLabel > 0) writeLabel(role->valueLabel, role->shown(value));
    }
    if (ended) restoreMainFocus();
}

// Steps and the release apply the value, while a drag just refreshes the edit. The edit is written
// under the hold because its textChanged would otherwise apply every dragged value.
void CpOptionBox::onSpin(uint32_t id, const platform::SpinNotify& spin) {
    const OptionEditRole* role = editRoleOfSpin(static_cast<int32_t>(id));
    if (!role) return;
    const uint32_t code = spin.hdr.code;
    const bool applies = code == FCustomSpin::kSteppedUp || code == FCustomSpin::kSteppedDown ||
                         code == FCustomSpin::kReleased;
    if (!applies && code != FCustomSpin::kDragged) return;
    if (applies) applySpinValue(role->spin, spin.value);
    {
        Updating hold(updating_);
        writeEdit(role->edit, spin.value);
    }
    if (code == FCustomSpin::kReleased) restoreMainFocus();
}

// The spin must have a row in kOptionEditRoles, since the result is used without a null test;
// onSpin has already checked this.
void CpOptionBox::applySpinValue(int32_t spinId, int32_t value) {
    const OptionEditRole* role = editRoleOfSpin(spinId);
    apply([&](Record& r) { role->apply(r, value); });
    if (spinId == 2582 || spinId == 2583) switchRangeToFree(role->edit);
}

// Called after one side of the range has gone to the record. If the combo still shows another
// range, the record also gets the free range and the untouched side, read from its field. Picking
// a fixed range fills the fields but sends the record no sides, so both must be sent here. With
// both fields at 3 and the start changed to 1, the record gets start 1, then the free range and
// end 3.
void CpOptionBox::switchRangeToFree(int32_t changedEditId) {
    if (as<QComboBox>(2577)->currentIndex() != options::kRangeFreeItem) {
        const int32_t other = changedEditId == 2580 ? 2581 : 2580;
        const QByteArray shown = as<QLineEdit>(other)->text().toUtf8();
        const int32_t side = options::typedValue(shown.constData());
        apply([&](Record& r) {
            r.setRange(options::kRangeFreeItem);
            if (other == 2580)
                r.setRangeStart(side);
            else
                r.setRangeEnd(side);
        });
    }
    // Also runs when the combo already shows the free item; the write then changes nothing.
    Updating hold(updating_);
    writeCombo(2577, options::kRangeFreeItem);
}

// Runs on every text change, so typing 12 into an empty field applies the value of "1" and then
// that of "12".
void CpOptionBox::onEditChanged(int32_t id) {
    if (updating_) return;
    const QByteArray text = as<QLineEdit>(id)->text().toUtf8();
    applyEditValue(id, options::typedValue(text.constData()));
}

void CpOptionBox::applyEditValue(int32_t editId, int32_t value) {
    if (editId == 2535) {
        // The tolerance field counts 256ths: n applies n x 256 and moves the slider there while
        // the field keeps n. Wrapped like the 32-bit product it stands for.
        const auto scaled = static_cast<int32_t>(static_cast<uint32_t>(value) * 256u);
        apply([&](Record& r) { r.setTolerance(scaled); });
        Updating hold(updating_);
        writeSlider(2534, 0, scaled, 0);
        return;
    }
    const OptionEditRole* role = editRoleOf(editId);
    if (!role) return;
    apply([&](Record& r) { role->apply(r, value); });
    {
        Updating hold(updating_);
        if (role->spin > 0) writeSpin(role->spin, value);
    }
    // Must follow the setter above, because switchRangeToFree sends the record just the opposite
    // side.
    if (editId == 2580 || editId == 2581) switchRangeToFree(editId);
}

void CpOptionBox::onComboChosen(int32_t id, int index) {
    if (updating_) return;
    switch (id) {
        case 2502:
            apply([&](Record& r) { r.setOperation(index); });
            break;
        case 2504:
            apply([&](Record& r) { r.setCondition(index); });
            break;
        case 2510:
            apply([&](Record& r) { r.setBlendMode(index); });
            break;
        case 2544:
            apply([&](Record& r) { r.setFunction(index); });
            break;
        case 2559:
            apply([&](Record& r) { r.setSizeJitter(index); });
            break;
        case 2561:
            apply([&](Record& r) { r.setPositionJitter(index); });
            break;
        case 2574:
            // The loupe's step changes no engine command.
            if (record_) record_->setStep(options::clampStep(index));
            break;
        case 2577: {
            const int32_t range = options::clampRange(index);
            apply([&](Record& r) { r.setRange(range); });
            // A fixed range has equal sides one above its index: range 2 shows 3 in both edits and
            // both spins. The hold keeps these writes from reaching onEditChanged, which would
            // switch the combo straight to the free item.
            if (range < options::kRangeFreeItem) {
                Updating hold(updating_);
                for (int32_t field : {2580, 2581}) writeEdit(field, range + 1);
                for (int32_t spin : {2582, 2583}) writeSpin(spin, range + 1);
            }
            break;
        }
        case 2489:
            // The record stores the length, not the item index; the box's setLength maps it back
            // with lengthItemOf.
            apply([&](Record& r) { r.setLength(options::lengthOfItem(index)); });
            break;
        case 2483:
        case 2671: {
            const auto& files = id == 2483 ? textures_ : touches_;
            // Item 0 stands for no file, so item 3 is files[2], the reverse of the +1 in
            // selectFile. An index outside the list also gives an empty path.
            const std::string path = index >= 1 && static_cast<size_t>(index) <= files.size()
                                         ? files[index - 1].path
                                         : std::string();
            apply([&](Record& r) {
                if (id == 2483) {
                    r.setTexture(path.c_str());
                } else {
                    r.setTouch(path.c_str());
                }
            });
            break;
        }
        default:
            break;
    }
}

void CpOptionBox::onCheckClicked(int32_t id) {
    if (updating_) return;
    // 2870 is a plain QCheckBox, so it must be handled before the cast to CcBitmapCheckBox below.
    if (id == 2870) {
        const bool on = as<QCheckBox>(2870)->isChecked();
        apply([&](Record& r) { r.setMoveToClick(on ? 1 : 0); });
        return;
    }
    const bool on = as<CcBitmapCheckBox>(id)->isChecked();
    switch (id) {
        case 2783:
            apply([&](Record& r) { r.setDuplicate(on); });
            break;
        case 2785:
            apply([&](Record& r) { r.setNoise(on); });
            break;
        case 2791:
            apply([&](Record& r) { r.setTransparent(on); });
            break;
        case 2795:
            apply([&](Record& r) { r.setShrink(on); });
            break;
        case 2788: {
            // The sign carries the switch and the magnitude keeps the length: with 25 in the
            // field, switching off stores -25 and switching on stores 25 again. The field itself
            // is left alone, so the number survives.
            const QByteArray text = as<QLineEdit>(2485)->text().toUtf8();
            const int32_t n = options::typedValue(text.constData());
            // -n of INT_MIN does not fit; such a length is kept as INT_MAX when switched off.
            const int32_t value = on ? n : (n == INT32_MIN ? INT32_MAX : -n);
            apply([&](Record& r) { r.setFade(value); });
            setFadeEnabled(on);
            break;
        }
        default:
            break;
    }
}

// Button ids map to sub-tool ids by a fixed offset for each group, and the box's sub-tool setters
// apply the reverse offset to latch the button. The record is updated before the hook and the
// reinstall, so both run with the new sub-tool stored.
void CpOptionBox::onSubToolClicked(int32_t buttonId) {
    if (updating_) return;
    if (buttonId >= 2637 && buttonId <= 2645) {
        // Buttons 2637 to 2645 give sub-tools 2628 to 2636.
        const int32_t subTool = buttonId - 9;
        if (record_) record_->setPathSubTool(subTool);
        setPathSubTool(options::kPathTool, subTool);
        if (hooks_.pathSubToolChanged) hooks_.pathSubToolChanged(subTool);
        model_.reinstallTool();
    } else if (buttonId >= 2652 && buttonId <= 2655) {
        // Buttons 2652 to 2655 give sub-tools 2741 to 2744.
        const int32_t subTool = buttonId + 89;
        if (record_) record_->setTextPathSubTool(subTool);
        setTextPathSubTool(options::kPathTextTool, subTool);
        if (hooks_.textPathSubToolChanged) hooks_.textPathSubToolChanged(subTool);
        model_.reinstallTool();
    } else if (buttonId >= 2660 && buttonId <= 2664) {
        // Buttons 2660 to 2664 give sub-tools 2761 to 2765.
        const int32_t subTool = buttonId + 101;
        if (record_) record_->setFilterSubTool(subTool);
        setFilterSubTool(options::kFilterPens, subTool);
        if (hooks_.filterSubToolChanged) hooks_.filterSubToolChanged(subTool);
        model_.reinstallTool();
        // Unlike the two groups above, a filter sub-tool is itself passed to showTool as the tool
        // whose options are shown.
        showTool(subTool, record_);
    }
}

void CpOptionBox::onCommandClicked(int32_t buttonId) {
    restoreMainFocus();
    if (buttonId == 2656) {
        if (hooks_.reEditText) hooks_.reEditText();
        return;
    }
    if (buttonId == 2650) {
        if (hooks_.connectPaths) hooks_.connectPaths();
        return;
    }
    // Any button other than 2648 and 2646 that gets this far runs mode 2.
    const int32_t mode = buttonId == 2648 ? 0 : buttonId == 2646 ? 1 : 2;
    JQ::DataCmdParaBase* record = model_.currentRecord();
    // The order matters: each hook is tested before use, and pathCommandReady is asked last, with
    // the mode about to run. One failed test drops the command without a message.
    if (!record || !hooks_.pinsel || !hooks_.pathCommandReady || !hooks_.pathCommandReady(mode)) {
        return;
    }
    record->runPathCommand(mode, hooks_.pinsel(), model_.currentBrush(), &model_.colour(), nullptr);
}

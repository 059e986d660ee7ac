/*
 * Connects a dialog's controls to the command's record through the field table. An edit, slider,
 * check box or choice writes its field into the shared record, then previewIfChanged compares that
 * with the last-previewed record and applies it through the command. Sliders with an edit go
 * through the edit's text, with syncing_ telling the edit's handler where the change came from.
 * Closing goes through done, which hands the window position to the command's storing, so onOk and
 * onCancel set the command's ok flag first.
 */
#include "ui/filter_dialogs/base/filter_param_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <cstdio>
#include <string>

#include "filters/run/cfilter_dialog.h"
#include "ui/app/zud_app.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/dialog_placement.h"
#include "ui/dialogs/first_field_focus.h"
#include "ui/dialogs/label_mnemonics.h"
#include "ui/filter_dialogs/base/filter_family_table.h"

namespace {

// Returns a reference to the static, so the setter assigns through the same function the getter
// reads.
DialogDataList*& filterDialogStoreOverride() {
    static DialogDataList* store = nullptr;
    return store;
}

// Limits what the user types to a number of characters; the dialog's own texts pass
// untouched, which a maximum length on the edit would cut.
class FilterEditLengthLimit : public QValidator {
  public:
    FilterEditLengthLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int& /*pos*/) const override {
        // With a limit of 3, "100" is accepted and the keystroke making "1000" is refused; a sign
        // or decimal point counts as a character.
        return input.size() > limit_ ? Invalid : Acceptable;
    }

  private:
    int limit_;
};

FilterApplyObserver& filterApplyObserver() {
    static FilterApplyObserver observer = nullptr;
    return observer;
}

QWidget*& filterDialogOwnerOverride() {
    static QWidget* owner = nullptr;
    return owner;
}

}  // namespace

void setFilterApplyObserver(FilterApplyObserver observer) {
    filterApplyObserver() = observer;
}

void setFilterDialogOwner(QWidget* owner) {
    filterDialogOwnerOverride() = owner;
}

QWidget* filterDialogOwner() {
    if (QWidget* owner = filterDialogOwnerOverride()) return owner;
    return QApplication::activeWindow();
}

void setFilterDialogStore(DialogDataList* store) {
    filterDialogStoreOverride() = store;
}

DialogDataList* filterDialogStore() {
    if (DialogDataList* store = filterDialogStoreOverride()) return store;
    CZudApp* app = zudApp();
    // Null when no store was set and no application exists; done then skips storing.
    return app ? &app->dialogData() : nullptr;
}

FilterParamDialog::FilterParamDialog(CFilterDialog& command, const FilterDialogTable& sheet,
                                     std::span<int32_t> record, std::span<int32_t> lastPreviewed,
                                     QWidget* parent)
    : QDialog(parent), command_(command), sheet_(sheet), record_(record), last_(lastPreviewed) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // Without a family row the caption stays unset and storesOnOk_ keeps its default of true.
    if (const FilterFamilyRow* family = findFilterFamily(sheet.layout.templateId)) {
        setWindowTitle(QString::fromUtf8(family->caption));
        storesOnOk_ = family->storesOnOk;
    }
    buildFilterDialog(*this, sheet.layout);
    wireControls();
    // Must follow wireControls, since filling an edit relies on its connected handler to move the
    // slider. Nothing is applied because previewOn_ is still false, but each edit's handler copies
    // the record into last_. Virtual calls made from here reach only this class's empty versions,
    // so setVisible calls updateEnabling again.
    refreshControls();
}

void FilterParamDialog::wireControls() {
    // The handlers below capture the field by reference, so the sheet's field table must outlive
    // the dialog.
    for (const FilterField& field : sheet_.record.fields) {
        if (field.sliderId != 0)
            if (auto* slider =
                    dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.sliderId))) {
                slider->minimum = filterSliderMinimum(field);
                slider->maximum = filterSliderMaximum(field);
            }
        if (field.controlId == 0) continue;
        QWidget* control = dialogItem(*this, field.controlId);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setValidator(new FilterEditLengthLimit(field.editLimit, edit));
            connect(edit, &QLineEdit::textChanged, this, [this, &field] { onEditChanged(field); });
        } else if (field.kind == FilterFieldKind::Radio) {
            auto* group = new QButtonGroup(this);
            // The group id of each button is its field value, so idClicked passes the value
            // itself: with controlId 1200 and minimum 1, button 1202 sends 3.
            for (int32_t v = field.minimum; v <= field.maximum; ++v)
                if (auto* radio = qobject_cast<QAbstractButton*>(
                        dialogItem(*this, field.controlId + (v - field.minimum)))) {
                    radio->setAutoExclusive(false);
                    group->addButton(radio, v);
                }
            connect(group, &QButtonGroup::idClicked, this,
                    [this, &field](int value) { onChoice(field, value); });
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            // The user's choice only; the dialog's own selection sends nothing.
            connect(list, &QComboBox::activated, this,
                    [this, &field](int index) { onChoice(field, field.minimum + index); });
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // Listens to clicked rather than toggled, so setChecked in refreshControls does not
            // come back as a user's change.
            connect(box, &QCheckBox::clicked, this, [this, &field] { onCheck(field); });
        }
    }
    if (auto* preview = qobject_cast<QCheckBox*>(dialogItem(*this, kPreviewId)))
        connect(preview, &QCheckBox::clicked, this, [this](bool on) { onPreviewToggled(on); });
    if (auto* reset = qobject_cast<QAbstractButton*>(dialogItem(*this, kResetId)))
        connect(reset, &QAbstractButton::clicked, this, [this] { onReset(); });
    if (auto* ok = qobject_cast<QAbstractButton*>(dialogItem(*this, 1)))
        connect(ok, &QAbstractButton::clicked, this, [this] { onOk(); });
    if (auto* cancel = qobject_cast<QAbstractButton*>(dialogItem(*this, 2)))
        connect(cancel, &QAbstractButton::clicked, this, [this] { onCancel(); });
}

int FilterParamDialog::runDialog() {
    return exec() == QDialog::Accepted ? 1 : 2;
}

void FilterParamDialog::setVisible(bool visible) {
    if (visible && !placed_) {
        // Set first, so that the opening steps run once, however often the dialog is hidden and
        // shown.
        placed_ = true;
        create();
        restoreDialogPos(*this, filterDialogStore(), sheet_.layout.templateId);
        // The subclass is fully constructed by now, so these virtual calls reach its overrides.
        updateEnabling();
        onInitDialog();
        bindLabelMnemonics(*this);
        openOnFirstField(*this);
    }
    QDialog::setVisible(visible);
}

const FilterField* FilterParamDialog::fieldOfControl(int id) const {
    const auto it = std::find_if(sheet_.record.fields.begin(), sheet_.record.fields.end(),
                                 [&](const FilterField& f) { return f.controlId == id; });
    // Only the first button of a radio field is found this way, because the others have ids above
    // controlId.
    return it == sheet_.record.fields.end() ? nullptr : &*it;
}

const FilterField* FilterParamDialog::fieldOfSlider(int id) const {
    const auto it = std::find_if(sheet_.record.fields.begin(), sheet_.record.fields.end(),
                                 [&](const FilterField& f) { return f.sliderId == id; });
    return it == sheet_.record.fields.end() ? nullptr : &*it;
}

void FilterParamDialog::setItemText(int id, std::string_view text) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, id));
    if (!edit) return;
    const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (edit->text() != wanted) {
        // A different text emits textChanged, which already runs onEditChanged; going on would run
        // it twice.
        edit->setText(wanted);
        return;
    }
    // Qt reports no change for the same text; the dialog's handlers expect one.
    if (const FilterField* field = fieldOfControl(id)) onEditChanged(*field);
}

void FilterParamDialog::setItemInt(int id, int32_t value) {
    setItemText(id, std::to_string(value));
}

void FilterParamDialog::setItemFloat(int id, float value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    setItemText(id, std::string_view(buffer, static_cast<size_t>(std::clamp(n, 0, 31))));
}

void FilterParamDialog::setSlider(const FilterField& field) {
    auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, field.sliderId));
    if (!slider) return;
    slider->value[0] = filterSliderPosition(field, record_[static_cast<size_t>(field.index)]);
    slider->update();
}

void FilterParamDialog::onEditChanged(const FilterField& field) {
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, field.controlId));
    if (!edit) return;
    // Only the record is clamped, not the text: with a maximum of 100, a typed "250" stores 100
    // while the edit still shows 250.
    record_[static_cast<size_t>(field.index)] =
        filterFieldFromText(field, edit->text().toStdString());
    // While syncing_ is set the slider is the source of the change; writing it back could shift it
    // where its mapping does not return the same position.
    if (syncing_ == 0 && field.sliderId != 0) setSlider(field);
    onFieldChanged(field);
    updateEnabling();
    // A value of 1 means the slider is still moving, so the preview waits; 0 (typing or the
    // dialog's own text) and 2 (the move has ended) both go on to it.
    if (syncing_ != 1) previewIfChanged();
}

void FilterParamDialog::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (hdr.kind != platform::NotifyKind::Slider) return;
    const FilterField* field = fieldOfSlider(static_cast<int>(id));
    if (field) onSlider(*field, platform::notifyRecord<platform::SliderNotify>(hdr));
}

void FilterParamDialog::onSlider(const FilterField& field, const platform::SliderNotify& note) {
    const FilterSliderGesture::Mirror mirror = sliderGesture_.mirrorOf(note.hdr.code);
    if (mirror == FilterSliderGesture::kNone) return;
    // Set before the text is written, because textChanged runs onEditChanged inside setItemText;
    // it goes back to 0 below, or later typing would no longer move the slider.
    syncing_ = mirror;
    const size_t index = static_cast<size_t>(field.index);
    record_[index] = filterFieldFromSlider(field, note.value[0]);
    if (field.controlId != 0) {
        char buffer[32];
        // The edit's handler parses this text back into the record, so a real field ends up with
        // one decimal: a position mapped to 0.33 shows "0.3" and stores 0.3.
        setItemText(field.controlId, filterFieldText(field, record_[index], buffer));
    } else {
        // Without an edit no change handler runs, so its hook and preview are called from here.
        onFieldChanged(field);
        if (mirror == FilterSliderGesture::kWhole) previewIfChanged();
    }
    syncing_ = 0;
}

void FilterParamDialog::onCheck(const FilterField& field) {
    auto* box = qobject_cast<QCheckBox*>(dialogItem(*this, field.controlId));
    if (!box) return;
    record_[static_cast<size_t>(field.index)] = box->isChecked() ? 1 : 0;
    onFieldChanged(field);
    updateEnabling();
    previewIfChanged();
}

void FilterParamDialog::onChoice(const FilterField& field, int32_t value) {
    // The value arrives as the field's own, not as a position: with minimum 1, list entry 2 comes
    // in as 3.
    record_[static_cast<size_t>(field.index)] = value;
    onFieldChanged(field);
    updateEnabling();
    previewIfChanged();
    afterChoice(field);
}

void FilterParamDialog::previewIfChanged() {
    bool differs = false;
    for (size_t i = 0; i < record_.size(); ++i) {
        const auto field = std::find_if(sheet_.record.fields.begin(), sheet_.record.fields.end(),
                                        [&](const FilterField& f) { return size_t(f.index) == i; });
        // An index no field describes, such as the tag at 0, counts as compared. That is what lets
        // a 0 written to last_[0] force a preview, as long as the record's tag is not 0.
        const bool compared = field == sheet_.record.fields.end() || field->compared;
        if (compared && record_[i] != last_[i]) differs = true;
    }
    // Copied even when the preview is off or only an uncompared field changed, so last_ means last
    // seen here, not last applied.
    std::copy(record_.begin(), record_.end(), last_.begin());
    if (differs && previewOn_) applyRecord(true);
}

void FilterParamDialog::applyRecord(bool withRecord) {
    if (FilterApplyObserver observer = filterApplyObserver())
        observer(withRecord ? std::span<const int32_t>(record_) : std::span<const int32_t>());
    // Null tells the command to take the preview back; otherwise it gets a pointer to the live
    // record, not a copy.
    command_.apply(withRecord ? record_.data() : nullptr);
}

void FilterParamDialog::refreshControls() {
    for (const FilterField& field : sheet_.record.fields) {
        // Taken before the control is filled, since the edit's handler writes the record again
        // from the text, leaving it clamped and rounded to one decimal.
        const int32_t bits = record_[static_cast<size_t>(field.index)];
        switch (field.kind) {
            case FilterFieldKind::Integer:
            case FilterFieldKind::Real:
                if (field.controlId != 0) {
                    char buffer[32];
                    setItemText(field.controlId, filterFieldText(field, bits, buffer));
                } else if (field.sliderId != 0) {
                    // Needed only for a slider without an edit; otherwise the edit's handler moves
                    // it.
                    setSlider(field);
                }
                break;
            case FilterFieldKind::Check:
                if (auto* box = qobject_cast<QCheckBox*>(dialogItem(*this, field.controlId)))
                    box->setChecked(bits == 1);
                break;
            case FilterFieldKind::Radio:
                for (int32_t v = field.minimum; v <= field.maximum; ++v)
                    if (auto* radio = qobject_cast<QAbstractButton*>(
                            dialogItem(*this, field.controlId + (v - field.minimum))))
                        radio->setChecked(v == bits);
                break;
            case FilterFieldKind::List:
                if (auto* list = qobject_cast<QComboBox*>(dialogItem(*this, field.controlId)))
                    list->setCurrentIndex(bits - field.minimum);
                break;
            case FilterFieldKind::Hidden:
                break;
        }
    }
    // What a dialog draws itself from the record (a colour swatch) has no field to follow it.
    update();
}

void FilterParamDialog::onPreviewToggled(bool on) {
    // Must be set before previewIfChanged, which applies nothing while it is false.
    previewOn_ = on;
    if (on) {
        // Forces a difference, so the picture shows the current record.
        last_[0] = 0;
        previewIfChanged();
    } else {
        applyRecord(false);
    }
}

void FilterParamDialog::onReset() {
    // All the defaults are in place before a control is refreshed, so the first edit's handler
    // already previews the complete record. That call also brings last_ up to date, and the later
    // edits then find no difference unless their text changes a value.
    std::copy(sheet_.record.defaults.begin(), sheet_.record.defaults.end(), record_.begin());
    last_[0] = 0;
    refreshControls();
    updateEnabling();
    // A dialog whose first control is no edit previews here.
    previewIfChanged();
}

void FilterParamDialog::onOk() {
    // With the preview on, the picture already shows the current record.
    if (!previewOn_) applyRecord(true);
    // Set before done, which calls the command's storeOnClose. Where the family row says false,
    // the flag is left as it was.
    if (storesOnOk_) command_.ok = 1;
    done(QDialog::Accepted);
}

void FilterParamDialog::onCancel() {
    // Also reached by Escape and the title bar's close button, which Qt sends through reject().
    // The picture is restored even if no preview was shown.
    applyRecord(false);
    command_.ok = 0;
    done(QDialog::Rejected);
}

void FilterParamDialog::done(int result) {
    // A dialog already hidden, or never shown, has no position worth keeping, so nothing is
    // stored.
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    // Read before QDialog::done hides the window; the frame's corner is used, so the title bar is
    // included.
    const QPoint corner = frameGeometry().topLeft();
    QDialog::done(result);
    if (sheet_.keepsNothingAtClose) return;
    if (DialogDataList* store = filterDialogStore())
        command_.storeOnClose(*store, corner.x(), corner.y());
}

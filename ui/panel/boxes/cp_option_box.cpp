/*
 * Builds the option box's controls once from a table of places, then shows the page of the current
 * tool by hiding, showing and moving groups of them. The constructor lists the files, creates and
 * connects the controls, lays the groups out and opens the brush page. When the panel changes
 * tool, reflectTool stores an id and showTool lets the record write its values while the updating
 * flag is held, then looks up the page row. The map from id to widget is what the layout,
 * visibility, help and hook code all work through.
 */
#include "ui/panel/boxes/cp_option_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "app/env/program_folder.h"
#include "platform/controls/control_id.h"
#include "ui/controls/bars/bitmap_check_box.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/controls/spin_custom.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/boxes/cp_option_box_updating.h"
#include "ui/panel/options/option_buttons.h"
#include "ui/panel/options/option_items.h"
#include "ui/panel/options/option_pages.h"
#include "ui/panel/options/option_pictures.h"
#include "ui/panel/options/option_places.h"

using options::ControlKind;
using options::ControlPlace;
using options::Group;

namespace {

// Closing a list gives the keyboard back to the document, chosen or not.
class OptionCombo : public QComboBox {
  public:
    using QComboBox::QComboBox;
    void hidePopup() override {
        QComboBox::hidePopup();
        restoreMainFocus();
    }
};

// The division count's field is 26 pixels wide at home: inside Qt's frame that holds three digits
// of the panel's fonts, while the spin beside it reaches 1000 and typing goes further. The field
// grows to the left, into the gap after its caption, until four digits show whole.
void widenForFourDigits(QWidget& field, const QWidget& caption) {
    // Measured with the field's own font, so the font must be set before this runs.
    const QFontMetrics metrics(field.font());
    // The frame and inner margins: the size hint less the 17 'x' a line edit is sized for.
    const int chrome = field.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    // The caret's column and a pixel before it come after the text.
    const int wanted = metrics.horizontalAdvance(QStringLiteral("0000")) + 2 + chrome;
    QRect place = field.geometry();
    // The right edge stays put and only the left one moves. With place.right() at 99 and 40 pixels
    // wanted, the left edge becomes 99 + 1 - 40 = 60, and 60 to 99 is 40 pixels. The caption's
    // right edge plus 2 is the limit, which keeps one empty pixel between the two, and a field
    // that is already wide enough is left alone.
    const int left = std::max(caption.geometry().right() + 2, place.right() + 1 - wanted);
    if (left < place.left()) place.setLeft(left);
    field.setGeometry(place);
}

// The minimum is also the value the slider starts with, so the control with the range -256 to 256
// starts at -256 until a record writes to it. Each id must be a slider in the place table, because
// the lookup casts without checking.
struct SliderRange {
    int32_t id;
    int32_t minimum;
    int32_t maximum;
};
// Strength's range is chosen by its set operation; until then it is the water drop's.
constexpr SliderRange kSliderRanges[] = {
    {2508, 1, 65535}, {2542, 0, 32},    {2524, 0, 100},   {2515, 0, 30},     {2569, 0, 65535},
    {2573, 0, 65535}, {2529, 0, 4},     {2549, 1, 30},    {2554, -256, 256}, {2534, 0, 65535},
    {2479, 0, 65535}, {2481, 0, 65535}, {2672, 0, 65535},
};

struct SpinRange {
    int32_t id;
    int32_t minimum;
    int32_t maximum;
};
constexpr SpinRange kSpinRanges[] = {
    {2557, 1, 1000}, {2538, 0, 4}, {2492, 0, 4}, {2582, 1, 5}, {2583, 1, 5}, {2487, 0, 1000},
};

}  // namespace

CpOptionBox::CpOptionBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpOptionBox(model, getProgramFolder(), parent) {}

CpOptionBox::CpOptionBox(JQ::CCommandPanel& model, const std::filesystem::path& programFolder,
                         QWidget* parent)
    : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    resize(kBoxWidth, kBoxHeight);
    options::registerOptionPictures();
    // Both lists must be filled before buildControls, which copies their names into the two file
    // combos.
    textures_ = options::listOptionFiles(programFolder, "Material");
    touches_ = options::listOptionFiles(programFolder, "Touch");
    buildControls();
    connectControls();
    for (const options::SeparatorPlace& place : options::separatorPlaces()) {
        for (int i = 0; i < options::kSeparatorCount; ++i) {
            // Matched by id, so the place table may be in another order than kSeparatorIds.
            // Separators get their geometry only here; pages just show or hide them.
            if (options::kSeparatorIds[i] == place.id) separators_[i]->setGeometry(place.rect);
        }
    }
    for (int g = 0; g < options::kGroupCount; ++g) layOutGroup(static_cast<Group>(g), {0, 0});
    // With no record the page opens on the starting values set in buildControls.
    showTool(options::kBrushTool, nullptr);
}

CpOptionBox::~CpOptionBox() = default;

void CpOptionBox::setHooks(OptionBoxHooks hooks) {
    // The whole set is replaced, so a hook left empty in the new one is gone, and the command
    // buttons have to be enabled or greyed again.
    hooks_ = std::move(hooks);
    updateCommandButtons();
}

QWidget* CpOptionBox::control(int32_t id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void CpOptionBox::buildControls() {
    for (int i = 0; i < options::kSeparatorCount; ++i) {
        auto* line = new QFrame(this);
        line->setFrameShadow(QFrame::Sunken);
        // The first three ids in kSeparatorIds are horizontal lines and the rest vertical, so the
        // order of that array matters.
        line->setFrameShape(i < 3 ? QFrame::HLine : QFrame::VLine);
        line->setLineWidth(1);
        platform::setControlId(*line, options::kSeparatorIds[i], QString());
        line->hide();
        separators_[i] = line;
    }
    for (const ControlPlace& place : options::controlPlaces()) {
        const QString text = QString::fromUtf8(place.text);
        QWidget* widget = nullptr;
        // A new control kind needs its own case: the widget is dereferenced right after the switch
        // and would still be null.
        switch (place.kind) {
            case ControlKind::Label: {
                auto* label = new QLabel(text, this);
                label->setTextFormat(Qt::PlainText);
                widget = label;
                break;
            }
            case ControlKind::Combo: {
                auto* combo = new OptionCombo(this);
                combo->setFocusPolicy(Qt::ClickFocus);
                widget = combo;
                break;
            }
            case ControlKind::Slider: {
                auto* slider = new FCustomSimpleSlider2(this, static_cast<uint32_t>(place.id));
                slider->thumbCount = 1;
                slider->value[0] = 0;
                widget = slider;
                break;
            }
            case ControlKind::Spin: {
                auto* spin = new FCustomSpin(this, static_cast<uint32_t>(place.id));
                widget = spin;
                break;
            }
            case ControlKind::Edit:
                widget = new CcEditCtrl(this);
                break;
            case ControlKind::PictureCheck: {
                auto* check = new CcBitmapCheckBox(this);
                check->setBitmapId(place.id);
                check->setText(text);
                widget = check;
                break;
            }
            case ControlKind::Picture: {
                auto* picture = new options::OptionPictureButton(place.bitmap, this);
                // Clicks go through the picture to the box itself, whose release handler gives the
                // keyboard back to the document.
                picture->setAttribute(Qt::WA_TransparentForMouseEvents);
                widget = picture;
                break;
            }
            case ControlKind::CheckBox:
                widget = new QCheckBox(text, this);
                break;
            case ControlKind::SubTool: {
                auto* button = new options::OptionPictureButton(place.bitmap, this);
                const char* name = options::subToolName(place.bitmap);
                button->setText(QString::fromUtf8(name ? name : ""));
                button->setToolTip(button->text());
                widget = button;
                break;
            }
            case ControlKind::Command: {
                auto* button = new options::OptionPictureButton(place.id, this);
                button->setText(text);
                widget = button;
                break;
            }
        }
        platform::setControlId(*widget, place.id,
                               place.kind == ControlKind::SubTool
                                   ? static_cast<options::OptionPictureButton*>(widget)->text()
                                   : text);
        // The picture buttons show from the start; everything else waits for its page.
        const bool picture =
            place.kind == ControlKind::PictureCheck || place.kind == ControlKind::Picture ||
            place.kind == ControlKind::SubTool || place.kind == ControlKind::Command;
        widget->setVisible(picture);
        // Ids must be unique in the place table. A second entry with the same id would take over
        // the map slot, and the first widget could no longer be found, moved or hidden.
        controls_[place.id] = widget;
    }

    for (const SliderRange& r : kSliderRanges) {
        auto* slider = as<FCustomSimpleSlider2>(r.id);
        slider->minimum = r.minimum;
        slider->maximum = r.maximum;
        slider->value[0] = r.minimum;
    }
    for (const SpinRange& r : kSpinRanges) {
        auto* spin = as<FCustomSpin>(r.id);
        spin->minimum = r.minimum;
        spin->maximum = r.maximum;
        spin->value = r.minimum;
    }
    // fillCombo and the loop below change combo contents, which makes Qt report index changes, so
    // the flag marks them as not coming from the user.
    Updating hold(updating_);
    fillCombo(2544, options::functionItems());
    fillCombo(2559, options::jitterItems());
    fillCombo(2561, options::jitterItems());
    fillCombo(2574, options::stepItems());
    fillCombo(2577, options::rangeItems());
    fillCombo(2489, options::lengthItems());
    for (const auto& [comboId, files] : {std::pair{2483, &textures_}, std::pair{2671, &touches_}}) {
        auto* combo = as<QComboBox>(comboId);
        combo->clear();
        // The no-file entry takes index 0, so files[0] is item 1 and files[n] is item n + 1. Code
        // that turns a combo index into a file must allow for this shift.
        combo->addItem(QString::fromUtf8(options::kNoFileItem));
        for (const options::OptionFile& file : *files) {
            combo->addItem(QString::fromStdString(file.shown));
        }
    }
    updateCommandButtons();
}

// The offset is added to the home rectangle, not to the present position, so repeated calls do not
// add up and {0, 0} brings a group home. The division field is widened last, since the loop has
// just reset it to its home width and given it the font that is measured.
void CpOptionBox::layOutGroup(Group group, QPoint offset) {
    for (const ControlPlace& place : options::controlPlaces()) {
        if (place.group != group) continue;
        QWidget* widget = control(place.id);
        widget->setFont(font());
        widget->setGeometry(place.home.translated(offset));
    }
    if (group == Group::Divisions) widenForFourDigits(*control(2556), *control(2555));
}

void CpOptionBox::setGroupVisible(Group group, bool visible) {
    for (const ControlPlace& place : options::controlPlaces()) {
        if (place.group == group) control(place.id)->setVisible(visible);
    }
}

void CpOptionBox::reflectTool(int32_t toolId) {
    reflectedToolId_ = toolId;
}

// The reflected id wins over the record's own, so a sub-tool id can choose the page. It stays in
// force until the next reflectTool; the record's id counts only while the stored one is negative.
void CpOptionBox::showTool(JQ::DataCmdParaBase* record) {
    int32_t toolId = reflectedToolId_;
    if (toolId < 0 && record) toolId = record->toolId;
    showTool(toolId, record);
}

void CpOptionBox::showTool(int32_t toolId, JQ::DataCmdParaBase* record) {
    {
        Updating hold(updating_);
        // The record is kept by pointer for later user changes, so it must outlive its time as the
        // current one. A null record leaves the controls' values as they were.
        record_ = record;
        if (record) record->fillOptionBox(*this);
    }
    const int32_t key = options::pageKeyFor(toolId, record);
    const options::PageRow* row = options::findPageRow(key);
    // An id without a row keeps the old page, pageKey_ and currentToolId_, though record_ is
    // already the new one.
    if (!row) return;
    for (int i = 0; i < options::kSeparatorCount; ++i) {
        separators_[i]->setVisible(row->separators[i] != 0);
    }
    for (int g = 0; g < options::kGroupCount; ++g) {
        if (!row->groups[g]) continue;
        const auto group = static_cast<Group>(g);
        // Without an offset for this page the group stays where it was last laid out, so a group
        // that moves on one page needs an offset on every page that wants it elsewhere.
        if (const auto offset = options::groupOffsetFor(group, key)) layOutGroup(group, *offset);
        setGroupVisible(group, true);
    }
    for (int g = 0; g < options::kGroupCount; ++g) {
        if (!row->groups[g]) setGroupVisible(static_cast<Group>(g), false);
    }
    pageKey_ = key;
    currentToolId_ = toolId;
    updateCommandButtons();
}

int32_t CpOptionBox::helpHitTest(QPoint point) const {
    int32_t controlId = 0;
    for (const auto& [id, widget] : controls_) {
        // isHidden looks at the control's own flag, so this works even while the box is not on
        // screen. Where controls overlap, the lowest id wins because the map is ordered; a point
        // on no control passes 0.
        if (!widget->isHidden() && widget->geometry().contains(point)) {
            controlId = id;
            break;
        }
    }
    return options::helpContextFor(currentToolId_, controlId);
}

QString CpOptionBox::toolTipFor(int32_t controlId) const {
    const ControlPlace* place = options::findControlPlace(controlId);
    if (!place || place->kind != ControlKind::SubTool) return {};
    return QString::fromUtf8(options::subToolName(place->bitmap));
}

bool CpOptionBox::event(QEvent* event) {
    // Return and Esc never close the box: a child widget never gets to close it either.
    if (event->type() == QEvent::Close) {
        // An ignored close event leaves the widget open. Returning here also keeps it from the
        // base class, whose default handler would accept it.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void CpOptionBox::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        restoreMainFocus();
    }
}

void CpOptionBox::updateCommandButtons() {
    // Unset hooks grey their commands, so no button is clickable without an action.
    const bool runs =
        static_cast<bool>(hooks_.pinsel) && static_cast<bool>(hooks_.pathCommandReady);
    for (int32_t id : {2646, 2647, 2648}) {
        if (QWidget* w = control(id)) w->setEnabled(runs);
    }
    if (QWidget* w = control(2650)) w->setEnabled(static_cast<bool>(hooks_.connectPaths));
    if (QWidget* w = control(2656)) w->setEnabled(static_cast<bool>(hooks_.reEditText));
}
